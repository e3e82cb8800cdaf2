// platform.h -- the machine as the game sees it: screen, tones, clock, keys, random, end.
//
// One Platform belongs to one run. Its operations keep every rule of the game's services
// (key buffer, paced polls, tone waiting, the clock event and its check points, the
// fatal report) over a Host, so the real and the scripted backends behave alike.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/key_ring.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
#include "platform/tone_timer.h"

namespace pathsong {

// Timing of the machine the game was designed for.
inline constexpr double kTicksPerSecond = 18.2065;
inline constexpr int kTicksPerClockSecond = 18;                // ticks in one clock-event second

// Pacing on this platform: polls due on a grid of 1 ms deadlines, a delay unit of half a
// second, at most one present per display frame.
inline constexpr Nanos pollInterval = 1'000'000;
inline constexpr Nanos delayUnit = 500'000'000;
inline constexpr Nanos kFrameInterval = kNanosPerSecond / 60;
// The longest the program sleeps while nothing can happen: it wakes at least this often
// and then runs every poll or pass that fell due meanwhile.
inline constexpr Nanos kLongestSleep = 16'000'000;

// The clock event's interval is at least one second and at most one day.
inline constexpr int kMaxClockSeconds = 86400;
// Calibration stops after this many ticks of the monotonic clock even when the time of
// day never passes its target (it falls back to 0 at midnight).
inline constexpr int kCalibrationBoundTicks = 20;
// The short pause of the fatal report before it waits for a new key.
inline constexpr Nanos kFatalPause = 250'000'000;

enum class ExitStatus { success = 0, failure = 1 };

// Thrown by endProgram: the one exception of the game, caught only by the program's entry
// (and by tests), after every step of the program's end has run.
struct ProgramExit {
  ExitStatus status;
};

// Whole ticks of 1/18.2065 s from `from` to `to`; 0 when `to` is not later.
long long ticksBetween(Nanos from, Nanos to);
// The first moment `ticks` whole ticks have passed since `from`.
Nanos afterTicks(Nanos from, long long ticks);

// A time later than any the program waits for.
inline constexpr Nanos kNever = std::numeric_limits<Nanos>::max() / 2;

// Key strings: "" (none), one character, or code 0 followed by a scan code.
std::string lowerCase(std::string_view text);
std::int64_t numericValue(std::string_view text);

// A uniform generator over [0, 1), seeded from the time of day.
class Random {
 public:
  void seedRandom(double seed);
  // Always 0 <= r < 1: a 53-bit integer scaled by 2^-53.
  double nextRandom();

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// The periodic clock event: armed with an interval and a handler, run at check points.
class ClockEvent {
 public:
  using Handler = std::function<void()>;
  void armClockEvent(int seconds, Handler handler);
  void enableClockEvent(Nanos now);
  // Runs the handler once if at least one interval fell due since the last run; intervals
  // that passed without a check point merge into that one run.
  void run(Nanos now);
  // When the event next falls due, on the monotonic clock: `now` or earlier when it is
  // due already, kNever when it is off.
  Nanos nextDue(Nanos now) const;

 private:
  Handler handler_;
  int intervalTicks_ = 0;
  bool enabled_ = false;
  bool held_ = false;
  Nanos enabledAt_ = 0;
  long long ticksCounted_ = 0;  // ticks since enabling already turned into runs
};

class Platform final : public FatalReporter {
 public:
  explicit Platform(Host& host);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Screen& screen() { return screen_; }
  Random& random() { return random_; }
  ClockEvent& clockEvent() { return clockEvent_; }

  // Hands the input that has arrived to the key buffer and the pointer, runs a due clock
  // event and ends the program when the window was closed. It never waits and never
  // asks the window system for events: that happens once per wake. The screen goes out
  // when the program is about to sleep; only after more than a frame of work without a
  // sleep (a picture being drawn) does a check point present it, at most once a frame.
  void checkPoint();

  // The oldest waiting key, or "" at once. Polls are due on a grid of pollInterval
  // deadlines; when the program slept past several of them they run back to back, each
  // seeing the input that had arrived by its deadline.
  std::string pollKey();
  // The pointer as the current poll sees it: the left (right) button counts as down when
  // it is down now or went down since the previous read, so a short click is never lost.
  MouseReport readMouse();
  // How often readMouse ran, for tests that count polls.
  long mouseReads() const { return mouseReads_; }
  // The deadline of the last poll or delay pass run: where the game's flow stands, which
  // just after a late wake is behind the clock by the polls being caught up.
  Nanos pollTime() const { return flowAt_; }
  // Prints `prompt` and "? ", reads a line up to Enter with echo, ends the text line.
  std::string readLine(std::string_view prompt);

