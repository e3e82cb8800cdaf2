// app_icon.cpp -- cutting the icon out of a frame and writing it at its sizes and forms.
#include "app_icon.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "png_writer/png_writer.h"

namespace pathsong::screenshots {
namespace {

// The star offered second on the icon choice is 67x66 pixels, drawn at the pad's corner.
// Its middle 64x64 pixels make the icon: whole pixels, nothing invented.
constexpr int kCutOffsetX = 2;  // (67 - 64 + 1) / 2
constexpr int kCutOffsetY = 1;  // (66 - 64) / 2
constexpr int kPixelCount = kIconSize * kIconSize;
constexpr int kColours = 16;

// The remainder keeps an index of 16 or more inside the sixteen colours: 17 reads colour 1. The
// SVG and the header text reduce indices the same way, so every form agrees on a pixel's colour.
std::array<std::uint8_t, 3> rgbOf(std::uint8_t index, const Palette& palette) {
  const ColourRegister& c = palette[index % kColours];
  return {png_writer::widenComponent(c.red), png_writer::widenComponent(c.green),
          png_writer::widenComponent(c.blue)};
}

// Gives six lowercase digits without a prefix, since the SVG puts "#" before them and the C++
// header "0x". Six digits and the closing zero fit in the eight characters.
std::string hexColour(const std::array<std::uint8_t, 3>& rgb) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text.data();
}

}  // namespace

// Nothing checks bounds here: the 64x64 cut, starting 2 right of and 1 below the given corner,
// must lie wholly inside the frame.
std::vector<std::uint8_t> appIconIndices(const Pixels& frame, int padLeft, int padTop) {
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(kPixelCount));
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const int sourceX = padLeft + kCutOffsetX + x;
      const int sourceY = padTop + kCutOffsetY + y;
      indices.push_back(frame[static_cast<std::size_t>(sourceY * kScreenWidth + sourceX)]);
    }
  }
  return indices;
}

std::vector<std::uint8_t> enlarged(std::span<const std::uint8_t> indices, int factor) {
  const int size = kIconSize * factor;
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Dividing before multiplying is what repeats the pixels: with factor 2, rows 0 and 1 both
      // give y / factor = 0 and so read row 0 of the icon.
      out.push_back(indices[static_cast<std::size_t>(y / factor * kIconSize + x / factor)]);
    }
  }
  return out;
}

std::vector<std::uint8_t> framed(std::span<const std::uint8_t> indices, int factor, int size,
                                 std::uint8_t background) {
  const std::vector<std::uint8_t> icon = enlarged(indices, factor);
  const int iconSize = kIconSize * factor;
  // The enlarged icon must not be larger than `size`, or the margin turns negative and the rows
  // are copied outside `out`. For size 512 and factor 5 the icon is 320 wide and the margin 96.
  const int margin = (size - iconSize) / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size), background);
  for (int y = 0; y < iconSize; ++y) {
    std::copy_n(icon.begin() + y * iconSize, iconSize, out.begin() + (y + margin) * size + margin);
  }
  return out;
}

std::vector<std::uint8_t> shrunkRgb(std::span<const std::uint8_t> indices, const Palette& palette,
                                    int size) {
  // Each new pixel covers kIconSize / size old ones across and down; an old pixel counts
  // with the share of it that lies under the new one.
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(size * size * 3));
  // For size 48 the step is 1.333, so new column 1 covers old columns from 1.333 to 2.667: two
  // thirds of column 1 and two thirds of column 2.
  const double step = static_cast<double>(kIconSize) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<double, 3> sum{};
      double weight = 0;
      // Starts at the old row holding the new pixel's upper edge. The test against kIconSize keeps
      // a rounded-up lower edge of the last row from reading past the icon.
      for (int sy = static_cast<int>(y * step); sy < kIconSize && sy < (y + 1) * step; ++sy) {
        // The height of the overlap: the nearer of the two lower edges minus the farther of the
        // two upper ones.
        const double h = std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step);
        for (int sx = static_cast<int>(x * step); sx < kIconSize && sx < (x + 1) * step; ++sx) {
          const double w =
              std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step);
          const auto rgb = rgbOf(indices[static_cast<std::size_t>(sy * kIconSize + sx)], palette);
          for (std::size_t c = 0; c < 3; ++c) {
            sum[c] += rgb[c] * w * h;
          }
          // Summing the real shares and dividing by them keeps a plain area's colour unchanged,
          // whatever rounding the edges suffer.
          weight += w * h;
        }
      }
      for (std::size_t c = 0; c < 3; ++c) {
        // Adding 0.5 makes the cast round to nearest instead of down.
        out.push_back(static_cast<std::uint8_t>(sum[c] / weight + 0.5));
      }
    }
  }
  return out;
}

