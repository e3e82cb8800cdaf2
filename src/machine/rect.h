// rect.h -- a screen rectangle with both corners included, as the game names its rectangles.
#pragma once

namespace pathsong {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int width() const { return right - left + 1; }
  constexpr int height() const { return bottom - top + 1; }
  constexpr int pixelCount() const { return width() * height(); }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pathsong
