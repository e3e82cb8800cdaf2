// input_arrival.cpp -- input as it arrives: gathered once per wake, handed to the poll whose
// interval holds its stamp, and the mouse read that sees it.
#include "platform/platform.h"

namespace pathsong {

bool Platform::pumpInput() {
  host_.pumpEvents();
  bool arrived = false;
  InputEvent event;
  while (host_.nextInput(event)) {
    arrived_.push_back(std::move(event));
    arrived = true;
  }
  return arrived;
}

void Platform::applyInput(Nanos time) {
  while (!arrived_.empty() && arrived_.front().time <= time) {
    InputEvent& event = arrived_.front();
    if (event.kind == InputEvent::Kind::key) {
      keys_.push(std::move(event.key));
    } else {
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
