// colour_loading.cpp -- the file's global colour table into the colour or palette registers.
#include <algorithm>

#include "pictures/gif/decoder.h"

namespace pathsong {
namespace {

constexpr int kComponentShift = 2;  // 8-bit components to the registers' 6 bits

// The palette register value from the top two bits of each component.
std::uint8_t paletteValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::uint8_t value = 0;
  value |= (red & 0x80) != 0 ? 0x04 : 0;
  value |= (red & 0x40) != 0 ? 0x20 : 0;
  value |= (green & 0x80) != 0 ? 0x02 : 0;
  value |= (green & 0x40) != 0 ? 0x10 : 0;
  value |= (blue & 0x80) != 0 ? 0x01 : 0;
  value |= (blue & 0x40) != 0 ? 0x08 : 0;
  return value;
}

void loadColourRegisters(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  const int components = 3 * area.colourCount;
  for (int i = 0; i < components; ++i) {
    area.colourTable[static_cast<std::size_t>(i)] >>= kComponentShift;
  }
  // A 256-colour table loads only the registers the display has.
  const std::size_t count =
      std::min<std::size_t>(area.colourCount, context.display.colourRegisters.size());
  for (std::size_t i = 0; i < count; ++i) {
    context.display.colourRegisters[i] = {area.colourTable[3 * i], area.colourTable[3 * i + 1],
                                          area.colourTable[3 * i + 2]};
  }
}

void loadPaletteRegisters(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  const std::size_t count =
      std::min<std::size_t>(area.colourCount, context.display.paletteRegisters.size());
  for (std::size_t i = 0; i < count; ++i) {
    context.display.paletteRegisters[i] = paletteValue(
        area.colourTable[3 * i], area.colourTable[3 * i + 1], area.colourTable[3 * i + 2]);
  }
}

}  // namespace

void loadColours(DecodeContext& context) {
  const PictureWorkArea& area = context.area;
  if (area.keepPalette != 0 || area.noGlobalTable != 0) {
    return;
  }
  if (static_cast<PaletteMethod>(area.paletteMethod) == PaletteMethod::colourRegisters) {
    loadColourRegisters(context);
  } else {
    loadPaletteRegisters(context);
  }
}

}  // namespace pathsong
