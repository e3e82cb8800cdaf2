// field.cpp -- finding the flash icons and the pointer on a frame, and the click points.
#include "screen_watch/field.h"

#include <cstddef>

namespace pathsong::screen_watch {
namespace {

// The icon choice shows its nine icons in three rows of three.
constexpr int kIconsPerRow = 3;
constexpr std::array<int, kIconsPerRow> kIconClickX{170, 296, 442};
constexpr std::array<int, kIconsPerRow> kIconClickY{132, 237, 347};
constexpr int kLevelClickX = 305;
constexpr std::array<int, 3> kLevelClickY{215, 246, 273};

std::size_t indexFrom1(int number) {
  return static_cast<std::size_t>(number - 1);
}

}  // namespace

Point iconClick(int icon) {
  return {kIconClickX[indexFrom1(icon) % kIconsPerRow],
          kIconClickY[indexFrom1(icon) / kIconsPerRow]};
}

Point levelClick(int level) {
  return {kLevelClickX, kLevelClickY[indexFrom1(level)]};
}

bool iconShownAt(const References& references, const Pixels& frame, Point at, int icon) {
  return references.shows(frame, at.x, at.y, View::iconChoice, kFlashIconAreas[indexFrom1(icon)]);
}

bool padLit(const References& references, const Pixels& frame, int pad, int icon) {
  return iconShownAt(references, frame, kPadCorners[indexFrom1(pad)], icon);
}

bool pointerAt(const References& references, const Pixels& frame, Point at) {
  return references.shows(frame, at.x, at.y, View::iconChoice, kPointerArea);
}

}  // namespace pathsong::screen_watch
