// screen_display.cpp -- the game's screen as the display that loadPicture draws on.
#include "pictures/picture_loader.h"

namespace pathsong {

PictureDisplay screenDisplay(Screen& screen, std::span<std::uint8_t> displayMemory) {
  return PictureDisplay{
      std::span<std::uint8_t, kScreenWidth * kScreenHeight>(screen.pixelsForWriting()),
      screen.colourRegisters(), screen.paletteRegisters(), displayMemory};
}

}  // namespace pathsong
