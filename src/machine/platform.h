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
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "machine/host.h"
#include "machine/key_ring.h"
#include "machine/key_strings.h"
#include "machine/mouse_driver.h"
#include "machine/poll_clock.h"
#include "machine/screen.h"
#include "machine/tone_timer.h"

namespace pathsong {

// Timing of the machine the game was designed for.
inline constexpr double kTicksPerSecond = 18.2065;
inline constexpr int kTicksPerClockSecond = 18;                // ticks in one clock-event second

// The clock event's interval is at least one second and at most one day.
inline constexpr int kMaxClockSeconds = 86400;
// Calibration stops after this many ticks of the monotonic clock even when the time of
// day never passes its target (it falls back to 0 at midnight).
inline constexpr int kCalibrationBoundTicks = 20;
// The short pause of the fatal report before it waits for a new key.
inline constexpr Nanos kFatalPause = 250'000'000;
// The fatal report's message when the machine has not the memory the program asks for.
inline constexpr std::string_view kOutOfMemory = "Out of memory";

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
  // that passed without a check point merge into that one run. True when it ran.
  bool run(Nanos now);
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

  // Hands the input that has arrived to the key buffer and the pointer, runs a due clock
  // event and ends the program when the window was closed. It never waits and never
  // asks the window system for events: that happens once per wake. The screen goes out
  // when the program is about to sleep; only after more than a frame of work without a
  // sleep (a picture being drawn) does a check point present it, at most once a frame.
  void checkPoint();

  // The oldest waiting key, or "" at once. Polls are due on a grid of pollInterval
  // deadlines; when the program slept past several of them they run back to back, each
  // seeing the input that had arrived by its deadline. A wait of a counted number of polls
  // (a flush) says how many are left with this one, so that the program wakes for its end;
  // a wait that only input or the clock event ends leaves it out.
  std::string pollKey(long pollsLeft = 0);
  // The pointer as the current poll sees it: the left (right) button counts as down when
  // it is down now or went down since the previous read, so a short click is never lost.
  MouseReport readMouse();
  // How often readMouse ran, for tests that count polls.
  long mouseReads() const { return mouseReads_; }
  // The deadline of the last poll or delay pass run: where the game's flow stands, which
  // just after a late wake is behind the clock by the polls being caught up.
  Nanos pollTime() const { return clock_.pollTime(); }
  // Prints `prompt` and "? ", reads a line up to Enter with echo, ends the text line.
  std::string readLine(std::string_view prompt);

  // The mouse driver's interrupt: answers the function in ax from the Host.
  void mouseInterrupt(InterruptRegisters& registers) {
    pathsong::mouseInterrupt(
        host_, [this] { return readMouse(); }, registers);
  }

  // Waits for the tone before it to end (no check point), then starts f Hz for d units.
  void playTone(int hertz, int duration);
  // True from a tone's start until its length has passed in the game's time or it was
  // silenced; the same on every backend, with or without a sound device.
  bool toneSounding() { return tone_.sounding(clock_.now()); }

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
  // The same report; the terminal's line also says what failed (the file, the folder, the
  // system's reason), which the screen's does not.
  [[noreturn]] void fatalError(std::string_view message, std::string_view place,
                               std::string_view terminalDetail);

 private:
  enum class Presentation { whenDue, now };
  // What a sleep listens for: the next poll wakes at once for input and keeps to the grid
  // while a button is down or a key waits; a delay pass wakes for the end of its delay.
  enum class Listen { poll, delay };

  // Pacing (poll_pacing.cpp).
  // Waits for the next poll's deadline, or runs it at once when it is owed; the sleep ends
  // by `latest` at the latest.
  void paceToNextPoll(Nanos latest = kNever);
  // Waits for a delay pass due at `deadline` of a delay that ends at `end`.
  void paceToPass(Nanos deadline, Nanos end);
  // Sleeps until the earliest moment anything can happen, at least until `deadline`.
  void sleepFor(Listen listen, Nanos deadline, Nanos latest);
  // Input as it arrives (input_arrival.cpp).
  // Asks the window system for what it delivered (once per wake); true when input came.
  bool pumpInput();
  // Takes one change from the backend; true when it is input for the polls.
  bool take(InputEvent event);
  // The window out of sight and back: the game's time stands still in between.
  void hide();
  void show();
  // Hands the input stamped up to `time` to the key buffer and the pointer.
  void applyInput(Nanos time);
  bool holding() const;

  void flushKeyBuffer();
  void beginGraphicsIfSet();
  void presentIfChanged(Presentation when);
  // True when the screen shows something other than the last present.
  bool screenChanged();
  // A plain sleep that listens to nothing (the fatal report's pause).
  void sleepUntil(Nanos deadline);
  void waitForTone();
  // Stops a sounding tone at once; the next tone then need not wait.
  void silenceTone();
  void echoCharacter(char c);
  void eraseLastEcho();
  void waitForNewKeyAfterFatal();
  // The fatal report's terminal line, made even without memory for a longer one; and its
  // screen, up to the key that ends it.
  void tellFatal(std::string_view message, std::string_view place, std::string_view terminalDetail);
  void showFatal(const std::string& report);
  [[noreturn]] void leave(ExitStatus status);

  Host& host_;
  Screen screen_;
  Random random_;
  ClockEvent clockEvent_;
  PollClock clock_;
  KeyRing keys_;
  std::deque<InputEvent> arrived_;  // delivered, not yet handed to a poll
  MouseReport pointer_{};           // as of the input handed out so far
  MouseReport lastPointer_{};       // as the backend last reported it
  MouseReport pointerAtHide_{};     // as it was when the window went out of sight
  bool leftPressed_ = false;        // went down since the last read
  bool rightPressed_ = false;
  long mouseReads_ = 0;
  ToneTimer tone_;
  long calibrationCount_ = 0;
  ExitStatus quitStatus_ = ExitStatus::success;
  bool graphicsBegun_ = false;
  bool clockRan_ = false;  // the clock event ran since the last poll
  // The last presented frame, kept off the stack (a browser's stack is small).
  struct Frame {
    Pixels pixels;
    Palette palette;
  };
  std::unique_ptr<Frame> shown_;
  bool fatalReported_ = false;
};

}  // namespace pathsong
