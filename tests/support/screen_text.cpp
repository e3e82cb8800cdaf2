// screen_text.cpp -- reading the text grid back from pixels.
#include "support/screen_text.h"

#include "machine/font.h"
#include "machine/key_strings.h"
#include "machine/screen.h"

namespace pathsong::testing {

namespace {

// Reads text cells back out of a frame by comparing pixels with the font. cellCharacter tries the
// printable glyphs one after another through cellShows, and rowText strings its answers together;
// cellFilledWith tests for a single colour without the font. Rows and columns count from 1, and
// one differing pixel is enough to reject a cell.
bool cellShows(const Pixels& pixels, int row, int column, const Glyph& shape) {
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      // The leftmost pixel is the highest bit of the glyph row, so x = 0 tests bit kCellWidth - 1.
      const bool set = ((shape[y] >> (kCellWidth - 1 - x)) & 1) != 0;
      const std::uint8_t expected = set ? kTextColour : kTextBackground;
      if (pixels[(top + y) * kScreenWidth + left + x] != expected) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<char> cellCharacter(const Pixels& pixels, int row, int column) {
  // The lowest matching code wins if two glyphs look alike.
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    if (cellShows(pixels, row, column, glyph(static_cast<unsigned char>(c)))) {
      return static_cast<char>(c);
    }
  }
  return std::nullopt;
}

std::string rowText(const Pixels& pixels, int row) {
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column) {
    text += cellCharacter(pixels, row, column).value_or('?');
  }
  // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool cellFilledWith(const Pixels& pixels, int row, int column, std::uint8_t colour) {
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (pixels[(top + y) * kScreenWidth + left + x] != colour) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace pathsong::testing
