// fuzz_seeds.cpp -- writes the fuzzer's seed corpus: the game's request and small varied files.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "gif_writer/gif_writer.h"

namespace {

using namespace pathsong;

constexpr std::size_t kFileBufferBytes = 8192;  // what the decoder reads of a file at once

// The game's request: planar16, colour registers, the whole 640x480 screen.
std::vector<std::uint8_t> gameRequestBytes(std::uint8_t mode) {
  return {mode, 1, 0, 0,    0,    80,   0,    0x7F, 0x02, 0xDF, 0x01, 0,
          0,    0, 0, 0x7F, 0x02, 0xDF, 0x01, 0,    0,    0,    0,    48};
}

void writeSeedWith(const std::string& directory, int number, std::vector<std::uint8_t> bytes,
                   const std::vector<std::uint8_t>& file) {
  bytes.insert(bytes.end(), file.begin(), file.end());
  std::ofstream out(directory + "/seed-" + std::to_string(number), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A request of scrambled placement and limits: offsets, odd line lengths, crossed corners.
std::vector<std::uint8_t> scrambledRequestBytes(std::uint8_t mode, int number) {
  std::vector<std::uint8_t> bytes = gameRequestBytes(mode);
  std::uint32_t state = 0x9E3779B9u * static_cast<std::uint32_t>(number + 1);
  for (std::size_t i = 2; i + 1 < bytes.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

// A little-endian word of the request.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// A 256-colour request whose lines are exactly `width` bytes long, so that a picture that
// wide, placed at the top left corner, is decoded straight onto the display memory.
std::vector<std::uint8_t> inPlaceRequestBytes(int width, int height) {
  std::vector<std::uint8_t> bytes = gameRequestBytes(1);
  putWord(bytes, 5, width);       // bytes per line
  putWord(bytes, 7, width - 1);   // largest x
  putWord(bytes, 9, height - 1);  // largest y
  putWord(bytes, 15, width - 1);  // clip rectangle
  putWord(bytes, 17, height - 1);
  return bytes;
}

// A screen whose largest x is negative, a clip rectangle reaching from left of it to right of
// 0, and a picture placed far to the left: the rows cross the clip rectangle's columns, of
// which none is left (the clip's right edge, the screen's, lies left of its left edge, 0).
std::vector<std::uint8_t> leftOfTheScreenRequestBytes(std::uint8_t mode) {
  std::vector<std::uint8_t> bytes = gameRequestBytes(mode);
  putWord(bytes, 7, -5);     // largest x
  putWord(bytes, 11, -10);   // clip rectangle from x = -10
  putWord(bytes, 15, 10);    // to x = 10
  putWord(bytes, 19, -100);  // the picture's origin
  return bytes;
}

// The file once with the game's request and once with a scrambled one.
void writeSeed(const std::string& directory, int& number, std::uint8_t mode,
               const std::vector<std::uint8_t>& file) {
  writeSeedWith(directory, number, gameRequestBytes(mode), file);
  ++number;
  writeSeedWith(directory, number, scrambledRequestBytes(mode, number), file);
  ++number;
}

std::vector<std::uint8_t> pattern(int width, int height, int colours) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % static_cast<std::size_t>(colours));
  }
  return pixels;
}

// Long runs of one colour: strings that are filled, 2 to thousands of pixels long.
std::vector<std::uint8_t> flatBands(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::size_t x = i % static_cast<std::size_t>(width);
    const std::size_t y = i / static_cast<std::size_t>(width);
    pixels[i] = static_cast<std::uint8_t>(((x / 37) + (y / 23) * 3) % 5);
  }
  return pixels;
}

// Codes packed at a fixed width, for the minimum code sizes 0 and 1 whose width never grows.
std::vector<std::uint8_t> packedCodes(const std::vector<unsigned>& codes, int width) {
  gif_writer::CodeWriter writer;
  for (unsigned code : codes) {
    writer.put(code, width);
  }
  return writer.bytes();
}

// The seeds for the decoder's rarer paths: runs filled in pieces of every size, a table that
// fills and stays full, strings too long for the table to keep their length (a one-colour
// image of more than two million pixels, interlaced so the clip rectangle does not stop it),
// strings that run across many rows of a narrow image, a header longer than the file buffer,
// the code of the entry about to be made right after a clear code, and the minimum code
// sizes 0 and 1.
void writeRarePathSeeds(const std::string& directory, int& number,
                        const std::vector<gif_writer::Rgb>& palette) {
  writeSeed(directory, number, 0, gif_writer::encode(300, 40, flatBands(300, 40), palette));
  gif_writer::EncodeOptions keep;  // noise fills the table, which the writer then keeps full
  keep.fullTable = gif_writer::FullTable::keep;
  keep.minCodeSize = 2;
  keep.endCode =
      gif_writer::EndCode::no;  // and the data ends, without an end code, before the image
  std::vector<std::uint8_t> noise(256 * 96);
  std::uint32_t state = 12345;
  for (std::uint8_t& pixel : noise) {
    state = state * 1664525u + 1013904223u;
    pixel = static_cast<std::uint8_t>(state >> 30);
  }
  writeSeed(directory, number, 0, gif_writer::encode(256, 120, noise, palette, keep));
  gif_writer::EncodeOptions interlaced;
  interlaced.interlace = gif_writer::Interlace::yes;
  const std::vector<std::uint8_t> oneColour(1536 * 1400, 3);
  writeSeed(directory, number, 0, gif_writer::encode(1536, 1400, oneColour, palette, interlaced));
  writeSeed(directory, number, 1, gif_writer::encode(2, 2000, flatBands(2, 2000), palette));
  gif_writer::EncodeOptions longHeader;
  longHeader.extensions = {{0xFE, std::vector<std::uint8_t>(40 * 255, 'c')}};
  std::vector<std::uint8_t> longFile =
      gif_writer::encode(16, 8, pattern(16, 8, 16), palette, longHeader);
  writeSeed(directory, number, 0, longFile);
  // The same file cut where the decoder's first buffer ends, inside the comment: the next
  // byte is asked for after a read that filled the buffer, and none is left.
  longFile.resize(kFileBufferBytes);
  writeSeed(directory, number, 0, longFile);
  gif_writer::EncodeOptions sizeOne;  // clear 2, end 3, codes of 2 bits for good
  sizeOne.minCodeSize = 1;
  sizeOne.imageData = packedCodes({2, 0, 1, 1, 4, 5, 0, 3}, 2);
  writeSeed(directory, number, 0, gif_writer::encode(8, 1, {}, palette, sizeOne));
  gif_writer::EncodeOptions
      entryAfterClear;  // the code of the entry about to be made, after a clear
  entryAfterClear.minCodeSize = 2;
  entryAfterClear.imageData = packedCodes({4, 1, 4, 6, 5}, 3);
  writeSeed(directory, number, 0, gif_writer::encode(4, 1, {}, palette, entryAfterClear));
  entryAfterClear.imageData = packedCodes({4, 1, 7, 5}, 3);  // a code above the next entry
  writeSeed(directory, number, 0, gif_writer::encode(4, 1, {}, palette, entryAfterClear));
  gif_writer::EncodeOptions sizeZero;  // clear 1, end 2 (which 1-bit codes never reach)
  sizeZero.minCodeSize = 0;
  sizeZero.imageData = packedCodes({1, 0, 0, 0, 0, 1, 0, 0, 0}, 1);
  writeSeed(directory, number, 0, gif_writer::encode(8, 1, {}, palette, sizeZero));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds DIRECTORY\n";
    return 2;
  }
  const std::string directory = argv[1];
  std::vector<gif_writer::Rgb> palette(16);
  for (int i = 0; i < 16; ++i) {
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 16), 0, 255};
  }
  int number = 0;
  const std::array<std::array<int, 2>, 4> sizes{{{16, 8}, {40, 30}, {640, 4}, {3, 100}}};
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 4; ++variant) {
      gif_writer::EncodeOptions options;
      options.interlace = variant % 2 == 0 ? gif_writer::Interlace::no : gif_writer::Interlace::yes;
      options.subBlockSizes = variant == 2 ? std::vector<int>{5, 1} : std::vector<int>{};
      options.initialClear =
          variant == 3 ? gif_writer::InitialClear::no : gif_writer::InitialClear::yes;
      options.left = variant * 3;
      options.top = variant;
      if (variant == 1) {
        options.extensions = {{0xF9, {1, 0, 0, 2}}};
        options.minCodeSize = 8;
      }
      const auto file =
          gif_writer::encode(size[0], size[1], pattern(size[0], size[1], 16), palette, options);
      writeSeed(directory, number, static_cast<std::uint8_t>(variant % 3), file);
    }
  }
  writeRarePathSeeds(directory, number, palette);
  for (std::uint8_t mode = 0; mode < 3; ++mode) {
    writeSeedWith(directory, number++, leftOfTheScreenRequestBytes(mode),
                  gif_writer::encode(200, 4, pattern(200, 4, 16), palette));
  }
  // The palette registers loaded from colours whose top two bits take every value.
  std::vector<gif_writer::Rgb> allBits(16);
  for (int i = 0; i < 16; ++i) {
    const auto bits = [i](int shift) { return static_cast<std::uint8_t>(((i >> shift) & 3) << 6); };
    allBits[static_cast<std::size_t>(i)] = {bits(0), bits(1), bits(2)};
  }
  std::vector<std::uint8_t> paletteRequest = gameRequestBytes(0);
  paletteRequest[1] = 0;  // the palette registers
  writeSeedWith(directory, number++, paletteRequest,
                gif_writer::encode(16, 8, pattern(16, 8, 16), allBits));
  // Pictures decoded in place, in the order of the display and interlaced, whose strings run
  // on over rows; and one with more pixels than a string's start can address in place.
  for (const auto interlace : {gif_writer::Interlace::no, gif_writer::Interlace::yes}) {
    gif_writer::EncodeOptions options;
    options.interlace = interlace;
    for (const auto& [width, height] :
         std::array<std::array<int, 2>, 4>{{{7, 150}, {64, 64}, {2, 2000}, {1000, 600}}}) {
      writeSeedWith(directory, number++, inPlaceRequestBytes(width, height),
                    gif_writer::encode(width, height, flatBands(width, height), palette, options));
      writeSeedWith(
          directory, number++, inPlaceRequestBytes(width, height),
          gif_writer::encode(width, height, pattern(width, height, 16), palette, options));
    }
  }
  std::cout << number << " seeds in " << directory << '\n';
  return 0;
}
