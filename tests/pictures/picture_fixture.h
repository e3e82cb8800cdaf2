// picture_fixture.h -- runs loadPicture on crafted files onto a display of plain arrays.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif_writer/gif_writer.h"
#include "pictures/gif/picture_loader.h"

namespace pathsong::testing {

// Values no writer leaves behind: a pixel still holding it was not written.
inline constexpr std::uint8_t kUntouched = 0xAA;
inline constexpr ColourRegister kUntouchedColour{1, 2, 3};
inline constexpr std::uint8_t kUntouchedPaletteRegister = 0x3F;
inline constexpr std::int16_t kCountNotWritten = 12345;

struct TestDisplay {
  TestDisplay() {
    pixels.fill(kUntouched);
    colours.fill(kUntouchedColour);
    paletteRegisters.fill(kUntouchedPaletteRegister);
  }
  PictureDisplay view() { return {pixels, colours, paletteRegisters, memory}; }
  std::uint8_t at(int x, int y) const { return pixels[y * kScreenWidth + x]; }
  int changedPixels() const {
    int changed = 0;
    for (std::uint8_t p : pixels) {
      changed += p != kUntouched ? 1 : 0;
    }
    return changed;
  }

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  std::vector<std::uint8_t> memory;
};

// A private directory for the test's files, removed with the fixture.
class PictureTest : public ::testing::Test {
 protected:
  PictureTest();
  ~PictureTest() override;

  // Writes `bytes` to a file of the directory and returns its path.
  std::string writeFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "p.gif");
  // Loads `bytes` with the game's arguments changed by `adjust`.
  template <typename Adjust>
  std::int16_t load(const std::vector<std::uint8_t>& bytes, Adjust adjust) {
    PictureRequest request = gameRequest(*workArea, writeFile(bytes), colourCount);
    adjust(request);
    return loader.loadPicture(request, display.view());
  }
  std::int16_t load(const std::vector<std::uint8_t>& bytes) {
    return load(bytes, [](PictureRequest&) {});
  }
  PictureStatus status() const { return loader.lastStatus(); }

  std::string directory;
  std::unique_ptr<PictureWorkArea> workArea = std::make_unique<PictureWorkArea>();
  PictureLoader loader;
  TestDisplay display;
  std::int16_t colourCount = kCountNotWritten;
};

// A palette of n entries whose entry i is (i * 16, 255 - i * 16, i * 8).
std::vector<gif_writer::Rgb> rampPalette(int entries);
// A w x h image whose pixel (x, y) is (x + 3 * y) mod `colours`.
std::vector<std::uint8_t> diagonalImage(int width, int height, int colours = 16);
// A w x h image of seeded random pixels below `colours`.
std::vector<std::uint8_t> noiseImage(int width, int height, int colours, unsigned seed);
// Open file descriptors of this process.
int openDescriptors();

}  // namespace pathsong::testing
