// canvas.cpp -- the drawing surface, gradients, bevels, shapes, scaled text and sprites.
#include "canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "machine/font.h"

namespace pathsong::art {
namespace {

// Draws pictures as colour indices, with each primitive ending in Canvas::set, which clips to the
// canvas. Later drawing overwrites earlier drawing, so callers work from back to front. Blends
// pick one of two neighbouring colours per pixel by comparing with ditherThreshold, so no new
// colours arise. Text goes through a Mask of its glyph pixels, which can be grown into an outline
// and painted several times. Pixels start as kUnset, which lets complete() find any that were
// never drawn.
constexpr std::uint8_t kUnset = 0xFF;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The classic 4x4 Bayer matrix: neighbouring thresholds lie far apart, so a blend of two
// colours reads as an even texture rather than as stripes.
constexpr std::array<std::array<int, 4>, 4> kBayer{{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

bool onCanvas(int x, int y) {
  return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}

// The colour at fraction t (0 to 1) of a dithered blend through `colours` at pixel (x, y).
std::uint8_t blend(std::span<const std::uint8_t> colours, double t, int x, int y) {
  // A single colour has no neighbour to blend with, and size() - 2 below would wrap around. The
  // span must hold at least one colour.
  if (colours.size() == 1) {
    return colours[0];
  }
  const double position = std::clamp(t, 0.0, 1.0) * static_cast<double>(colours.size() - 1);
  // The cap keeps lower + 1 inside the span at the far end. With four colours, t = 0.5 gives
  // position 1.5, so lower is 1 and the fraction 0.5; t = 1 gives position 3, so lower is held at
  // 2 and the fraction is 1, which beats every threshold and picks the last colour.
  const auto lower = std::min(static_cast<std::size_t>(position), colours.size() - 2);
  const double fraction = position - static_cast<double>(lower);
  return fraction > ditherThreshold(x, y) ? colours[lower + 1] : colours[lower];
}

// The glyph pixels of `text` at `scale`, as a mask with a margin of `margin` pixels.
struct Mask {
  // Both sizes include the margin on either side, and `bits` holds the rows one after another.
  int width;
  int height;
  int margin;
  std::vector<bool> bits;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x];
  }
};

// Each font pixel becomes a block of scale by scale mask pixels. The margin stays clear, as room
// for grown() to spread into.
Mask textMask(std::string_view text, int scale, int margin) {
  Mask mask{textWidth(text, scale) + 2 * margin, kCellHeight * scale + 2 * margin, margin, {}};
  mask.bits.assign(static_cast<std::size_t>(mask.width * mask.height), false);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = glyph(static_cast<unsigned char>(text[i]));
    for (int y = 0; y < kCellHeight * scale; ++y) {
      for (int x = 0; x < kCellWidth * scale; ++x) {
        // Dividing by the scale finds the font pixel: at scale 3, x = 5 falls in glyph column 1,
        // which is bit 6.
        if ((g[y / scale] >> (7 - x / scale) & 1) != 0) {
          const int mx = margin + static_cast<int>(i) * kCellWidth * scale + x;
          mask.bits[(margin + y) * mask.width + mx] = true;
        }
      }
    }
  }
  return mask;
}

// The mask grown by `by` pixels in every direction (a round brush).
Mask grown(const Mask& mask, int by) {
  // Neighbours are read from `mask` while results go to the copy, so freshly set pixels do not
  // spread further.
  Mask out = mask;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      for (int dy = -by; dy <= by && !out.bits[y * mask.width + x]; ++dy) {
        for (int dx = -by; dx <= by; ++dx) {
          // The extra `by` rounds the brush out. For by = 2 the limit is 6, so an offset of (2, 1)
          // with 5 counts and (2, 2) with 8 does not.
          if (dx * dx + dy * dy <= by * by + by && mask.at(x + dx, y + dy)) {
            out.bits[y * mask.width + x] = true;
            break;
          }
        }
      }
    }
  }
  return out;
}

// (x, y) is where the text itself starts, so the margin is taken off to place the mask. `colourAt`
// receives the canvas column but a row counted from the text's top, which is negative in the upper
// margin.
void paintMask(Canvas& canvas, int x, int y, const Mask& mask,
               const std::function<std::uint8_t(int, int)>& colourAt) {
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      const int px = x - mask.margin + mx;
      const int py = y - mask.margin + my;
      if (mask.at(mx, my) && onCanvas(px, py)) {
        canvas.set(px, py, colourAt(px, my - mask.margin));
      }
    }
  }
}

}  // namespace

// For example, cells(9, 22, 20) covers x 168 to 327 and y 128 to 143, both ends included.
Rect cells(int row, int column, int columns) {
  return {kCellWidth * (column - 1), kCellHeight * (row - 1),
          kCellWidth * (column - 1 + columns) - 1, kCellHeight * row - 1};
}

Canvas::Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight), kUnset) {}

void Canvas::set(int x, int y, std::uint8_t colour) {
  // Points off the canvas are dropped silently, so shapes may overhang its edges. at() has no such
  // check and needs a point on the canvas.
  if (onCanvas(x, y)) {
    pixels_[index(x, y)] = colour;
  }
}

bool Canvas::complete() const {
  // kUnset lies outside the 16 palette indices; drawing with 0xFF would count as not drawn.
  return std::none_of(pixels_.begin(), pixels_.end(), [](std::uint8_t p) { return p == kUnset; });
}

