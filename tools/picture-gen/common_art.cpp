// common_art.cpp -- the background, titles, pads and text strips that the screens share.
#include <algorithm>
#include <string>

#include "screens.h"

namespace pathsong::art {

void background(Canvas& canvas) {
  constexpr std::array<std::uint8_t, 4> kSky{night, navy, dusk, navy};
  gradient(canvas, {0, 0, kWidth - 1, kHeight - 1}, kSky);
  // A thin band of the six pad colours along the top: the game's own mark on every screen.
  const int segment = kWidth / static_cast<int>(kPadColours.size());
  for (std::size_t i = 0; i < kPadColours.size(); ++i) {
    const int x = static_cast<int>(i) * segment;
    fill(canvas, {x, 0, x + segment - 1, 3}, kPadColours[i]);
  }
  fill(canvas, {0, 4, kWidth - 1, 4}, black);
}

void title(Canvas& canvas, int y, std::string_view words, int scale, std::uint8_t fill,
           std::uint8_t fillBottom) {
  TextStyle style;
  style.scale = scale;
  style.fill = fill;
  style.fillBottom = fillBottom;
  style.outline = std::max(2, scale - 1);
  style.outlineColour = night;
  style.shadow = scale;
  style.shadowColour = black;
  centredText(canvas, kWidth / 2, y, words, style);
}

void caption(Canvas& canvas, int y, std::string_view words, std::uint8_t colour) {
  TextStyle style;
  style.fill = colour;
  style.fillBottom = colour;
  style.shadow = 1;
  style.shadowColour = black;
  centredText(canvas, kWidth / 2, y, words, style);
}

void padDigit(Canvas& canvas, int cx, int cy, int number) {
  TextStyle digit;
  digit.scale = 3;
  digit.outline = 2;
  digit.outlineColour = night;
  digit.shadow = 2;
  digit.shadowColour = black;
  // Digits stand on rows 2 to 11 of their cell, so that is the part to centre.
  centredText(canvas, cx + 1, cy - 7 * digit.scale, std::to_string(number), digit);
}

void pad(Canvas& canvas, Rect r, int number) {
  const std::uint8_t colour = kPadColours[static_cast<std::size_t>(number - 1)];
  fill(canvas, r, colour);
  bevel(canvas, r, cream, night, 1);
  bevel(canvas, r.inset(1), white, black, 1);
  bevel(canvas, r.inset(2), colour, night, 2);
  padDigit(canvas, (r.x1 + r.x2 + 1) / 2, (r.y1 + r.y2 + 1) / 2, number);
}

void textStrip(Canvas& canvas, int firstRow, int lastRow) {
  const Rect rows{0, cells(firstRow, 1, 1).y1, kWidth - 1, cells(lastRow, 1, 1).y2};
  fill(canvas, rows, black);
  fill(canvas, {0, rows.y1 - 2, kWidth - 1, rows.y1 - 2}, slate);
  fill(canvas, {0, rows.y1 - 1, kWidth - 1, rows.y1 - 1}, night);
  if (rows.y2 + 2 < kHeight) {
    fill(canvas, {0, rows.y2 + 1, kWidth - 1, rows.y2 + 1}, night);
    fill(canvas, {0, rows.y2 + 2, kWidth - 1, rows.y2 + 2}, slate);
  }
}

}  // namespace pathsong::art
