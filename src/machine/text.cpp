// text.cpp -- the text grid: cursor, strings, numbers, line ends and scrolling.
#include <algorithm>
#include <string>

#include "machine/font.h"
#include "machine/screen.h"

namespace pathsong {

namespace {

constexpr std::string_view kPlace = "moveCursor";
constexpr int kGlyphTopBit = 7;

// A row past the last column: the row is full and the next character wraps.
constexpr int kRowFull = kTextColumns + 1;

}  // namespace

void Screen::moveCursor(int row, int column) {
  // fatalError does not return, so the cursor never takes a bad position. Column 81, which
  // cursorColumn can report, is refused here.
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    fatal_.fatalError(kIllegalFunctionCall, kPlace);
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Screen::printString(std::string_view text, LineEnd lineEnd) {
  // At column 75, 6 cells are left, so a 10-character string moves whole to the next row. From
  // column 1 it starts in place, however long.
  const auto spaceLeft = static_cast<std::size_t>(kRowFull - cursorColumn_);
  if (text.size() > spaceLeft && cursorColumn_ != 1) {
    this->lineEnd();
  }
  for (const char c : text) {
    // Wrapping waits for another character, so 80 characters from column 1 plus a line end move
    // down one row, not two.
    if (cursorColumn_ == kRowFull) {
      this->lineEnd();
    }
    drawCharacter(c);
    ++cursorColumn_;
  }
  if (lineEnd == LineEnd::yes) {
    this->lineEnd();
  }
}

void Screen::printNumber(long value, LineEnd lineEnd) {
  // The magnitude goes through unsigned arithmetic so the most negative value prints too.
  const unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // The sign takes a column even when positive: 7 prints as " 7 " and -7 as "-7 ".
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(magnitude);
  text += ' ';
  printString(text, lineEnd);
}

void Screen::lineEnd() {
  cursorColumn_ = 1;
  if (cursorRow_ < kTextRows) {
    ++cursorRow_;
  } else {
    scrollUp();
  }
}

void Screen::scrollUp() {
  constexpr int kRowPixels = kCellHeight * kScreenWidth;
  // The ranges overlap, but a forward copy to a lower address reads each pixel before overwriting
  // it.
  std::copy(pixels_.begin() + kRowPixels, pixels_.end(), pixels_.begin());
  std::fill(pixels_.end() - kRowPixels, pixels_.end(), kTextBackground);
  changed_ = true;
}

void Screen::drawCharacter(char c) {
  // A plain char may be signed; without the cast, codes from 128 up could turn negative.
  const Glyph& shape = glyph(static_cast<unsigned char>(c));
  const int left = (cursorColumn_ - 1) * kCellWidth;
  const int top = (cursorRow_ - 1) * kCellHeight;
  for (int row = 0; row < kCellHeight; ++row) {
    // Needs a column of at most 80, where left is 632; at 81 the glyph would spill into the next
    // pixel line.
    std::uint8_t* line = &pixels_[(top + row) * kScreenWidth + left];
    for (int bit = 0; bit < kCellWidth; ++bit) {
      const bool set = ((shape[row] >> (kGlyphTopBit - bit)) & 1) != 0;
      line[bit] = set ? kTextColour : kTextBackground;
    }
  }
  changed_ = true;
}

}  // namespace pathsong
