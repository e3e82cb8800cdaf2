// screen.cpp -- the screen's mode, pixels and colour registers.
#include "machine/screen.h"

namespace pathsong {

const Palette& defaultPalette() {
  return kDefaultPalette;
}

Screen::Screen(FatalReporter& fatal) : fatal_(fatal) {}

void Screen::setGraphicsMode() {
  // The fatal report calls this unconditionally, so the early return keeps the picture and cursor
  // it then prints onto.
  if (modeSet_) {
    return;
  }
  modeSet_ = true;
  pixels_.fill(0);
  colourRegisters_ = modeSetColourRegisters();
  for (int i = 0; i < kScreenColours; ++i) {
    paletteRegisters_[i] = static_cast<std::uint8_t>(i);
  }
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_ = true;
}

void Screen::leaveGraphicsMode() {
  modeSet_ = false;
  // Drops any change not yet presented; the pixels stay until the next mode set clears them.
  changed_ = false;
}

void Screen::clearScreen() {
  pixels_.fill(0);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_ = true;
}

// The mark is made when the reference is handed out, so writes through one kept past takeChanged
// go unnoticed.
Pixels& Screen::pixelsForWriting() {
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
    // Two lookups: pixel value to palette register, then to colour register. Callers can write any
    // byte there, so the remainder keeps the index in range.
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
