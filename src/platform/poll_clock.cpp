// poll_clock.cpp -- the poll clock: the grid of poll deadlines and where the flow stands.
//
// A late wake runs every poll it owes; only time the game spent elsewhere, not polling,
// starts the grid afresh.
#include "platform/poll_clock.h"

#include <algorithm>

namespace pathsong {

Nanos PollClock::flowTime() {
  const Nanos at = now();
  return at - lastRan_ <= pollInterval ? std::min(flowAt_, at) : at;
}

PollClock::NextPoll PollClock::nextPoll() {
  const Nanos at = now();
  if (at - lastPollRan_ > pollInterval && nextPoll_ <= at) {
    return {at, true};
  }
  // Otherwise the poll is owed (just after a wake, or a little late) or lies ahead.
  return {nextPoll_, false};
}

void PollClock::pollRan(Nanos deadline) {
  passRan(deadline);
  lastPollRan_ = lastRan_;
  nextPoll_ = deadline + pollInterval;
}

void PollClock::passRan(Nanos deadline) {
  flowAt_ = deadline;
  lastRan_ = now();
}

bool PollClock::polling() {
  return now() - lastPollRan_ <= pollInterval;
}

}  // namespace pathsong
