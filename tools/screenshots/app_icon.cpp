// app_icon.cpp -- cutting the icon out of a frame and doubling every pixel.
#include "app_icon.h"

namespace pathsong::screenshots {
namespace {

// The star offered second on the icon choice is 67x66 pixels, drawn at the pad's corner.
// Its middle 64x64 pixels, doubled, make the icon: whole pixels, no blur, nothing invented.
constexpr int kCutSize = 64;
constexpr int kScale = kIconSize / kCutSize;
static_assert(kCutSize * kScale == kIconSize, "the icon is a whole multiple of the cut");
constexpr int kCutOffsetX = 2;  // (67 - 64 + 1) / 2
constexpr int kCutOffsetY = 1;  // (66 - 64) / 2

}  // namespace

std::vector<std::uint8_t> appIconIndices(const Pixels& frame, int padLeft, int padTop) {
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(kIconSize * kIconSize));
  for (int y = 0; y < kIconSize; ++y) {
    const int sourceY = padTop + kCutOffsetY + y / kScale;
    for (int x = 0; x < kIconSize; ++x) {
      const int sourceX = padLeft + kCutOffsetX + x / kScale;
      indices.push_back(frame[static_cast<std::size_t>(sourceY * kScreenWidth + sourceX)]);
    }
  }
  return indices;
}

}  // namespace pathsong::screenshots
