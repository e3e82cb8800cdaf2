// scripted_host.cpp -- the scripted backend: virtual time, scripted input, a framebuffer.
#include "platform/scripted/scripted_host.h"

#include <cmath>

namespace pathsong {

namespace {

// Simulates a machine for scripted runs, with a clock that waits move forward instead of sleeping.
// Each event pump runs the player callback, which can read the last frame and queue keys or set
// the mouse for later reads. Tones are only logged, and whether one sounds follows from comparing
// virtual time with its end.
constexpr Nanos kNanosPerHundredth = kNanosPerSecond / 100;
constexpr Nanos kSecondsPerDay = 24 * 60 * 60;
constexpr Nanos kNanosPerDay = kSecondsPerDay * kNanosPerSecond;

Nanos sinceMidnight(const WallClock& clock) {
  const Nanos seconds = (clock.hours * 60 + clock.minutes) * 60 + clock.seconds;
  return seconds * kNanosPerSecond + clock.hundredths * kNanosPerHundredth;
}

}  // namespace

ScriptedHost::ScriptedHost() {
  setWallClockStart({12, 0, 0, 0});
}

void ScriptedHost::setWallClockStart(WallClock start) {
  wallStart_ = sinceMidnight(start);
}

WallClock ScriptedHost::wallClock() {
  // The remainder wraps at midnight: a start of 23:59:59 plus two seconds reads 00:00:01.
  const Nanos t = (wallStart_ + now_) % kNanosPerDay;
  const Nanos seconds = t / kNanosPerSecond;
  WallClock clock;
  clock.hours = static_cast<int>(seconds / 3600);
  clock.minutes = static_cast<int>(seconds / 60 % 60);
  clock.seconds = static_cast<int>(seconds % 60);
  clock.hundredths = static_cast<int>(t % kNanosPerSecond / kNanosPerHundredth);
  return clock;
}

void ScriptedHost::waitUntil(Nanos deadline) {
  // A deadline already past leaves the time alone, so a wait never turns the clock back.
  if (deadline > now_) {
    now_ = deadline;
  }
}

void ScriptedHost::present(const Pixels& pixels, const Palette& palette) {
  frame_ = pixels;
  palette_ = palette;
  ++presents_;
}

void ScriptedHost::pumpEvents() {
  if (player_) {
    player_(*this);
  }
}

bool ScriptedHost::nextKey(std::string& key) {
  if (keys_.empty()) {
    return false;
  }
  key = std::move(keys_.front());
  keys_.pop_front();
  return true;
}

void ScriptedHost::pressKeys(std::string_view characters) {
  for (const char c : characters) {
    keys_.emplace_back(1, c);
  }
}

void ScriptedHost::setMouse(int x, int y, bool left, bool right) {
  mouse_ = {x, y, left, right};
}

MouseReport ScriptedHost::mouse() {
  ++mouseReads_;
  return mouse_;
}

void ScriptedHost::startTone(double hertz, double seconds) {
  // Must come before the push, because stopTone shortens the last record, which has to be the old
  // tone's.
  stopTone();
  tones_.push_back({now_, hertz, seconds, seconds});
  toneEnds_ = now_ + std::llround(seconds * kNanosPerSecond);
}

void ScriptedHost::stopTone() {
  if (toneSounding()) {
    ToneRecord& tone = tones_.back();
    // A tone of 1 s stopped after 0.25 s records 0.25; one that ran out keeps its full length.
    tone.sounded = static_cast<double>(now_ - tone.start) / kNanosPerSecond;
    toneEnds_ = now_;
  }
}

bool ScriptedHost::toneSounding() {
  return now_ < toneEnds_;
}

}  // namespace pathsong
