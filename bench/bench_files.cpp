// bench_files.cpp -- the benchmarks' pictures: the game's files and generated art.
#include "bench_files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

#include "corpus.h"
#include "gif_writer/gif_writer.h"
#include "machine/host.h"

namespace pathsong::bench {
namespace {

// Where a GIF file keeps its global colour table: the screen descriptor's flags byte says
// whether there is one and its size; the table follows the 13 bytes of header and descriptor.
constexpr std::size_t kFlagsOffset = 10;
constexpr std::size_t kTableOffset = 13;
constexpr std::uint8_t kGlobalTableFlag = 0x80;
// The low three bits hold a size code n for a table of 2 << n entries.
constexpr std::uint8_t kTableSizeBits = 0x07;
constexpr std::size_t kEntryBytes = 3;

// Replaces the global colour table with the grey ramp.
void greyTable(std::vector<std::uint8_t>& bytes) {
  // The length test comes first, so the flags byte is read only when it exists; an empty or
  // cut-off file, or one with no global table, stays as it is.
  if (bytes.size() < kTableOffset || (bytes[kFlagsOffset] & kGlobalTableFlag) == 0) {
    return;
  }
  // A size code of 3 gives 2 << 3 = 16 entries and 7 gives 256, the largest, so i always fits the
  // byte written below.
  const std::size_t entries = std::size_t{2} << (bytes[kFlagsOffset] & kTableSizeBits);
  // The second condition asks that the whole three-byte entry lies inside the file, so a table cut
  // short is greyed as far as its last complete entry.
  for (std::size_t i = 0; i < entries && kTableOffset + kEntryBytes * (i + 1) <= bytes.size();
       ++i) {
    for (std::size_t c = 0; c < kEntryBytes; ++c) {
      bytes[kTableOffset + kEntryBytes * i + c] = static_cast<std::uint8_t>(i);
    }
  }
}

// A continuous-tone picture like a photograph: smooth value noise over several scales (sky,
// hills, texture) with a few soft-edged bright and dark shapes, in grey levels 0 to 15.
std::vector<double> photoLevels(int width, int height, unsigned seed) {
  // The fixed seed makes the picture repeatable, but the lattices and then the shapes draw from
  // this one generator in turn, so adding, removing or reordering a draw changes what follows.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> levels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  double amplitude = 0.5;
  // Cells of 160, 80, 40, 20, 10 and 5 pixels are added up, each scale at 0.55 of the strength
  // before it. The strengths sum to about 1.08, so the noise alone can pass 1 before the final
  // clamp.
  for (int cell = 160; cell >= 5; cell /= 2, amplitude *= 0.55) {
    // Two extra lattice points keep cx + 1 in range at the right edge: width 640 with cell 160
    // gives 6 columns, while x = 639 reads columns 3 and 4. The rows work the same way.
    const int columns = width / cell + 2;
    const int rows = height / cell + 2;
    std::vector<double> lattice(static_cast<std::size_t>(columns * rows));
    for (double& value : lattice) {
      value = unit(random);
    }
    const auto at = [&](int cx, int cy) {
      return lattice[static_cast<std::size_t>(cy * columns + cx)];
    };
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double fx = static_cast<double>(x) / cell;
        const double fy = static_cast<double>(y) / cell;
        const int cx = static_cast<int>(fx);
        const int cy = static_cast<int>(fy);
        // The weight t * t * (3 - 2 * t) is flat at both ends of a cell, so cell borders show no
        // crease; t = 0.25 gives 0.15625.
        const double tx = (fx - cx) * (fx - cx) * (3 - 2 * (fx - cx));
        const double ty = (fy - cy) * (fy - cy) * (3 - 2 * (fy - cy));
        // Blends the cell's four corners, first along x on its upper and lower sides, then between
        // those two results along y.
        const double top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * tx;
        const double bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * tx;
        levels[static_cast<std::size_t>(y * width + x)] += amplitude * (top + (bottom - top) * ty);
      }
    }
  }
  for (int shape = 0; shape < 12; ++shape) {
    const double centreX = unit(random) * width;
    const double centreY = unit(random) * height;
    const double radius = 20 + unit(random) * 90;
    const double lift = unit(random) < 0.5 ? -0.35 : 0.35;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double distance = std::hypot(x - centreX, y - centreY);
        // Full strength is reached 6 pixels inside the rim and falls to 0 at the radius; 3 pixels
        // inside gives 0.5.
        const double edge = std::clamp((radius - distance) / 6.0, 0.0, 1.0);
        levels[static_cast<std::size_t>(y * width + x)] += lift * edge;
      }
    }
  }
  for (double& level : levels) {
    // The clamp waits until the noise and the overlapping shapes are summed, since together they
    // can leave the range 0 to 1.
    level = std::clamp(level * 15.0, 0.0, 15.0);
  }
  return levels;
}

