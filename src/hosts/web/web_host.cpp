// web_host.cpp -- the web backend's clocks, sleeps, screen and tones.
#include "hosts/web/web_host.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "hosts/web/web_page.h"
#include "machine/colour_registers.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr double kNanosPerMilli = 1e6;
constexpr std::uint8_t kOpaque = 255;
// pathsong_sleep's length that sets no timer: only an event ends the sleep.
constexpr double kNoTimer = -1;

}  // namespace

Nanos WebHost::monotonicNow() {
  // performance.now(): milliseconds with a fraction, never going back.
  return static_cast<Nanos>(emscripten_get_now() * kNanosPerMilli);
}

WallClock WebHost::wallClock() {
  return localWallClock();
}

void WebHost::waitUntil(Nanos deadline) {
  // A browser timer wakes late rather than early (by about 4 ms once timers nest), and an
  // input event may end it sooner; either way the sleep goes on to the deadline.
  while (monotonicNow() < deadline) {
    pathsong_sleep(static_cast<double>(deadline - monotonicNow()) / kNanosPerMilli);
  }
}

void WebHost::waitForInput(Nanos deadline) {
  const Nanos now = monotonicNow();
  if (input_.empty() && now < deadline) {
    pathsong_sleep(deadline >= kNever ? kNoTimer
                                      : static_cast<double>(deadline - now) / kNanosPerMilli);
  }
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
    colours[i] = {widenComponent(palette[i].red), widenComponent(palette[i].green),
                  widenComponent(palette[i].blue), kOpaque};
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto& colour = colours[pixels[i] % kScreenColours];
    std::copy(colour.begin(), colour.end(), rgba_.begin() + static_cast<std::ptrdiff_t>(i * 4));
  }
  pathsong_present(rgba_.data());
}

bool WebHost::nextInput(InputEvent& event) {
  if (input_.empty()) {
    return false;
  }
  event = std::move(input_.front());
  input_.pop_front();
  return true;
}

void WebHost::hideSystemCursor() {
  // The game asks at every pass of its loops; the page needs telling once.
  if (!cursorHidden_) {
    pathsong_hide_cursor();
    cursorHidden_ = true;
  }
}

void WebHost::startTone(double hertz, double seconds) {
  // Before the first gesture the page plays nothing, but the tone lasts as long.
  pathsong_tone_start(hertz, seconds);
}

void WebHost::stopTone() {
  pathsong_tone_stop();
}

void WebHost::tellTerminal(std::string_view line) {
  writeTerminalLine(stderr, line);
}

void WebHost::awaitFreshRun(bool failed) {
  pathsong_ended(failed ? 1 : 0);
  const auto startsARun = [](const InputEvent& event) {
    return event.kind == InputEvent::Kind::key || event.pointer.left || event.pointer.right;
  };
  input_.clear();
  while (std::none_of(input_.begin(), input_.end(), startsARun)) {
    input_.clear();
    waitForInput(monotonicNow() + kNanosPerSecond);
  }
  // The key or click that starts the run is not the new run's input; a page out of sight
  // (a run may begin hidden) is the new run's to know.
  input_.clear();
  if (!shown_) {
    input_.push_back(InputEvent::visibilityAt(monotonicNow(), false));
  }
  pathsong_begun();
}

void WebHost::keyArrived(std::string key) {
  // The handler runs as the browser delivers the event: now is when it arrived.
  arrived(InputEvent::keyAt(monotonicNow(), std::move(key)));
}

void WebHost::keyArrived(std::string key, Nanos at) {
  arrived(InputEvent::keyAt(at, std::move(key)));
}

void WebHost::fingerAt(Nanos at, int x, int y, bool down) {
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
  pointer_.left = down;
  // A lift held back past now still goes behind everything before it: the platform hands
  // changes out in order, each once its time has come.
  arrived(InputEvent::pointerAt(at, pointer_));
}

void WebHost::pointerMoved(int x, int y) {
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
  arrived(InputEvent::pointerAt(monotonicNow(), pointer_));
}

void WebHost::leftButton(bool down) {
  pointer_.left = down;
  pointerMoved(pointer_.x, pointer_.y);
}

void WebHost::rightButton(bool down) {
  pointer_.right = down;
  pointerMoved(pointer_.x, pointer_.y);
}

void WebHost::visibilityChanged(bool shown) {
  if (shown == shown_) {
    return;
  }
  shown_ = shown;
  // Out of sight the page stops its tone at once: a frozen page may run nothing more.
  if (!shown) {
    stopTone();
  }
  arrived(InputEvent::visibilityAt(monotonicNow(), shown));
}

void WebHost::arrived(InputEvent event) {
  input_.push_back(std::move(event));
  pathsong_wake();
}

}  // namespace pathsong
