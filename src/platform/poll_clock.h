// poll_clock.h -- the poll clock: the grid of poll deadlines and where the game's flow stands.
//
// Polls are due on a grid of pollInterval deadlines, and the passes of a delay on a grid
// anchored to the delay's start. The program does not wake for each of them: it sleeps
// ahead and then runs back to back every poll or pass that fell due, each standing at its
// own deadline. The clock keeps the moments that pacing goes by (the last poll, the last
// wake, the last present); the sleeping itself is the Platform's, which knows what can
// wake it (poll_pacing.cpp).
#pragma once

#include <limits>

#include "platform/host.h"

namespace pathsong {

// Pacing on this platform: polls due on a grid of 1 ms deadlines, a delay unit of half a
// second, at most one present per display frame.
inline constexpr Nanos pollInterval = 1'000'000;
inline constexpr Nanos delayUnit = 500'000'000;
inline constexpr Nanos kFrameInterval = kNanosPerSecond / 60;
// The longest the program sleeps while nothing can happen: it wakes at least this often
// and then runs every poll or pass that fell due meanwhile.
inline constexpr Nanos kLongestSleep = 16'000'000;

// A time later than any the program waits for.
inline constexpr Nanos kNever = std::numeric_limits<Nanos>::max() / 2;

class PollClock {
 public:
  explicit PollClock(Host& host) : host_(host) {}

  // The clock the game's time is counted on.
  Nanos now() { return host_.monotonicNow(); }
  // The deadline of the last poll or delay pass run: where the game's flow stands, which
  // just after a late wake is behind the clock by the polls being caught up.
  Nanos pollTime() const { return flowAt_; }
  // The time the game's flow stands at: the deadline of the poll or pass being caught up
  // just after a wake, otherwise the clock.
  Nanos flowTime();

  // The next poll: its deadline, and whether the game was away (busy elsewhere, not
  // polling), so that no poll is owed for that time and the grid starts afresh from now.
  struct NextPoll {
    Nanos deadline = 0;
    bool afresh = false;
  };
  NextPoll nextPoll();
  // The poll (delay pass) due at `deadline` runs now.
  void pollRan(Nanos deadline);
  void passRan(Nanos deadline);
  // True while the game polls: the last poll ran within an interval.
  bool polling();

  // The program woke from a sleep; a stretch of work longer than a frame since then (a
  // picture being drawn) shows its progress between sleeps.
  void woke() { lastWake_ = now(); }
  bool busySinceWake() { return now() - lastWake_ > kFrameInterval; }

  // Presents keep to the display's frame rate.
  bool presentDue() { return now() - lastPresent_ >= kFrameInterval; }
  Nanos nextPresent() const { return lastPresent_ + kFrameInterval; }
  void presented() { lastPresent_ = now(); }

 private:
  // Long before any clock reading, so the first changed screen is presented at once.
  static constexpr Nanos kNeverPresented = std::numeric_limits<Nanos>::min() / 2;

  Host& host_;
  Nanos nextPoll_ = 0;
  Nanos flowAt_ = 0;             // the deadline of the last poll or pass run
  Nanos lastRan_ = -kNever;      // when it ran, on the clock
  Nanos lastPollRan_ = -kNever;  // when the last poll ran: a longer gap owes no polls
  Nanos lastWake_ = 0;
  Nanos lastPresent_ = kNeverPresented;
};

}  // namespace pathsong