// Floyd-Steinberg error diffusion of levels from 0 to `top` to the whole levels.
std::vector<std::uint8_t> floydSteinberg(std::vector<double> levels, int width, int height,
                                         double top = 15.0) {
  std::vector<std::uint8_t> pixels(levels.size());
  // Error that would fall past the left, right or bottom edge is dropped; without the x test it
  // would land in a neighbouring row.
  const auto spread = [&](int x, int y, double error) {
    if (x >= 0 && x < width && y < height) {
      levels[static_cast<std::size_t>(y * width + x)] += error;
    }
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double level = levels[static_cast<std::size_t>(y * width + x)];
      // Spread error can push a level below 0 or above top, so the clamp keeps the pixel a valid
      // level. A level of 7.4 becomes 7 and leaves 0.4, of which 0.175 goes right and 0.125
      // straight down.
      const double chosen = std::clamp(std::round(level), 0.0, top);
      pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(chosen);
      const double error = level - chosen;
      // The four shares add up to 16/16 and go to pixels the scan has yet to reach, which is why
      // rows run downwards and x runs left to right.
      spread(x + 1, y, error * 7 / 16);
      spread(x - 1, y + 1, error * 3 / 16);
      spread(x, y + 1, error * 5 / 16);
      spread(x + 1, y + 1, error * 1 / 16);
    }
  }
  return pixels;
}

// A colour photograph-like picture dithered to 256 colours: three channels of photoLevels,
// each Floyd-Steinberg-dithered to the levels of a colour cube of 8 reds, 8 greens and
// 4 blues, the colour's index being red * 32 + green * 4 + blue.
std::vector<std::uint8_t> colourPhoto(int width, int height) {
  constexpr std::array<int, 3> kCubeLevels{8, 8, 4};
  // A separate seed for each channel keeps the three from being the same picture.
  constexpr std::array<unsigned, 3> kSeeds{11, 12, 13};
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (std::size_t channel = 0; channel < kCubeLevels.size(); ++channel) {
    const double top = kCubeLevels[channel] - 1;
    std::vector<double> levels = photoLevels(width, height, kSeeds[channel]);
    for (double& level : levels) {
      // Rescales 0 to 15 to the channel's own range: with top = 7, a level of 7.5 becomes 3.5.
      level *= top / 15.0;
    }
    const std::vector<std::uint8_t> dithered = floydSteinberg(levels, width, height, top);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      // Builds the index channel by channel: red 5, green 3, blue 2 goes 5, then 5 * 8 + 3 = 43,
      // then 43 * 4 + 2 = 174. The largest, 7, 7, 3, gives 255 and still fits a byte.
      indices[i] = static_cast<std::uint8_t>(indices[i] * kCubeLevels[channel] + dithered[i]);
    }
  }
  return indices;
}

// The 256-colour pictures, plain and interlaced, decoded to the 256-colour linear layout.
void addFullColour(std::vector<BenchFile>& files, const std::string& name,
                   const std::vector<std::uint8_t>& pixels) {
  // The colours themselves do not matter, because benchFiles later overwrites the table with
  // greys.
  const std::vector<gif_writer::Rgb> fullPalette(kFullColours);
  for (gif_writer::Interlace interlace : {gif_writer::Interlace::no, gif_writer::Interlace::yes}) {
    gif_writer::EncodeOptions options;
    options.interlace = interlace;
    BenchFile& file = files.emplace_back();
    file.name = name + (interlace == gif_writer::Interlace::yes ? "-interlaced" : "");
    file.bytes = gif_writer::encode(kScreenWidth, kScreenHeight, pixels, fullPalette, options);
    // This value makes benchRequest and benchDisplay choose the 256-colour layout.
    file.colours = kFullColours;
  }
}

}  // namespace

