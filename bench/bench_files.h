// bench_files.h -- the pictures the benchmarks decode, each also as an in-memory file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pathsong::bench {

struct BenchFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
  int descriptor = -1;         // the in-memory file our loader opens
  std::string path;            // the name through which our loader opens it
  bool isGamePicture = false;  // one of the game's nine files, not generated art
};

// The game's pictures (when the assets folder has them) and generated 640x480 art of 16
// colours (flat, ordered-dithered, a photograph-like picture Floyd-Steinberg-dithered, noise;
// each interlaced and not), every one with a grey colour table
// (entry i is (i, i, i)) so that a one-channel decode gives the colour index. Ends the program
// when an in-memory file cannot be made.
std::vector<BenchFile> benchFiles();

// Closes the in-memory files.
void closeBenchFiles(const std::vector<BenchFile>& files);

}  // namespace pathsong::bench
