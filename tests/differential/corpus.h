// corpus.h -- generated GIF files of the accepted subset, and giflib's reading of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gif_writer/gif_writer.h"

namespace pathsong::testing {

// One corpus file and what it was made from.
struct CorpusFile {
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<gif_writer::Rgb> palette;
  std::vector<std::uint8_t> bytes;
};

// A picture class of the corpus and the benchmark: large flat areas, a dithered gradient,
// or noise.
enum class Art { flat, dithered, noise };

// A width x height picture of `colours` colours of the given class, from `seed`.
std::vector<std::uint8_t> makeArt(Art art, int width, int height, int colours, unsigned seed);

// `count` files of seeded random size, place, colours, art and writer options.
std::vector<CorpusFile> makeCorpus(int count, unsigned seed);

// giflib's pixels of the first image, de-interlaced, row by row; empty when giflib refuses.
std::vector<std::uint8_t> giflibPixels(const std::vector<std::uint8_t>& file);

}  // namespace pathsong::testing
