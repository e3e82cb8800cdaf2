// web_host.cpp -- the web backend's clocks, sleeps, screen and tones.
#include "platform/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/web/web_page.h"

namespace pathsong {

namespace {

constexpr long kNanosPerHundredth = 10'000'000;
constexpr double kNanosPerMilli = 1e6;
constexpr int kMaxComponent = 63;
constexpr int kFullComponent = 255;
constexpr std::uint8_t kOpaque = 255;

std::uint8_t widen(std::uint8_t component) {
  return static_cast<std::uint8_t>(component * kFullComponent / kMaxComponent);
}

}  // namespace

Nanos WebHost::monotonicNow() {
  // performance.now(): milliseconds with a fraction, never going back.
  return static_cast<Nanos>(emscripten_get_now() * kNanosPerMilli);
}

WallClock WebHost::wallClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(now.tv_nsec / kNanosPerHundredth)};
}

void WebHost::waitUntil(Nanos deadline) {
  // The browser wakes a sleep late rather than early; a sleep always yields to the event
  // loop, so keys and clicks come in even when the deadline has passed already.
  do {
    pathsong_sleep(static_cast<double>(deadline - monotonicNow()) / kNanosPerMilli);
  } while (monotonicNow() < deadline);
}

void WebHost::waitUntilOrInput(Nanos deadline) {
  inputSinceWait_ = false;
  do {
    pathsong_sleep(static_cast<double>(deadline - monotonicNow()) / kNanosPerMilli);
  } while (!inputSinceWait_ && monotonicNow() < deadline);
}

void WebHost::beginGraphics() {
  pathsong_graphics(1);
}

void WebHost::endGraphics() {
  pathsong_graphics(0);
}

void WebHost::present(const Pixels& pixels, const Palette& palette) {
  std::array<std::array<std::uint8_t, 4>, kScreenColours> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {widen(palette[i].red), widen(palette[i].green), widen(palette[i].blue),
                  kOpaque};
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto& colour = colours[pixels[i] % kScreenColours];
    std::copy(colour.begin(), colour.end(), rgba_.begin() + static_cast<std::ptrdiff_t>(i * 4));
  }
  pathsong_present(rgba_.data());
}

bool WebHost::nextKey(std::string& key) {
  if (keys_.empty()) {
    return false;
  }
  key = std::move(keys_.front());
  keys_.pop_front();
  return true;
}

void WebHost::hideSystemCursor() {
  pathsong_hide_cursor();
}

MouseReport WebHost::mouse() {
  MouseReport report = pointer_;
  // A press that came and went since the last report still counts as down now.
  report.left = leftDown_ || leftPressedSincePoll_;
  report.right = rightDown_ || rightPressedSincePoll_;
  leftPressedSincePoll_ = false;
  rightPressedSincePoll_ = false;
  return report;
}

void WebHost::startTone(double hertz, double seconds) {
  // Before the first gesture the page plays nothing, but the tone lasts as long.
  pathsong_tone_start(hertz, seconds);
  toneEnds_ = monotonicNow() + static_cast<Nanos>(std::llround(seconds * kNanosPerSecond));
}

void WebHost::stopTone() {
  pathsong_tone_stop();
  toneEnds_ = monotonicNow();
}

bool WebHost::toneSounding() {
  return monotonicNow() < toneEnds_;
}

void WebHost::awaitFreshRun(bool failed) {
  pathsong_ended(failed ? 1 : 0);
  keys_.clear();
  do {
    waitUntilOrInput(monotonicNow() + kNanosPerSecond);
  } while (keys_.empty() && !leftPressedSincePoll_ && !rightPressedSincePoll_);
  keys_.clear();
  leftPressedSincePoll_ = false;
  rightPressedSincePoll_ = false;
  pathsong_begun();
}

void WebHost::keyArrived(std::string key) {
  keys_.push_back(std::move(key));
  inputArrived();
}

void WebHost::pointerMoved(int x, int y) {
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
}

void WebHost::leftButton(bool down) {
  leftDown_ = down;
  leftPressedSincePoll_ = leftPressedSincePoll_ || down;
  inputArrived();
}

void WebHost::rightButton(bool down) {
  rightDown_ = down;
  rightPressedSincePoll_ = rightPressedSincePoll_ || down;
  inputArrived();
}

void WebHost::inputArrived() {
  inputSinceWait_ = true;
  pathsong_wake();
}

}  // namespace pathsong
