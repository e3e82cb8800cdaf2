// platform.cpp -- the run's platform: check points and presentation.
#include "machine/platform.h"

#include <memory>

namespace pathsong {

Platform::Platform(Host& host) : host_(host), screen_(*this), clock_(host) {}

void Platform::checkPoint() {
  if (host_.quitRequested()) {
    quit();
  }
  const Nanos time = clock_.flowTime();
  applyInput(time);
  // What the handler did (a time-out, say) is for the next poll to see, at its deadline.
  clockRan_ = clockEvent_.run(time) || clockRan_;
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

bool Platform::screenChanged() {
  if (!graphicsBegun_ || !screen_.changed()) {
    return false;
  }
  // The pointer is erased and drawn again at every pass of a loop: a screen written over
  // with what it showed has not changed, and nothing goes out for it.
  if (shown_ && shown_->pixels == screen_.pixels() && shown_->palette == screen_.palette()) {
    screen_.takeChanged();
    return false;
  }
  return true;
}

void Platform::presentIfChanged(Presentation when) {
  beginGraphicsIfSet();
  if (!screenChanged()) {
    return;
  }
  if (when == Presentation::whenDue && !clock_.presentDue()) {
    return;
  }
  screen_.takeChanged();
  if (!shown_) {
    shown_ = std::make_unique<Frame>();
  }
  shown_->pixels = screen_.pixels();
  shown_->palette = screen_.palette();
  host_.present(shown_->pixels, shown_->palette);
  clock_.presented();
}

void Platform::sleepUntil(Nanos deadline) {
  presentIfChanged(Presentation::now);
  host_.waitUntil(clock_.onHost(deadline));
  clock_.woke(deadline);
}

}  // namespace pathsong
