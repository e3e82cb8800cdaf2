// scripted_host.h -- the scripted backend: virtual time, scripted input, a framebuffer.
//
// Time moves only when the program waits, so a whole game runs in milliseconds and the
// same script always gives the same run. A wait ends at its deadline or at the next
// scripted input, whichever is first, as a real one does; a test can make wakes come late
// or on a coarse timer grid. A test player hooks into every event pump (once per wake) to
// look at the screen and act; while one is set the host wakes the program at least every
// look interval (a poll, unless the test says otherwise) so the player sees every poll.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "machine/host.h"
#include "shell/terminal_text.h"

namespace pathsong {

// Ten minutes of virtual time: far longer than any scripted game needs.
inline constexpr Nanos kDefaultTimeLimit = 600 * kNanosPerSecond;

struct ToneRecord {
  Nanos start = 0;  // virtual time the tone started
  double hertz = 0;
  double seconds = 0;  // as requested; a stopTone cuts `sounded` short
  double sounded = 0;
};

class ScriptedHost final : public Host {
 public:
  ScriptedHost();

  // Host.
  Nanos monotonicNow() override { return now_; }
  WallClock wallClock() override;
  void waitUntil(Nanos deadline) override;
  void waitForInput(Nanos deadline) override;
  void beginGraphics() override { graphics_ = true; }
  void endGraphics() override { graphics_ = false; }
  void present(const Pixels& pixels, const Palette& palette) override;
  void pumpEvents() override;
  bool nextInput(InputEvent& event) override;
  bool pointerPresent() override { return pointerPresent_; }
  void hideSystemCursor() override { ++cursorHides_; }
  bool quitRequested() override { return quit_ || now_ > timeLimit_; }
  void startTone(double hertz, double seconds) override;
  void stopTone() override;

  // Script: keys, one key string each ("1", "\x1b", or "\0" followed by a scan code),
  // arriving now or at a later virtual time.
  void pressKey(std::string key) { pressKeyAt(now_, std::move(key)); }
  void pressKeyAt(Nanos when, std::string key);
  void pressKeys(std::string_view characters);  // one key per character
  // Mouse: where the pointer is and whether the left and right buttons are down, now or
  // from a later virtual time on. Each call is one change the program is told of.
  void setMouse(int x, int y, bool left = false, bool right = false);
  void setMouseAt(Nanos when, MouseReport report);
  // Wakes: a timed wake comes at the next multiple of `granularity` (a coarse timer) and
  // every wake `lateness` after its moment (a busy machine). Both 0 by default.
  void setWakeGranularity(Nanos granularity) { granularity_ = granularity; }
  void setWakeLateness(Nanos lateness) { lateness_ = lateness; }
  // How often the player looks while it is set; 0 looks only when the program wakes.
  void setLookInterval(Nanos interval) { lookInterval_ = interval; }
  void setPointerPresent(bool present) { pointerPresent_ = present; }
  // The window out of sight (minimised, say) from `when` on, and in sight again: changes
  // the program is told of in order with the keys and the mouse.
  void hideAt(Nanos when) { schedule(InputEvent::visibilityAt(when, false)); }
  void showAt(Nanos when) { schedule(InputEvent::visibilityAt(when, true)); }
  void requestQuit() { quit_ = true; }
  // Called at every pumpEvents, that is once per wake of the program.
  void setPlayer(std::function<void(ScriptedHost&)> player) { player_ = std::move(player); }

  // What the program did.
  const Pixels& frame() const { return frame_; }
  const Palette& framePalette() const { return palette_; }
  long presents() const { return presents_; }
  // A hash of every presented frame (pixels and palette) in order, kept once asked for.
  void keepFrameHashes() { keepFrameHashes_ = true; }
  const std::vector<std::uint64_t>& frameHashes() const { return frameHashes_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  // How often the program slept (called waitUntil or waitForInput).
  long waits() const { return waits_; }
  // The lines told to the terminal, kept as they would be printed instead of printed.
  void tellTerminal(std::string_view line) override {
    terminalLines_.push_back(terminalLine(line));
  }
  const std::vector<std::string>& terminalLines() const { return terminalLines_; }
  long cursorHides() const { return cursorHides_; }
  bool graphics() const { return graphics_; }
  // Sets the wall clock that virtual time 0 corresponds to (default 12:00:00.00).
  void setWallClockStart(WallClock start);
  // Once virtual time passes this limit the host asks the program to stop, as a closed
  // window would, so a test whose script runs dry ends instead of waiting for ever.
  void setTimeLimit(Nanos limit) { timeLimit_ = limit; }
  // Moves virtual time on without the program waiting (a long computation, say).
  void advance(Nanos by) { now_ += by; }

 private:
  Nanos now_ = 0;
  Nanos timeLimit_ = kDefaultTimeLimit;
  Nanos wallStart_ = 0;  // nanoseconds since midnight at virtual time 0
  bool graphics_ = false;
  bool pointerPresent_ = true;
  bool quit_ = false;
  // The time a wait started for `deadline` ends, with the wake's granularity and lateness.
  Nanos wakeFor(Nanos deadline) const;
  void schedule(InputEvent event);

  std::deque<InputEvent> scheduled_;  // by time; delivered by the pump once it is due
  std::deque<InputEvent> delivered_;
  Nanos granularity_ = 0;
  Nanos lateness_ = 0;
  Nanos lookInterval_ = 1'000'000;
  std::function<void(ScriptedHost&)> player_;
  Pixels frame_{};
  Palette palette_{};
  long presents_ = 0;
  bool keepFrameHashes_ = false;
  std::vector<std::uint64_t> frameHashes_;
  long waits_ = 0;
  long cursorHides_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<std::string> terminalLines_;
};

}  // namespace pathsong
