// pointer.cpp -- the software mouse pointer: captured, started, moved and erased.
//
// The pointer is an opaque 18 x 19 picture. Moving it puts back the 21 x 21 area it
// covered, saves the area at the new place and draws the picture there.
#include "input/pointer.h"

#include <algorithm>

#include "input/mouse.h"
#include "run/run.h"

namespace pathsong {

namespace {

// Where the icon choice picture holds the pointer's picture.
constexpr int kImageLeft = 161;
constexpr int kImageTop = 37;
constexpr int kImageRight = 178;
constexpr int kImageBottom = 55;

// The saved area reaches this far right of and below the pointer's corner.
constexpr int kBackgroundReach = 20;

// The pointer is held to x <= 616 and y <= 459 so that its saved area, which ends 20 pixels
// further on, stays on the screen.
constexpr int kPointerMaxX = 616;
constexpr int kPointerMaxY = 459;

int heldX(int x) {
  return std::min(x, kPointerMaxX);
}
int heldY(int y) {
  return std::min(y, kPointerMaxY);
}

void saveBackground(Run& run, int x, int y) {
  run.platform.screen().captureBlock(x, y, x + kBackgroundReach, y + kBackgroundReach,
                                     run.pointer.background.words);
}

void restoreBackground(Run& run, int x, int y) {
  run.platform.screen().drawBlock(x, y, run.pointer.background.words);
}

}  // namespace

void capturePointerImage(Run& run) {
  run.platform.screen().captureBlock(kImageLeft, kImageTop, kImageRight, kImageBottom,
                                     run.pointer.image.words);
}

void startPointer(Run& run) {
  pollMouse(run);
  // The area is saved at the held position, the one erasePointer restores at, so that a
  // loop starting with the mouse at the screen's edge never saves or draws past it.
  run.pointer.prevX = heldX(run.mouse.x);
  run.pointer.prevY = heldY(run.mouse.y);
  saveBackground(run, run.pointer.prevX, run.pointer.prevY);
}

void redrawPointer(Run& run) {
  MouseState& mouse = run.mouse;
  PointerSprite& pointer = run.pointer;
  pollMouse(run);
  if (pointer.pointerDrawn == 0) {
    pointer.pointerDrawn = 1;
  } else if (mouse.x == pointer.prevX && mouse.y == pointer.prevY) {
    return;
  }
  // The limits change MouseState itself, so the click tests of this pass use them.
  mouse.y = heldY(mouse.y);
  mouse.x = heldX(mouse.x);
  if (pointer.prevX > kPointerMaxX) {
    pointer.prevX = mouse.x;
  }
  if (pointer.prevY > kPointerMaxY) {
    pointer.prevY = mouse.y;
  }
  restoreBackground(run, pointer.prevX, pointer.prevY);
  saveBackground(run, mouse.x, mouse.y);
  run.platform.screen().drawBlock(mouse.x, mouse.y, pointer.image.words);
  pointer.prevX = mouse.x;
  pointer.prevY = mouse.y;
}

void erasePointer(Run& run) {
  // Held like the position startPointer saved at, so the area restored is the area saved.
  restoreBackground(run, heldX(run.mouse.x), heldY(run.mouse.y));
}

}  // namespace pathsong
