// canvas.h -- the generator's drawing surface and its few primitives.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "palette.h"

namespace pathsong::art {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// A rectangle with both corners included, as the game names its screen rectangles.
struct Rect {
  int x1;
  int y1;
  int x2;
  int y2;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  Rect inset(int by) const { return {x1 + by, y1 + by, x2 - by, y2 - by}; }
};

// The rectangle of text cells from (row, column) for `columns` cells, rows and columns
// counted from 1 as the text grid counts them.
Rect cells(int row, int column, int columns);

// A 640x480 picture of colour indices. Pixels start unset so that a picture that leaves
// any pixel undrawn can be caught before it is written.
class Canvas {
 public:
  Canvas();
  void set(int x, int y, std::uint8_t colour);
  std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  // True once every pixel has been drawn.
  bool complete() const;
  std::span<const std::uint8_t> pixels() const { return pixels_; }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }
  std::vector<std::uint8_t> pixels_;
};

enum class Direction { vertical, horizontal };

// The Bayer threshold of (x, y) in [0, 1): the ordered dither every gradient uses.
double ditherThreshold(int x, int y);

void fill(Canvas& canvas, Rect r, std::uint8_t colour);
// Blends through `colours` from the first edge to the last with an ordered dither.
void gradient(Canvas& canvas, Rect r, std::span<const std::uint8_t> colours,
              Direction direction = Direction::vertical);
// A light top-left edge and a dark bottom-right edge, `width` pixels deep inside `r`.
void bevel(Canvas& canvas, Rect r, std::uint8_t light, std::uint8_t dark, int width);
// A filled face inside a bevel.
void panel(Canvas& canvas, Rect r, std::uint8_t face, std::uint8_t light, std::uint8_t dark,
           int width = 2);
// A panel sunk into the surface: dark above and left, light below and right.
void well(Canvas& canvas, Rect r, std::uint8_t face, int width = 2);

// Paints `colour` where `inside(u, v)` holds, with (u, v) running over [-1, 1] across `r`
// (sampled at pixel centres).
void shape(Canvas& canvas, Rect r, std::uint8_t colour,
           const std::function<bool(double, double)>& inside);

// How a text is drawn: glyph pixels in `fill` (blended to `fillBottom` towards the glyphs'
// foot when it differs), an outline of `outline` pixels all round, and a drop shadow.
struct TextStyle {
  int scale = 1;
  std::uint8_t fill = white;
  std::uint8_t fillBottom = white;
  int outline = 0;
  std::uint8_t outlineColour = black;
  int shadow = 0;
  std::uint8_t shadowColour = black;
};

// Width in pixels of `text` drawn at `scale`, outline not counted.
int textWidth(std::string_view text, int scale);
// Draws `text` with its first glyph cell's top-left at (x, y); only glyph, outline and
// shadow pixels are touched.
void text(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style);
// The same, centred on the column x = cx.
void centredText(Canvas& canvas, int cx, int y, std::string_view text, const TextStyle& style);
// Text on the text grid: white glyphs on black cells, exactly as the game prints.
void gridText(Canvas& canvas, int row, int column, std::string_view text);

// One character of a sprite's rows and the colour it stands for.
struct Ink {
  char symbol;
  std::uint8_t colour;
};

// A sprite drawn from rows of characters, each looked up in `key`; characters that are not
// in the key are left transparent.
void sprite(Canvas& canvas, int x, int y, std::span<const std::string_view> rows,
            std::span<const Ink> key);

}  // namespace pathsong::art
