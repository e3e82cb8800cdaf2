// screen.cpp -- the screen's mode, pixels and colour registers.
#include "platform/screen.h"

namespace pathsong {

namespace {

// A 6-bit component of the 64-colour rgbRGB scheme: the primary bit gives two thirds of
// full strength, the secondary bit one third.
constexpr std::uint8_t kPrimaryLevel = 42;
constexpr std::uint8_t kSecondaryLevel = 21;

constexpr std::uint8_t rgbComponent(int index, int primaryBit) {
  const bool primary = ((index >> primaryBit) & 1) != 0;
  const bool secondary = ((index >> (primaryBit + 3)) & 1) != 0;
  return static_cast<std::uint8_t>((primary ? kPrimaryLevel : 0) +
                                   (secondary ? kSecondaryLevel : 0));
}

// Colour register i beyond the first 16 holds colour i of the 64-colour scheme, so a
// picture that picks colours through the palette registers still shows sensible ones.
constexpr ColourRegister rgbColour(int index) {
  return {rgbComponent(index, 2), rgbComponent(index, 1), rgbComponent(index, 0)};
}

constexpr Palette kDefaultPalette{{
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

}  // namespace

const Palette& defaultPalette() {
  return kDefaultPalette;
}

Screen::Screen(FatalReporter& fatal) : fatal_(fatal) {}

void Screen::setGraphicsMode() {
  if (modeSet_) {
    return;
  }
  modeSet_ = true;
  pixels_.fill(0);
  for (int i = 0; i < kColourRegisterCount; ++i) {
    colourRegisters_[i] = i < kScreenColours ? kDefaultPalette[i] : rgbColour(i);
  }
  for (int i = 0; i < kScreenColours; ++i) {
    paletteRegisters_[i] = static_cast<std::uint8_t>(i);
  }
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_ = true;
}

void Screen::leaveGraphicsMode() {
  modeSet_ = false;
  // A change still waiting to be shown is dropped with the mode.
  changed_ = false;
}

void Screen::clearScreen() {
  pixels_.fill(0);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_ = true;
}

Pixels& Screen::pixelsForWriting() {
  // The mark is set when the reference is handed out, not when a pixel is written, so a writer
  // that holds on to it past a takeChanged must call markChanged itself.
  changed_ = true;
  return pixels_;
}

std::span<ColourRegister, kColourRegisterCount> Screen::colourRegisters() {
  // Whoever asks for the registers to write them changes what the screen shows.
  changed_ = true;
  return colourRegisters_;
}

std::span<std::uint8_t, kScreenColours> Screen::paletteRegisters() {
  changed_ = true;
  return paletteRegisters_;
}

Palette Screen::palette() const {
  Palette shown{};
  for (int i = 0; i < kScreenColours; ++i) {
    // Two lookups: if palette register 3 holds 5, pixels of value 3 show colour register 5. The
    // remainder keeps the index inside the register array.
    shown[i] = colourRegisters_[paletteRegisters_[i] % kColourRegisterCount];
  }
  return shown;
}

bool Screen::takeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

}  // namespace pathsong
