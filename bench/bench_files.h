// bench_files.h -- the pictures the benchmarks decode, each also as an in-memory file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/gif/picture_loader.h"

namespace pathsong::bench {

inline constexpr int kSixteenColours = 16;
inline constexpr int kFullColours = 256;

struct BenchFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
  int descriptor = -1;            // the in-memory file our loader opens
  std::string path;               // the name through which our loader opens it
  bool isGamePicture = false;     // one of the game's nine files, not generated art
  int colours = kSixteenColours;  // 256: decoded to the 256-colour linear layout
};

// The game's pictures (when the assets folder has them) and generated 640x480 art of 16
// colours (flat, ordered-dithered, a photograph-like picture Floyd-Steinberg-dithered, noise;
// each interlaced and not) and of 256 colours (a colour photograph-like picture
// Floyd-Steinberg-dithered to a colour cube, and noise; each interlaced and not), every one
// with a grey colour table (entry i is (i, i, i)) so that a one-channel decode gives the
// colour index. Ends the program when an in-memory file cannot be made.
std::vector<BenchFile> benchFiles();

// Our loader's arguments for `file`: the game's for a 16-colour picture, the 256-colour linear
// layout of 640 bytes a line for the others.
PictureRequest benchRequest(const BenchFile& file, PictureWorkArea& area,
                            std::int16_t& colourCount);

// The display our loader draws `file` on, its indices landing in `indices`: the 16-colour
// screen, or the 256-colour display memory (with `spareScreen` as the unused screen).
PictureDisplay benchDisplay(const BenchFile& file, Pixels& indices, Pixels& spareScreen,
                            std::span<ColourRegister, kColourRegisterCount> colours,
                            std::span<std::uint8_t, kScreenColours> paletteRegisters);

// Closes the in-memory files.
void closeBenchFiles(const std::vector<BenchFile>& files);

}  // namespace pathsong::bench
