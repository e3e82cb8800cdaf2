// platform.cpp -- the run's platform: check points and presentation.
#include "platform/platform.h"

namespace pathsong {

Platform::Platform(Host& host) : host_(host), screen_(*this), clock_(host) {}

void Platform::checkPoint() {
  if (host_.quitRequested()) {
    quit();
  }
  const Nanos time = clock_.flowTime();
  applyInput(time);
  clockEvent_.run(time);
  // The screen goes out when the program is about to sleep; only a stretch of work longer
  // than a frame (a picture being drawn) shows its progress between sleeps.
  beginGraphicsIfSet();
  if (clock_.busySinceWake()) {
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
  if (when == Presentation::whenDue && !clock_.presentDue()) {
    return;
  }
  screen_.takeChanged();
  host_.present(screen_.pixels(), screen_.palette());
  clock_.presented();
}

void Platform::sleepUntil(Nanos deadline) {
  presentIfChanged(Presentation::now);
  host_.waitUntil(clock_.onHost(deadline));
  clock_.woke(deadline);
}

}  // namespace pathsong
