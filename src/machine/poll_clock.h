// poll_clock.h -- the poll clock: the game's own time, the grid of poll deadlines and where
// the game's flow stands.
//
// The game's time is the monotonic clock less the time the game did not see: the spans the
// window or page was hidden, and stalls (a wake far later than asked: the process stopped,
// a debugger, a swapping machine). Every counted wait runs on it: polls, delay passes, the
// clock event, the calibration and the tones' ends, so a hidden game stands still and goes
// on where it was.
//
// Polls are due on a grid of pollInterval deadlines, and the passes of a delay on a grid
// anchored to the delay's start. The program does not wake for each of them: it sleeps
// ahead and then runs back to back every poll or pass that fell due, each standing at its
// own deadline. The clock keeps the moments that pacing goes by (the last poll, the last
// wake, the last present); the sleeping itself is the Platform's, which knows what can
// wake it (poll_pacing.cpp).
#pragma once

#include <algorithm>
#include <limits>

#include "machine/host.h"

namespace pathsong {

// Pacing on this platform: polls due on a grid of 1 ms deadlines, a delay unit of half a
// second, at most one present per display frame.
inline constexpr Nanos pollInterval = 1'000'000;
inline constexpr Nanos delayUnit = 500'000'000;
inline constexpr Nanos kFrameInterval = kNanosPerSecond / 60;
// The calibration's end shows only in the time of day, so while it counts the program
// looks at least this often; every other wait knows its end and sleeps until it.
inline constexpr Nanos kCalibrationLook = 16'000'000;
// A wake later than this past the moment asked for is a stall, not a busy machine. A busy
// desktop or a browser's clamped timers make a wake late by milliseconds, tens at worst,
// and every poll owed is then run. A quarter second is past any of that and past a whole
// counted hold (201 polls): replaying it would decide a wait in polls nobody saw.
inline constexpr Nanos kStallBound = 250'000'000;

class PollClock {
 public:
  explicit PollClock(Host& host) : host_(host) {}

  // The game's time: the monotonic clock less what the game did not see.
  Nanos now() { return host_.monotonicNow() - uncounted_; }
  // A moment of the game's time on the monotonic clock, for the backend's waits.
  Nanos onHost(Nanos time) const { return time >= kNever ? kNever : time + uncounted_; }
  // The game's time of an input stamp; input from a span the game did not see counts as
  // arriving when the game went on.
  Nanos counted(Nanos stamp) const { return std::max(stamp - uncounted_, resumedAt_); }
  // How far the monotonic clock is ahead of where the game's flow stands: the time not
  // seen, and the polls or passes being caught up just after a wake.
  Nanos behind() { return host_.monotonicNow() - flowTime(); }

  // The window went out of sight: the game's time stands still until it is shown again.
  void pause();
  void resume();
  bool paused() const { return pausedAt_ != kNotPaused; }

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

  // The program woke from a sleep that asked to wake at `asked` (game time). A wake more
  // than kStallBound late is a stall: the time past `asked` counts as unseen, so the game
  // goes on from the moment it meant to wake, with nothing replayed. (When in the sleep the
  // process really stopped cannot be known; taking the lateness alone always moves the
  // game on, however late every wake comes.) A stretch of work longer than a frame since
  // the last wake (a picture being drawn) shows its progress between sleeps.
  void woke(Nanos asked);
  bool busySinceWake() { return now() - lastWake_ > kFrameInterval; }

  // Presents keep to the display's frame rate.
  bool presentDue() { return now() - lastPresent_ >= kFrameInterval; }
  Nanos nextPresent() const { return lastPresent_ + kFrameInterval; }
  void presented() { lastPresent_ = now(); }

 private:
  // Long before any clock reading, so the first changed screen is presented at once.
  static constexpr Nanos kNeverPresented = std::numeric_limits<Nanos>::min() / 2;
  static constexpr Nanos kNotPaused = std::numeric_limits<Nanos>::min();

  // The span from `from` (game time) to now is taken out of the game's time.
  void uncount(Nanos from);

  Host& host_;
  Nanos uncounted_ = 0;          // monotonic time the game did not see
  Nanos resumedAt_ = -kNever;    // game time when it last went on after such a span
  Nanos pausedAt_ = kNotPaused;  // game time when the window went out of sight
  Nanos nextPoll_ = 0;
  Nanos flowAt_ = 0;             // the deadline of the last poll or pass run
  Nanos lastRan_ = -kNever;      // when it ran, on the clock
  Nanos lastPollRan_ = -kNever;  // when the last poll ran: a longer gap owes no polls
  Nanos lastWake_ = 0;
  Nanos lastPresent_ = kNeverPresented;
};

}  // namespace pathsong