  // The mouse driver's interrupt: answers the function in ax from the Host.
  void mouseInterrupt(InterruptRegisters& registers) {
    pathsong::mouseInterrupt(
        host_, [this] { return readMouse(); }, registers);
  }

  // Waits for the tone before it to end (no check point), then starts f Hz for d units.
  void playTone(int hertz, int duration);
  // True from a tone's start until its length has passed on the monotonic clock or it was
  // silenced; the same on every backend, with or without a sound device.
  bool toneSounding() { return tone_.sounding(host_.monotonicNow()); }

  // Seconds since midnight in hundredths, quantised to ticks.
  double timeOfDay();

  void armClockEvent(int seconds, ClockEvent::Handler handler);
  void enableClockEvent();

  // Prints "Setting Timing ... " and measures calibrationCount over one clock second.
  void calibrateDelay();
  // p passes of a delay; each pass is a check point. p passes last p * delayUnit /
  // calibrationCount.
  void countedDelay(long passes);
  long calibrationCount() const { return calibrationCount_; }
  // An n-unit counted delay: n x calibrationCount passes.
  void waitUnits(int units) { countedDelay(units * calibrationCount_); }
  // The pause after each correctly repeated step: half a unit, the odd pass dropped.
  void stepDelay() { countedDelay(calibrationCount_ / 2); }

  // Ends the program: silence, restore the screen, leave with `status`.
  [[noreturn]] void endProgram(ExitStatus status = ExitStatus::success);
  // Ends the program because the player asked to (Escape, closing the window, a signal),
  // with success, unless a failed start-up check is showing its screen.
  [[noreturn]] void quit() { endProgram(quitStatus_); }
  // Marks the run as failed at start-up: from now on a quit ends it with a failure too.
  void startUpCheckFailed() { quitStatus_ = ExitStatus::failure; }
  // One line for a person at a terminal, beside what the screen shows (Host::tellTerminal).
  void tellTerminal(std::string_view line) { host_.tellTerminal(line); }
  // The fatal error report ("Illegal function call" and the place), a key wait, exit 1.
  [[noreturn]] void fatalError(std::string_view message, std::string_view place) override;

 private:
  enum class Presentation { whenDue, now };
  // What a sleep listens for: the next poll wakes at once for input and keeps to the grid
  // while a button is down or a key waits; a delay pass wakes for the end of its delay.
  enum class Listen { poll, delay };

  // The poll clock (poll_clock.cpp).
  // Waits for the next poll's deadline, or runs it at once when it is owed; the sleep ends
  // by `latest` at the latest.
  void paceToNextPoll(Nanos latest = kNever);
  // Waits for a delay pass due at `deadline` of a delay that ends at `end`.
  void paceToPass(Nanos deadline, Nanos end);
  // Sleeps until the earliest moment anything can happen, at least until `deadline`.
  void sleepFor(Listen listen, Nanos deadline, Nanos latest);
  // Asks the window system for what it delivered (once per wake); true when input came.
  bool pumpInput();
  // Hands the input stamped up to `time` to the key buffer and the pointer.
  void applyInput(Nanos time);
  // The time the game's flow stands at: the deadline of the poll or pass being caught up
  // just after a wake, otherwise the clock.
  Nanos flowTime();
  bool holding() const;

  void flushKeyBuffer();
  void beginGraphicsIfSet();
  void presentIfChanged(Presentation when);
  // A plain sleep that listens to nothing (the fatal report's pause).
  void sleepUntil(Nanos deadline);
  void waitForTone();
  // Stops a sounding tone at once; the next tone then need not wait.
  void silenceTone();
  void echoCharacter(char c);
  void eraseLastEcho();
  void waitForNewKeyAfterFatal();
  [[noreturn]] void leave(ExitStatus status);

  Host& host_;
  Screen screen_;
  Random random_;
  ClockEvent clockEvent_;
  KeyRing keys_;
  std::deque<InputEvent> arrived_;  // delivered, not yet handed to a poll
  MouseReport pointer_{};           // as of the input handed out so far
  bool leftPressed_ = false;        // went down since the last read
  bool rightPressed_ = false;
  long mouseReads_ = 0;
  Nanos nextPoll_ = 0;
  Nanos flowAt_ = 0;             // the deadline of the last poll or pass run
  Nanos lastRan_ = -kNever;      // when it ran, on the clock
  Nanos lastPollRan_ = -kNever;  // when the last poll ran: a longer gap owes no polls
  Nanos lastWake_ = 0;
  Nanos lastPresent_ = 0;
  ToneTimer tone_;
  long calibrationCount_ = 0;
  ExitStatus quitStatus_ = ExitStatus::success;
  bool graphicsBegun_ = false;
  bool fatalReported_ = false;
};

}  // namespace pathsong
