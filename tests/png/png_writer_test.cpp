// png_writer_test.cpp -- the PNG writer's files as an independent decoder reads them.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "png_writer/png_writer.h"

namespace pathsong::png_writer {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
  int width = 0;
  int height = 0;
  Bytes rgb;
};

Decoded decode(const Bytes& file) {
  Decoded out;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &out.width, &out.height,
                            &channels, 3),
      stbi_image_free);
  if (pixels != nullptr) {
    out.rgb.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(out.width) *
                                                    static_cast<std::size_t>(out.height) * 3);
  }
  return out;
}

// Bytes that differ from their neighbours and from row to row, so a shifted row shows.
Bytes pattern(int width, int height) {
  Bytes rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    rgb[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
  }
  return rgb;
}

Bytes bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// A row is a filter byte and 3 bytes a pixel; 15 rows of 1456 pixels make exactly one full
// stored block of 65535 bytes, one pixel more spills into a second block.
TEST(PngWriter, ImagesOfEverySizeReadBackExactly) {
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{1456, 15}, Size{1457, 15},
                          Size{kScreenWidth, kScreenHeight}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    const Bytes rgb = pattern(size.width, size.height);
    const Decoded decoded = decode(encodeRgb(size.width, size.height, rgb));
    EXPECT_EQ(decoded.width, size.width);
    EXPECT_EQ(decoded.height, size.height);
    EXPECT_EQ(decoded.rgb, rgb);
  }
}

// Runs of every length from 1 to 300 in a few values, repeats at distances inside and
// beyond deflate's 32 KiB window, and one colour throughout: what the screens and icons are
// made of. Each reads back exactly and takes far fewer bytes than its pixels.
TEST(PngWriter, RepetitiveImagesShrinkAndReadBackExactly) {
  struct Case {
    const char* what;
    int width;
    int height;
    Bytes rgb;
    std::size_t atMost;
  };
  const auto runs = [] {
    Bytes rgb;
    std::uint32_t seed = 12345;
    for (std::size_t run = 1; rgb.size() < 640 * 480 * 3; run = run % 300 + 1) {
      seed = seed * 1103515245u + 12345u;
      rgb.insert(rgb.end(), run, static_cast<std::uint8_t>((seed >> 16) % 4 * 85));
    }
    rgb.resize(640 * 480 * 3);
    return rgb;
  };
  // A block of noise repeated at `period` bytes.
  const auto repeated = [](std::size_t period) {
    Bytes rgb(640 * 480 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
      const std::size_t j = i % period;
      rgb[i] = static_cast<std::uint8_t>((j * 2654435761u) >> 13);
    }
    return rgb;
  };
  // A match of 258 bytes takes 13 bits and more: a hundredth of the pixels or less is the
  // most deflate's fixed codes make of them.
  constexpr std::size_t kPixelBytes = 640 * 480 * 3;
  std::vector<Case> cases;
  cases.push_back({"one colour", 640, 480, Bytes(kPixelBytes, 0x2A), kPixelBytes / 100});
  cases.push_back({"runs of 1 to 300", 640, 480, runs(), kPixelBytes / 4});
  cases.push_back({"a row repeated", 640, 480, repeated(640 * 3), 640 * 3 + kPixelBytes / 50});
  cases.push_back({"repeats at 32 KiB", 640, 480, repeated(32767), 32767 + kPixelBytes / 50});
  // Too far back for a match: it stays as large as its pixels, and still reads back.
  cases.push_back({"repeats beyond the window", 640, 480, repeated(40000), kPixelBytes * 9 / 8});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = encodeRgb(c.width, c.height, c.rgb);
    EXPECT_EQ(decode(file).rgb, c.rgb);
    EXPECT_LE(file.size(), c.atMost);
  }
}

Palette testPalette() {
  Palette palette{};
  for (int i = 0; i < kScreenColours; ++i) {
    palette[i] = {static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i),
                  static_cast<std::uint8_t>(i % 2 == 0 ? 63 : 0)};
  }
  return palette;
}

// Odd widths leave half a byte at the end of each row, which must not shift the next row.
TEST(PngWriter, IndexedImagesReadBackInTheirPalettesColours) {
  struct Size {
    int width;
    int height;
  };
  const Palette palette = testPalette();
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{5, 3}, Size{640, 205}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    Bytes indices = pattern(size.width, size.height);
    indices.resize(indices.size() / 3);
    const Decoded decoded = decode(encodeIndexed(size.width, size.height, indices, palette));
    EXPECT_EQ(decoded.width, size.width);
    EXPECT_EQ(decoded.height, size.height);
    EXPECT_EQ(decoded.rgb, paletteRgb(indices, palette));
  }
}

TEST(PngWriter, RefusesSizesThatDoNotMatchTheBytes) {
  struct Case {
    int width;
    int height;
    std::size_t rgbBytes;
    std::size_t indices;
  };
  for (const Case c : {Case{0, 1, 0, 0}, Case{1, 0, 0, 0}, Case{-1, -1, 3, 1}, Case{2, 2, 11, 3},
                       Case{2, 2, 13, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    EXPECT_TRUE(encodeRgb(c.width, c.height, Bytes(c.rgbBytes, 0x55)).empty());
    EXPECT_TRUE(encodeIndexed(c.width, c.height, Bytes(c.indices, 5), testPalette()).empty());
  }
}

TEST(PngWriter, ChecksumsMatchTheirPublishedCheckValues) {
  EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926U);
  EXPECT_EQ(crc32(bytesOf("56789"), crc32(bytesOf("1234"))), 0xCBF43926U);
  EXPECT_EQ(crc32({}), 0U);
  EXPECT_EQ(adler32(bytesOf("Wikipedia")), 0x11E60398U);
  EXPECT_EQ(adler32({}), 1U);
  // Longer than 5552 bytes of 0xFF, the run after which an unreduced sum would overflow.
  EXPECT_EQ(adler32(Bytes(5553, 0xFF)), 0x8E299C8BU);
}

TEST(PngWriter, RegistersWidenFromSixBitsToEight) {
  struct Case {
    std::uint8_t register6;
    std::uint8_t colour8;
  };
  for (const Case c :
       {Case{0, 0}, Case{1, 4}, Case{31, 125}, Case{32, 129}, Case{62, 250}, Case{63, 255}}) {
    EXPECT_EQ(widenComponent(c.register6), c.colour8) << int{c.register6};
  }
}

TEST(PngWriter, ScreenShowsEachPixelInItsRegistersColour) {
  const Palette palette = testPalette();
  Pixels pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>((i / 3 + i / kScreenWidth) % kScreenColours);
  }
  pixels[1] = 0x1F;  // only the low four bits choose a register

  const Decoded decoded = decode(encodeScreen(pixels, palette));
  ASSERT_EQ(decoded.width, kScreenWidth);
  ASSERT_EQ(decoded.height, kScreenHeight);
  for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{641},
                               pixels.size() / 2 + 5, pixels.size() - 1}) {
    const ColourRegister& colour = palette[pixels[at] % kScreenColours];
    SCOPED_TRACE(at);
    EXPECT_EQ(decoded.rgb[at * 3], widenComponent(colour.red));
    EXPECT_EQ(decoded.rgb[at * 3 + 1], widenComponent(colour.green));
    EXPECT_EQ(decoded.rgb[at * 3 + 2], widenComponent(colour.blue));
  }
}

}  // namespace
}  // namespace pathsong::png_writer
