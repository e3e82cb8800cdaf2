// poll_clock.cpp -- the poll clock: sleep until something can happen, then catch up.
//
// Polls are due on a grid of pollInterval deadlines, and the passes of a delay on a grid
// anchored to the delay's start. The program does not wake for each of them: it sleeps
// until the earliest of the next input, the clock event falling due, the end of the delay
// it is in, a present held back to the next display frame, and kLongestSleep ahead, and
// then runs back to back every poll or pass that fell due meanwhile, each seeing only the
// input that had arrived by its deadline. While the left button is down or a key waits it
// keeps to the grid, so holds and clicks are counted exactly. A late wake runs every poll
// it owes; only time the game spent elsewhere, not polling, starts the grid afresh.
#include <algorithm>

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
  const Nanos now = host_.monotonicNow();
  if (now - lastPollRan_ > pollInterval) {
    // No poll just ran (the game was busy, or this is the first look): coming back to the
    // pointer is a wake of its own.
    pumpInput();
    applyInput(now);
  }
  MouseReport report = pointer_;
  report.left = report.left || leftPressed_;
  report.right = report.right || rightPressed_;
  leftPressed_ = false;
  rightPressed_ = false;
  return report;
}

Nanos Platform::flowTime() {
  const Nanos now = host_.monotonicNow();
  return now - lastRan_ <= pollInterval ? std::min(flowAt_, now) : now;
}

bool Platform::holding() const {
  return pointer_.left || leftPressed_ || !keys_.empty() || !arrived_.empty();
}

void Platform::paceToNextPoll(Nanos latest) {
  Nanos deadline = nextPoll_;
  Nanos now = host_.monotonicNow();
  if (now - lastPollRan_ > pollInterval && deadline <= now) {
    // The game was busy elsewhere, not polling: no poll is owed for that time. Coming back
    // to the input is a wake of its own.
    deadline = now;
    pumpInput();
  } else if (deadline > now) {
    sleepFor(Listen::poll, deadline, latest);
    now = host_.monotonicNow();
  }
  // Otherwise the poll is owed (just after a wake, or a little late): it runs at once.
  flowAt_ = deadline;
  lastRan_ = now;
  lastPollRan_ = now;
  nextPoll_ = deadline + pollInterval;
}

void Platform::paceToPass(Nanos deadline, Nanos end) {
  if (deadline > host_.monotonicNow()) {
    sleepFor(Listen::delay, deadline, end);
  }
  flowAt_ = deadline;
  lastRan_ = host_.monotonicNow();
}

void Platform::sleepFor(Listen listen, Nanos deadline, Nanos latest) {
  const Nanos start = host_.monotonicNow();
  Nanos wake = std::min({latest, clockEvent_.nextDue(start), start + kLongestSleep});
  bool arrived = false;
  for (;;) {
    if (host_.quitRequested()) {
      return;  // the next poll or check point ends the program
    }
    if (listen == Listen::poll && (arrived || holding())) {
      wake = deadline;
    }
    // The screen goes out just before the sleep, so what one input caused reaches the
    // window in one frame; a present held back by the frame rate wakes the program.
    const Nanos now = host_.monotonicNow();
    beginGraphicsIfSet();
    if (graphicsBegun_ && screen_.changed()) {
      if (now - lastPresent_ >= kFrameInterval) {
        presentIfChanged(Presentation::now);
      } else {
        wake = std::min(wake, lastPresent_ + kFrameInterval);
      }
    }
    wake = std::max(wake, deadline);
    if (now >= wake) {
      return;
    }
    host_.waitForInput(wake);
    arrived = pumpInput() || arrived;
    lastWake_ = host_.monotonicNow();
  }
}

}  // namespace pathsong
