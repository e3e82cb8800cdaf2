// input_arrival.cpp -- input as it arrives: gathered once per wake, handed to the poll whose
// interval holds its stamp, and the mouse read that sees it. The window going out of sight
// pauses the game's time right here, where the program learns of it.
#include "machine/platform.h"

namespace pathsong {

bool Platform::pumpInput() {
  host_.pumpEvents();
  bool arrived = false;
  for (;;) {
    InputEvent event;
    while (host_.nextInput(event)) {
      arrived = take(std::move(event)) || arrived;
    }
    if (!clock_.paused()) {
      return arrived;
    }
    if (host_.quitRequested()) {
      // Closed while hidden: the game's time goes on so that the program can end.
      clock_.resume();
      return arrived;
    }
    // Hidden: nothing can happen until the window is shown again, so the program sleeps
    // without a timer.
    host_.waitForInput(kNever);
    host_.pumpEvents();
  }
}

bool Platform::take(InputEvent event) {
  switch (event.kind) {
    case InputEvent::Kind::hidden:
      hide();
      return false;
    case InputEvent::Kind::shown:
      show();
      return false;
    case InputEvent::Kind::pointer:
      lastPointer_ = event.pointer;
      break;
    case InputEvent::Kind::key:
      break;
  }
  if (clock_.paused()) {
    return false;  // keys and clicks nobody could see are dropped
  }
  event.time = clock_.counted(event.time);
  arrived_.push_back(std::move(event));
  return true;
}

void Platform::hide() {
  if (clock_.paused()) {
    return;
  }
  // The tone stops and does not come back; the wait for it is over.
  silenceTone();
  pointerAtHide_ = lastPointer_;
  clock_.pause();
}

void Platform::show() {
  if (!clock_.paused()) {
    return;
  }
  clock_.resume();
  if (lastPointer_ == pointerAtHide_) {
    return;
  }
  // The pointer is where it went while hidden, but a button counts as down only when it
  // was down before: a press made out of sight is a dropped click, not a hold.
  MouseReport pointer = lastPointer_;
  pointer.left = pointer.left && pointerAtHide_.left;
  pointer.right = pointer.right && pointerAtHide_.right;
  arrived_.push_back(InputEvent::pointerAt(clock_.now(), pointer));
}

void Platform::applyInput(Nanos time) {
  while (!arrived_.empty() && arrived_.front().time <= time) {
    InputEvent& event = arrived_.front();
    if (event.kind == InputEvent::Kind::key) {
      keys_.push(std::move(event.key));
    } else if (event.kind == InputEvent::Kind::pointer) {
      pointer_ = event.pointer;
      leftPressed_ = leftPressed_ || pointer_.left;
      rightPressed_ = rightPressed_ || pointer_.right;
    }
    arrived_.pop_front();
  }
}

MouseReport Platform::readMouse() {
  ++mouseReads_;
  if (!clock_.polling()) {
    // No poll just ran (the game was busy, or this is the first look): coming back to the
    // pointer is a wake of its own.
    pumpInput();
    applyInput(clock_.now());
  }
  MouseReport report = pointer_;
  report.left = report.left || leftPressed_;
  report.right = report.right || rightPressed_;
  leftPressed_ = false;
  rightPressed_ = false;
  return report;
}

bool Platform::holding() const {
  return pointer_.left || leftPressed_ || !keys_.empty() || !arrived_.empty();
}

}  // namespace pathsong