std::string svgOf(std::span<const std::uint8_t> indices, const Palette& palette) {
  // One path per colour, made of a rectangle for each run of that colour in a row.
  std::array<std::string, kColours> paths{};
  for (int y = 0; y < kIconSize; ++y) {
    int x = 0;
    while (x < kIconSize) {
      const std::uint8_t index = indices[static_cast<std::size_t>(y * kIconSize + x)];
      int run = 1;
      while (x + run < kIconSize &&
             indices[static_cast<std::size_t>(y * kIconSize + x + run)] == index) {
        ++run;
      }
      std::string& path = paths[index % kColours];
      // A run of 4 from x 3 in row 5 becomes "M3 5h4v1h-4z": right 4, down 1, back 4, close.
      path.append("M").append(std::to_string(x)).append(" ").append(std::to_string(y));
      path.append("h").append(std::to_string(run)).append("v1h-").append(std::to_string(run));
      path.append("z");
      x += run;
    }
  }
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
      "viewBox=\"0 0 64 64\" shape-rendering=\"crispEdges\">\n";
  for (int i = 0; i < kColours; ++i) {
    // A colour the icon doesn't use gets no path element.
    if (!paths[static_cast<std::size_t>(i)].empty()) {
      svg += "<path fill=\"#" + hexColour(rgbOf(static_cast<std::uint8_t>(i), palette)) +
             "\" d=\"" + paths[static_cast<std::size_t>(i)] + "\"/>\n";
    }
  }
  svg += "</svg>\n";
  return svg;
}

// The text spells out 64 and 16 itself, so it must change along with kIconSize and kColours.
std::string windowIconHeader(std::span<const std::uint8_t> indices, const Palette& palette) {
  std::string text =
      "// window_icon_pixels.h -- the window's icon: the application icon's colour indices, one\n"
      "// hexadecimal digit a pixel, and its sixteen colours. Made by pathsong-screenshots.\n"
      "#pragma once\n\n"
      "#include <array>\n#include <cstdint>\n#include <string_view>\n\n"
      "namespace pathsong {\n\n"
      "inline constexpr int kWindowIconSize = 64;\n\n"
      "// clang-format off\n"
      "inline constexpr std::array<std::uint32_t, 16> kWindowIconColours{\n";
  for (int i = 0; i < kColours; ++i) {
    // Colours go out in index order, so a row's digit "a" means entry 10 of this array.
    text += "    0x" + hexColour(rgbOf(static_cast<std::uint8_t>(i), palette)) + ",\n";
  }
  text += "};\n\ninline constexpr std::array<std::string_view, kWindowIconSize> kWindowIconRows{\n";
  constexpr std::string_view kDigits = "0123456789abcdef";
  for (int y = 0; y < kIconSize; ++y) {
    text += "    \"";
    for (int x = 0; x < kIconSize; ++x) {
      text += kDigits[indices[static_cast<std::size_t>(y * kIconSize + x)] % kColours];
    }
    text += "\",\n";
  }
  text += "};\n// clang-format on\n\n}  // namespace pathsong\n";
  return text;
}

}  // namespace pathsong::screenshots
