// poll_pacing.cpp -- the platform's pacing: sleep until something can happen, then catch up.
//
// The program sleeps until the earliest of the next input, the clock event falling due, the
// end of the counted wait it is in (a delay, a flush of polls) and a present held back to
// the next display frame; nothing wakes it for its own sake. It then runs back to back
// every poll or pass that fell due meanwhile, each seeing only the input that had arrived
// by its deadline. While the left
// button is down or a key waits it keeps to the grid, so holds and clicks are counted
// exactly. The grid itself is the poll clock's (poll_clock.h).
#include <algorithm>

#include "machine/platform.h"

namespace pathsong {

void Platform::paceToNextPoll(Nanos latest) {
  const PollClock::NextPoll next = clock_.nextPoll();
  if (next.afresh) {
    // The game was busy elsewhere, not polling: coming back to the input is a wake of its
    // own.
    pumpInput();
  } else if (next.deadline > clock_.now()) {
    sleepFor(Listen::poll, next.deadline, latest);
  }
  clock_.pollRan(next.deadline);
  clockRan_ = false;
}

void Platform::paceToPass(Nanos deadline, Nanos end) {
  if (deadline > clock_.now()) {
    sleepFor(Listen::delay, deadline, end);
  }
  clock_.passRan(deadline);
}

void Platform::sleepFor(Listen listen, Nanos deadline, Nanos latest) {
  const Nanos start = clock_.now();
  Nanos wake = std::min(latest, clockEvent_.nextDue(start));
  bool arrived = false;
  for (;;) {
    if (host_.quitRequested()) {
      return;  // the next poll or check point ends the program
    }
    if (listen == Listen::poll && (arrived || clockRan_ || holding())) {
      wake = deadline;
    }
    // The screen goes out just before the sleep, so what one input caused reaches the
    // window in one frame; a present held back by the frame rate wakes the program.
    const Nanos now = clock_.now();
    beginGraphicsIfSet();
    if (screenChanged()) {
      if (clock_.presentDue()) {
        presentIfChanged(Presentation::now);
      } else {
        wake = std::min(wake, clock_.nextPresent());
      }
    }
    wake = std::max(wake, deadline);
    if (now >= wake) {
      return;
    }
    host_.waitForInput(clock_.onHost(wake));
    clock_.woke(wake);
    arrived = pumpInput() || arrived;
  }
}

}  // namespace pathsong
