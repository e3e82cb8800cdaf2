// scripted_host.h -- the scripted backend: virtual time, scripted input, a framebuffer.
//
// Time moves only when the program waits, so a whole game runs in milliseconds and the
// same script always gives the same run. A test player hooks into every event pump (each
// keyboard poll and check point) to look at the screen and act.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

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
  void beginGraphics() override { graphics_ = true; }
  void endGraphics() override { graphics_ = false; }
  void present(const Pixels& pixels, const Palette& palette) override;
  void pumpEvents() override;
  bool nextKey(std::string& key) override;
  bool pointerPresent() override { return pointerPresent_; }
  void hideSystemCursor() override { ++cursorHides_; }
  MouseReport mouse() override;
  bool quitRequested() override { return quit_ || now_ > timeLimit_; }
  void startTone(double hertz, double seconds) override;
  void stopTone() override;
  bool toneSounding() override;

  // Script: keys, one key string each ("1", "\x1b", or "\0" followed by a scan code).
  void pressKey(std::string key) { keys_.push_back(std::move(key)); }
  void pressKeys(std::string_view characters);  // one key per character
  // Mouse: where the pointer is and whether the left and right buttons are down.
  void setMouse(int x, int y, bool left = false, bool right = false);
  void setPointerPresent(bool present) { pointerPresent_ = present; }
  void requestQuit() { quit_ = true; }
  // Called at every pumpEvents, that is at every keyboard poll and check point.
  void setPlayer(std::function<void(ScriptedHost&)> player) { player_ = std::move(player); }

  // What the program did.
  const Pixels& frame() const { return frame_; }
  const Palette& framePalette() const { return palette_; }
  long presents() const { return presents_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  // The lines told to the terminal, kept instead of printed.
  void tellTerminal(std::string_view line) override { terminalLines_.emplace_back(line); }
  const std::vector<std::string>& terminalLines() const { return terminalLines_; }
  long mouseReads() const { return mouseReads_; }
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
  Nanos toneEnds_ = 0;
  Nanos wallStart_ = 0;  // nanoseconds since midnight at virtual time 0
  bool graphics_ = false;
  bool pointerPresent_ = true;
  bool quit_ = false;
  std::deque<std::string> keys_;
  MouseReport mouse_{};
  std::function<void(ScriptedHost&)> player_;
  Pixels frame_{};
  Palette palette_{};
  long presents_ = 0;
  long mouseReads_ = 0;
  long cursorHides_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<std::string> terminalLines_;
};

}  // namespace pathsong