double ditherThreshold(int x, int y) {
  // The pattern repeats every 4 pixels both ways. The added 0.5 keeps thresholds between 0.03125
  // and 0.96875, so a fraction of 0 always keeps the lower colour and 1 always takes the upper
  // one.
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

void fill(Canvas& canvas, Rect r, std::uint8_t colour) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      canvas.set(x, y, colour);
    }
  }
}

void gradient(Canvas& canvas, Rect r, std::span<const std::uint8_t> colours, Direction direction) {
  // One less than the length makes the last line land on t = 1 exactly. The minimum of 1 avoids
  // dividing by zero when the rectangle is one pixel deep.
  const int span = std::max(1, (direction == Direction::vertical ? r.height() : r.width()) - 1);
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      const int along = direction == Direction::vertical ? y - r.y1 : x - r.x1;
      canvas.set(x, y, blend(colours, static_cast<double>(along) / span, x, y));
    }
  }
}

void bevel(Canvas& canvas, Rect r, std::uint8_t light, std::uint8_t dark, int width) {
  for (int i = 0; i < width; ++i) {
    // Each pass draws a ring one pixel further in.
    const Rect edge = r.inset(i);
    fill(canvas, {edge.x1, edge.y1, edge.x2 - 1, edge.y1}, light);
    fill(canvas, {edge.x1, edge.y1, edge.x1, edge.y2 - 1}, light);
    fill(canvas, {edge.x1 + 1, edge.y2, edge.x2, edge.y2}, dark);
    fill(canvas, {edge.x2, edge.y1 + 1, edge.x2, edge.y2}, dark);
    // The two corners where the edges meet take the colour of neither side's full run.
    canvas.set(edge.x2, edge.y1, dark);
    canvas.set(edge.x1, edge.y2, light);
  }
}

void panel(Canvas& canvas, Rect r, std::uint8_t face, std::uint8_t light, std::uint8_t dark,
           int width) {
  // The face covers all of `r`, so it has to go down before the bevel.
  fill(canvas, r, face);
  bevel(canvas, r, light, dark, width);
}

void well(Canvas& canvas, Rect r, std::uint8_t face, int width) {
  // Swapping the roles, with black as the light edge and slate as the dark one, makes the panel
  // look sunken.
  panel(canvas, r, face, black, slate, width);
}

void shape(Canvas& canvas, Rect r, std::uint8_t colour,
           const std::function<bool(double, double)>& inside) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      // The half pixel samples centres and keeps the shape symmetrical: a width of 4 gives u =
      // -0.75, -0.25, 0.25 and 0.75.
      const double u = 2.0 * (x - r.x1 + 0.5) / r.width() - 1.0;
      const double v = 2.0 * (y - r.y1 + 0.5) / r.height() - 1.0;
      if (inside(u, v)) {
        canvas.set(x, y, colour);
      }
    }
  }
}

int textWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * kCellWidth * scale;
}

void text(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style) {
  // grown() cannot reach beyond its mask, so the margin must be at least as wide as the outline.
  const int margin = style.outline + style.shadow;
  const Mask glyphs = textMask(text, style.scale, margin);
  const Mask outlined = style.outline > 0 ? grown(glyphs, style.outline) : glyphs;
  const auto solid = [](std::uint8_t c) { return [c](int, int) { return c; }; };
  // Shadow, outline and glyphs are painted in that order, each covering the one before. The shadow
  // uses the grown mask, so it matches the outlined shape.
  if (style.shadow > 0) {
    paintMask(canvas, x + style.shadow, y + style.shadow, outlined, solid(style.shadowColour));
  }
  if (style.outline > 0) {
    paintMask(canvas, x, y, outlined, solid(style.outlineColour));
  }
  // The fill blends over the rows the capitals stand on, so every line of a title matches.
  // Below the foot a descender blends back again, so it never ends in a solid bar of the
  // foot's colour.
  const std::array<std::uint8_t, 2> shades{style.fill, style.fillBottom};
  const int top = 2 * style.scale;
  const int foot = 12 * style.scale;
  paintMask(canvas, x, y, glyphs, [&](int px, int row) {
    // At scale 1 the foot is row 12, where t is 1; row 14 mirrors to 10 and gives t = 0.8. Rows
    // above `top` give a negative t, which blend() clamps to 0.
    const int down = row <= foot ? row : 2 * foot - row;
    const double t = static_cast<double>(down - top) / (foot - top);
    return blend(shades, t, px, y + row);
  });
}

void centredText(Canvas& canvas, int cx, int y, std::string_view text, const TextStyle& style) {
  // The qualifier is needed because the parameter `text` hides the function of that name.
  art::text(canvas, cx - textWidth(text, style.scale) / 2, y, text, style);
}

void gridText(Canvas& canvas, int row, int column, std::string_view text) {
  const Rect r = cells(row, column, static_cast<int>(text.size()));
  // text() leaves the background alone, so the cells are blacked out first.
  fill(canvas, r, black);
  art::text(canvas, r.x1, r.y1, text, TextStyle{});
}

void sprite(Canvas& canvas, int x, int y, std::span<const std::string_view> rows,
            std::span<const Ink> key) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      const char symbol = rows[row][column];
      // The first entry for a symbol wins. Rows may differ in length, since each is walked to its
      // own end.
      const auto ink = std::find_if(key.begin(), key.end(),
                                    [symbol](const Ink& i) { return i.symbol == symbol; });
      if (ink != key.end()) {
        canvas.set(x + static_cast<int>(column), y + static_cast<int>(row), ink->colour);
      }
    }
  }
}

}  // namespace pathsong::art
