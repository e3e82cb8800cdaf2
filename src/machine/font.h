// font.h -- the game's own 8x16 text font for the printable ASCII characters.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pathsong {

inline constexpr int kGlyphHeight = 16;

// One glyph: 16 rows from the top, the leftmost pixel in bit 7 of each row.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of character code `c`; codes that are not printable (isPrintable, key_strings.h)
// give a blank glyph.
const Glyph& glyph(unsigned char c);

}  // namespace pathsong
