// palette.h -- the one 16-colour palette that every picture of the game shares.
#pragma once

#include <array>
#include <cstdint>

namespace pathsong::art {

// Colour indices by their role in the art. Text is always printed in white on black, so
// those two keep the indices the text grid uses.
enum Colour : std::uint8_t {
  black = 0,
  night = 1,  // the darkest navy, also every dark bevel edge
  navy = 2,
  dusk = 3,   // the lightest navy of the background gradient
  steel = 4,  // panel faces
  slate = 5,  // light panel edges
  ash = 6,    // the silhouettes of the icons that cannot be chosen
  red = 7,
  gold = 8,
  green = 9,
  sky = 10,
  violet = 11,
  orange = 12,
  cream = 13,   // the glow of a lit face and the light edge of a pad
  silver = 14,  // secondary text and the padlocks
  white = 15,
};

inline constexpr int kColourCount = 16;

// One colour register: red, green and blue in 6 bits each, as the screen holds them.
struct Register {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

inline constexpr std::array<Register, kColourCount> kPalette{{
    {0, 0, 0},     // black
    {2, 3, 11},    // night
    {4, 7, 18},    // navy
    {7, 11, 26},   // dusk
    {12, 17, 33},  // steel
    {25, 31, 47},  // slate
    {21, 23, 30},  // ash
    {56, 10, 12},  // red
    {62, 49, 8},   // gold
    {10, 47, 18},  // green
    {14, 41, 62},  // sky
    {38, 18, 56},  // violet
    {63, 31, 4},   // orange
    {63, 60, 44},  // cream
    {45, 47, 53},  // silver
    {63, 63, 63},  // white
}};

// A 6-bit component as the 8-bit value a GIF colour table holds, chosen so that the
// decoder's division by 4 gives the 6-bit value back.
constexpr std::uint8_t eightBit(std::uint8_t sixBit) {
  return static_cast<std::uint8_t>(sixBit << 2 | sixBit >> 4);
}

}  // namespace pathsong::art
