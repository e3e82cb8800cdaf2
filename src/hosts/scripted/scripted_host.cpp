// scripted_host.cpp -- the scripted backend: virtual time, scripted input, a framebuffer.
#include "hosts/scripted/scripted_host.h"

#include <algorithm>

namespace pathsong {

namespace {

constexpr Nanos kNanosPerHundredth = kNanosPerSecond / 100;
constexpr Nanos kSecondsPerDay = 24 * 60 * 60;
constexpr Nanos kNanosPerDay = kSecondsPerDay * kNanosPerSecond;

// The product with kNanosPerSecond is taken in Nanos, not int. Noon gives (12 * 60 + 0) * 60 =
// 43200 seconds.
Nanos sinceMidnight(const WallClock& clock) {
  const Nanos seconds = (clock.hours * 60 + clock.minutes) * 60 + clock.seconds;
  return seconds * kNanosPerSecond + clock.hundredths * kNanosPerHundredth;
}

// FNV-1a over the pixels and the palette: two frames alike hash alike.
std::uint64_t frameHash(const Pixels& pixels, const Palette& palette) {
  constexpr std::uint64_t kOffset = 14695981039346656037ULL;
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t hash = kOffset;
  // The XOR comes before the multiplication, which is what makes this the 1a variant; the unsigned
  // product wraps modulo 2^64 by design.
  const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * kPrime; };
  for (const std::uint8_t pixel : pixels) {
    mix(pixel);
  }
  // Mixing the palette in as well makes a fade that leaves every pixel index alone count as a
  // different frame.
  for (const ColourRegister& colour : palette) {
    mix(colour.red);
    mix(colour.green);
    mix(colour.blue);
  }
  return hash;
}

}  // namespace

ScriptedHost::ScriptedHost() {
  setWallClockStart({12, 0, 0, 0});
}

void ScriptedHost::setWallClockStart(WallClock start) {
  wallStart_ = sinceMidnight(start);
}

WallClock ScriptedHost::wallClock() {
  // The remainder carries the clock past midnight: a start of 23:59:59 plus two virtual seconds
  // reads 00:00:01.
  const Nanos t = (wallStart_ + now_) % kNanosPerDay;
  const Nanos seconds = t / kNanosPerSecond;
  WallClock clock;
  clock.hours = static_cast<int>(seconds / 3600);
  clock.minutes = static_cast<int>(seconds / 60 % 60);
  clock.seconds = static_cast<int>(seconds % 60);
  clock.hundredths = static_cast<int>(t % kNanosPerSecond / kNanosPerHundredth);
  return clock;
}

// Rounds up to the grid, then adds the lateness. With granularity 10 and lateness 3, a deadline of
// 25 wakes at 33, and one of 30, already on the grid, also at 33.
Nanos ScriptedHost::wakeFor(Nanos deadline) const {
  Nanos wake = deadline;
  if (granularity_ > 0) {
    wake = (wake + granularity_ - 1) / granularity_ * granularity_;
  }
  return wake + lateness_;
}

void ScriptedHost::waitUntil(Nanos deadline) {
  ++waits_;
  // Taking the maximum keeps virtual time from running backwards when the deadline has already
  // passed.
  now_ = std::max(now_, wakeFor(deadline));
}

void ScriptedHost::waitForInput(Nanos deadline) {
  ++waits_;
  // Input already pumped but not yet read ends the wait with no time passing, though the wait is
  // still counted.
  if (!delivered_.empty()) {
    return;
  }
  Nanos wake = wakeFor(deadline);
  if (!scheduled_.empty()) {
    // Input wakes the program as soon as it comes (and as late as every wake is).
    wake = std::min(wake, scheduled_.front().time + lateness_);
  }
  // The look interval caps the sleep without granularity or lateness, and only while a player is
  // set.
  if (player_ && lookInterval_ > 0) {
    wake = std::min(wake, now_ + lookInterval_);
  }
  now_ = std::max(now_, wake);
}

void ScriptedHost::present(const Pixels& pixels, const Palette& palette) {
  frame_ = pixels;
  palette_ = palette;
  ++presents_;
  if (keepFrameHashes_) {
    frameHashes_.push_back(frameHash(pixels, palette));
  }
}

void ScriptedHost::pumpEvents() {
  // The player acts first, so a key it presses now is already due and is delivered by the loop
  // below in this same pump.
  if (player_) {
    player_(*this);
  }
  while (!scheduled_.empty() && scheduled_.front().time <= now_) {
    delivered_.push_back(std::move(scheduled_.front()));
    scheduled_.pop_front();
  }
}

bool ScriptedHost::nextInput(InputEvent& event) {
  if (delivered_.empty()) {
    return false;
  }
  event = std::move(delivered_.front());
  delivered_.pop_front();
  return true;
}

// Keeps the queue sorted by time, which pumpEvents and waitForInput rely on when they examine only
// its front.
void ScriptedHost::schedule(InputEvent event) {
  // Stable by time: changes scripted for the same moment arrive in the order given.
  const auto later = std::upper_bound(
      scheduled_.begin(), scheduled_.end(), event.time,
      [](Nanos time, const InputEvent& scheduled) { return time < scheduled.time; });
  scheduled_.insert(later, std::move(event));
}

void ScriptedHost::pressKeyAt(Nanos when, std::string key) {
  schedule(InputEvent::keyAt(when, std::move(key)));
}

void ScriptedHost::pressKeys(std::string_view characters) {
  for (const char c : characters) {
    pressKey(std::string(1, c));
  }
}

void ScriptedHost::setMouse(int x, int y, bool left, bool right) {
  setMouseAt(now_, {x, y, left, right});
}

void ScriptedHost::setMouseAt(Nanos when, MouseReport report) {
  schedule(InputEvent::pointerAt(when, report));
}

void ScriptedHost::startTone(double hertz, double seconds) {
  // Closes the previous tone's record before the new one is added, since stopTone always works on
  // the last entry.
  stopTone();
  tones_.push_back({now_, hertz, seconds, seconds});
}

void ScriptedHost::stopTone() {
  // The log only: how long the last tone was heard when something cut it off.
  if (!tones_.empty()) {
    ToneRecord& tone = tones_.back();
    // The minimum keeps a tone that ended by itself at its full length: a 0.5 second tone stopped
    // after 2 seconds stays 0.5, stopped after 0.2 it becomes 0.2.
    tone.sounded = std::min(tone.sounded, static_cast<double>(now_ - tone.start) / kNanosPerSecond);
  }
}

}  // namespace pathsong