std::vector<BenchFile> benchFiles() {
  std::vector<BenchFile> files;
  std::vector<std::filesystem::path> assets;
  if (std::filesystem::is_directory(PATHSONG_ASSETS_DIR)) {
    for (const auto& entry : std::filesystem::directory_iterator(PATHSONG_ASSETS_DIR)) {
      assets.push_back(entry.path());
    }
  }
  // Directory order is unspecified, so sorting keeps the pictures in the same order from run to
  // run.
  std::sort(assets.begin(), assets.end());
  for (const auto& path : assets) {
    std::ifstream in(path, std::ios::binary);
    BenchFile& file = files.emplace_back();
    file.name = path.filename().string();
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    file.isGamePicture = true;
  }
  std::vector<gif_writer::Rgb> palette(16);
  const std::pair<const char*, testing::Art> arts[] = {{"flat", testing::Art::flat},
                                                       {"dithered", testing::Art::dithered},
                                                       {"noise", testing::Art::noise}};
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> art;
  for (const auto& [name, kind] : arts) {
    art.emplace_back(name, testing::makeArt(kind, kScreenWidth, kScreenHeight, 16, 11));
  }
  art.emplace_back("photo-fs", floydSteinberg(photoLevels(kScreenWidth, kScreenHeight, 11),
                                              kScreenWidth, kScreenHeight));
  for (const auto& [name, pixels] : art) {
    for (gif_writer::Interlace interlace :
         {gif_writer::Interlace::no, gif_writer::Interlace::yes}) {
      gif_writer::EncodeOptions options;
      options.interlace = interlace;
      BenchFile& file = files.emplace_back();
      file.name = name + (interlace == gif_writer::Interlace::yes ? "-interlaced" : "");
      file.bytes = gif_writer::encode(kScreenWidth, kScreenHeight, pixels, palette, options);
    }
  }
  addFullColour(files, "photo256-fs", colourPhoto(kScreenWidth, kScreenHeight));
  addFullColour(
      files, "noise256",
      testing::makeArt(testing::Art::noise, kScreenWidth, kScreenHeight, kFullColours, 11));
  for (BenchFile& file : files) {
    // The table must be greyed before the write below, so that the bytes in memory and the
    // in-memory file stay identical.
    greyTable(file.bytes);
    file.descriptor = ::memfd_create(file.name.c_str(), MFD_CLOEXEC);
    // A short write counts as failure too, as it would leave a truncated picture.
    if (file.descriptor < 0 || ::write(file.descriptor, file.bytes.data(), file.bytes.size()) !=
                                   static_cast<ssize_t>(file.bytes.size())) {
      std::cerr << "cannot make the in-memory file for " << file.name << '\n';
      std::exit(1);
    }
    // Opening this path starts reading at offset 0, although the write left the descriptor at the
    // end. The path works only while the descriptor stays open.
    file.path = "/proc/self/fd/" + std::to_string(file.descriptor);
  }
  return files;
}

PictureRequest benchRequest(const BenchFile& file, PictureWorkArea& area,
                            std::int16_t& colourCount) {
  PictureRequest request = gameRequest(area, file.path, colourCount);
  // A 16-colour picture keeps the request just as gameRequest made it.
  if (file.colours == kFullColours) {
    request.displayMode = DisplayMode::linear256;
    request.bytesPerLine = kScreenWidth;
  }
  return request;
}

PictureDisplay benchDisplay(const BenchFile& file, Pixels& indices, Pixels& spareScreen,
                            std::span<ColourRegister, kColourRegisterCount> colours,
                            std::span<std::uint8_t, kScreenColours> paletteRegisters) {
  // The two cases swap places: here indices is the last member and spareScreen fills the screen's
  // place, while a 16-colour picture has indices as the screen and an empty last member.
  if (file.colours == kFullColours) {
    return PictureDisplay{spareScreen, colours, paletteRegisters, indices};
  }
  return PictureDisplay{indices, colours, paletteRegisters, {}};
}

// Call this once, after the last decode: the records keep their old descriptor numbers, and a
// second call could close an unrelated file that has reused one.
void closeBenchFiles(const std::vector<BenchFile>& files) {
  for (const BenchFile& file : files) {
    ::close(file.descriptor);
  }
}

}  // namespace pathsong::bench
