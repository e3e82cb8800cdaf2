// poll_clock.cpp -- the poll clock: the game's own time, the grid of poll deadlines and
// where the flow stands.
//
// A late wake runs every poll it owes; only time the game spent elsewhere, not polling,
// starts the grid afresh, and only a stall or a hidden window takes time out of the game's.
#include "machine/poll_clock.h"

#include <algorithm>

namespace pathsong {

void PollClock::uncount(Nanos from) {
  const Nanos at = now();
  if (at > from) {
    uncounted_ += at - from;
  }
  resumedAt_ = now();
}

void PollClock::pause() {
  if (!paused()) {
    pausedAt_ = now();
  }
}

void PollClock::resume() {
  if (paused()) {
    uncount(pausedAt_);
    pausedAt_ = kNotPaused;
  }
}

void PollClock::woke(Nanos asked) {
  if (asked < kNever && now() - asked > kStallBound) {
    uncount(asked);
  }
  lastWake_ = now();
}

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
