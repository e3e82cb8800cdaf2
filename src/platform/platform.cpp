// platform.cpp -- the run's platform: check points and presentation.
#include "platform/platform.h"

#include <limits>

namespace pathsong {

namespace {

// Long before any clock reading, so the first changed screen is presented at once.
constexpr Nanos kNeverPresented = std::numeric_limits<Nanos>::min() / 2;

}  // namespace

Platform::Platform(Host& host) : host_(host), screen_(*this), lastPresent_(kNeverPresented) {}

void Platform::checkPoint() {
  if (host_.quitRequested()) {
    quit();
  }
  const Nanos time = flowTime();
  applyInput(time);
  clockEvent_.run(time);
  // The screen goes out when the program is about to sleep; only a stretch of work longer
  // than a frame (a picture being drawn) shows its progress between sleeps.
  beginGraphicsIfSet();
  if (host_.monotonicNow() - lastWake_ > kFrameInterval) {
    presentIfChanged(Presentation::whenDue);
  }
}

void Platform::beginGraphicsIfSet() {
  if (screen_.graphicsModeSet() && !graphicsBegun_) {
    host_.beginGraphics();
    graphicsBegun_ = true;
  }
}

void Platform::presentIfChanged(Presentation when) {
  beginGraphicsIfSet();
  if (!graphicsBegun_ || !screen_.changed()) {
    return;
  }
  const Nanos now = host_.monotonicNow();
  if (when == Presentation::whenDue && now - lastPresent_ < kFrameInterval) {
    return;
  }
  screen_.takeChanged();
  host_.present(screen_.pixels(), screen_.palette());
  lastPresent_ = now;
}

void Platform::sleepUntil(Nanos deadline) {
  presentIfChanged(Presentation::now);
  host_.waitUntil(deadline);
  lastWake_ = host_.monotonicNow();
}

}  // namespace pathsong
