// platform.cpp -- the run's platform: check points, poll pacing and presentation.
#include "platform/platform.h"

#include <limits>

namespace pathsong {

namespace {

// Long before any clock reading, so the first changed screen is presented at once.
constexpr Nanos kNeverPresented = std::numeric_limits<Nanos>::min() / 2;

}  // namespace

Platform::Platform(Host& host) : host_(host), screen_(*this), lastPresent_(kNeverPresented) {}

void Platform::checkPoint() {
  host_.pumpEvents();
  if (host_.quitRequested()) {
    quit();
  }
  gatherKeys();
  clockEvent_.run(host_.monotonicNow());
  presentIfChanged(Presentation::whenDue);
}

void Platform::paceToNextPoll() {
  const Nanos now = host_.monotonicNow();
  if (now < nextPoll_) {
    sleepUntil(nextPoll_);
    nextPoll_ += pollInterval;
  } else if (now - nextPoll_ < pollInterval) {
    // A little late: keep to the grid of deadlines so polls do not drift.
    nextPoll_ += pollInterval;
  } else {
    // After a long gap the polls start afresh instead of catching up in a burst.
    nextPoll_ = now + pollInterval;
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
  if (deadline - host_.monotonicNow() > kFrameInterval) {
    presentIfChanged(Presentation::now);
  }
  host_.waitUntil(deadline);
}

}  // namespace pathsong
