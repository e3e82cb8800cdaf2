// colour_registers.h -- the 64 colour registers and the colours the mode set loads into them.
//
// Header only, so that the picture decoder and the programs built on it alone share the
// screen's register layout without the screen itself.
#pragma once

#include <array>
#include <cstdint>

#include "machine/host.h"

namespace pathsong {

// The colour registers behind the palette registers: 64 of them, of which the mode set
// loads the first 16 with the standard 16-colour default palette.
inline constexpr int kColourRegisterCount = 64;

using ColourRegisters = std::array<ColourRegister, kColourRegisterCount>;

// A register's components have 6 bits; a display's colours have 8.
inline constexpr int kMaxRegisterValue = 63;
inline constexpr int kMaxColourValue = 255;

// A 6-bit colour-register component widened to 8 bits as v * 255 / 63 (0 -> 0, 63 -> 255),
// the one widening of every backend and picture writer.
constexpr std::uint8_t widenComponent(std::uint8_t value) {
  return static_cast<std::uint8_t>(value * kMaxColourValue / kMaxRegisterValue);
}

// The standard 16-colour default palette, 6 bits a component.
inline constexpr Palette kDefaultPalette{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

namespace detail {

// A 6-bit component of the 64-colour rgbRGB scheme: the primary bit gives two thirds of
// full strength, the secondary bit one third.
inline constexpr std::uint8_t kPrimaryLevel = 42;
inline constexpr std::uint8_t kSecondaryLevel = 21;

constexpr std::uint8_t rgbComponent(int index, int primaryBit) {
  const bool primary = ((index >> primaryBit) & 1) != 0;
  const bool secondary = ((index >> (primaryBit + 3)) & 1) != 0;
  return static_cast<std::uint8_t>((primary ? kPrimaryLevel : 0) +
                                   (secondary ? kSecondaryLevel : 0));
}

}  // namespace detail

// What the mode set loads: the default palette into the first 16 registers, and into each
// register i beyond them colour i of the 64-colour scheme, so a picture that picks colours
// through the palette registers still shows sensible ones.
constexpr ColourRegisters modeSetColourRegisters() {
  ColourRegisters registers{};
  for (int i = 0; i < kColourRegisterCount; ++i) {
    registers[i] = i < kScreenColours
                       ? kDefaultPalette[i]
                       : ColourRegister{detail::rgbComponent(i, 2), detail::rgbComponent(i, 1),
                                        detail::rgbComponent(i, 0)};
  }
  return registers;
}

}  // namespace pathsong
