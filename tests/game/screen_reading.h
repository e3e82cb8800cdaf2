// screen_reading.h -- what a test player can read off a presented frame.
#pragma once

#include <optional>
#include <string>

#include "machine/host.h"
#include "machine/rect.h"

namespace pathsong::testing {

// The text printed in `length` cells of `row` from `column` (both from 1); a cell that
// holds no glyph of the font in colour 15 on 0 reads as '?'.
std::string textAt(const Pixels& frame, int row, int column, int length);

// The whole number printed from `column` of `row`, as the game prints numbers (a sign
// character, the digits, a blank), or nothing when the cells hold no such number.
std::optional<int> numberAt(const Pixels& frame, int row, int column);

// True when `area` of `frame` shows exactly `area` of `reference`, moved to (x, y).
bool sameArea(const Pixels& frame, int x, int y, const Pixels& reference, const Rect& area);

// True when two frames agree in `area`.
bool areasEqual(const Pixels& a, const Pixels& b, const Rect& area);

// A directory holding a fresh copy of the delivered pictures, removed again at the end.
class AssetsCopy {
 public:
  AssetsCopy();
  ~AssetsCopy();
  AssetsCopy(const AssetsCopy&) = delete;
  AssetsCopy& operator=(const AssetsCopy&) = delete;
  // False when no delivered pictures were found to copy.
  bool complete() const { return complete_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
  bool complete_ = false;
};

}  // namespace pathsong::testing
