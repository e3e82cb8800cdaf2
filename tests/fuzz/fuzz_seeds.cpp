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
  std::cout << number << " seeds in " << directory << '\n';
  return 0;
}
