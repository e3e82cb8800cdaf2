// corpus.cpp -- the generated corpus: art classes, random writer options, giflib from memory.
#include "corpus.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace pathsong::testing {
namespace {

// Builds GIF files from a seed and reads GIF bytes back through giflib, so that another decoder
// can be compared with it. For each file makeCorpus draws size, place, palette and writer options
// from one generator, takes the colour indices from makeArt and passes everything to
// gif_writer::encode. The draws form a single sequence: adding, removing or moving one changes the
// values drawn after it for the same seed. giflibPixels works the other way, with MemoryReader
// holding the caller's bytes, which it does not own, and the read position.
struct MemoryReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t position;
};

// Hands giflib what is left when it wants more, so a file cut short shows up as a short count. The
// position never passes the size, which keeps the unsigned subtraction from wrapping.
int readMemory(GifFileType* file, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(file->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(wanted), reader->bytes->size() - reader->position);
  std::memcpy(out, reader->bytes->data() + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

}  // namespace

std::vector<std::uint8_t> makeArt(Art art, int width, int height, int colours, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height));
  // Drawn for each art class though only flat uses it; skipping it elsewhere would change the
  // noise pictures of a given seed.
  const int bandWidth = 1 + static_cast<int>(random() % 97);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int value = 0;
      switch (art) {
        case Art::flat:
          // With bands 10 wide and 4 colours, the pixel (25, 61) gets (2 + 3) % 4 = 1.
          value = ((x / bandWidth) + (y / 61) * 3) % colours;
          break;
        case Art::dithered: {
          // An ordered 2x2 dither of a diagonal gradient.
          const int threshold = ((x & 1) * 2 + (y & 1)) * 64;
          // The level counts in 256ths of a colour. At 640x480 with 16 colours, x + y = 560 gives
          // 1920, colour 7 and remainder 128: even x has threshold 0 or 64 and rounds up to 8, odd
          // x stays at 7.
          const int level = (x + y) * 256 * (colours - 1) / std::max(1, width + height);
          value = std::min(colours - 1, level / 256 + ((level % 256) > threshold ? 1 : 0));
          break;
        }
        case Art::noise:
          value = static_cast<int>(random() % static_cast<unsigned>(colours));
          break;
      }
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(value);
    }
  }
  return pixels;
}

std::vector<CorpusFile> makeCorpus(int count, unsigned seed) {
  std::mt19937 random(seed);
  // Both ends are included. The standard fixes mt19937's sequence but not the results of its
  // distributions, hence the plain remainder.
  auto pick = [&](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  std::vector<CorpusFile> corpus;
  for (int i = 0; i < count; ++i) {
    CorpusFile file;
    file.width = i % 10 == 0 ? 640 : pick(1, 700);
    file.height = i % 10 == 0 ? 480 : pick(1, 520);
    // The right edge stays within 1536, though a picture may lie partly or wholly off the 640x480
    // screen.
    file.left = i % 3 == 0 ? 0 : pick(0, 1536 - file.width);
    file.top = i % 3 == 0 ? 0 : pick(0, 500);
    const int sizeField = pick(0, 3);
    const int colours = 2 << sizeField;
    for (int c = 0; c < colours; ++c) {
      file.palette.push_back({static_cast<std::uint8_t>(random()),
                              static_cast<std::uint8_t>(random()),
                              static_cast<std::uint8_t>(random())});
    }
    const Art art = static_cast<Art>(i % 3);
    const auto pixels = makeArt(art, file.width, file.height, colours, random());
    gif_writer::EncodeOptions options;
    options.left = file.left;
    options.top = file.top;
    options.interlace = pick(0, 1) == 0 ? gif_writer::Interlace::no : gif_writer::Interlace::yes;
    options.fullTable =
        pick(0, 1) == 0 ? gif_writer::FullTable::clear : gif_writer::FullTable::keep;
    // The code size starts at 2 even for two colours and may be drawn larger, up to 8: sizeField 3
    // gives 4 to 8.
    options.minCodeSize =
        std::max(2, sizeField + 1) + pick(0, 1) * pick(0, 8 - std::max(2, sizeField + 1));
    options.initialClear =
        pick(0, 4) == 0 ? gif_writer::InitialClear::no : gif_writer::InitialClear::yes;
    if (pick(0, 2) == 0) {
      options.subBlockSizes = {pick(1, 255), pick(1, 255)};
    }
    // The two ranges do not overlap, so the positions ascend; in a small picture they can lie past
    // the last pixel.
    if (pick(0, 2) == 0) {
      options.clearAtPixels = {static_cast<std::size_t>(pick(0, 5000)),
                               static_cast<std::size_t>(pick(5001, 90000))};
    }
    if (pick(0, 3) == 0) {
      options.extensions = {{0xF9, {0x01, 0x00, 0x00, 0x03}},
                            {0xFE, std::vector<std::uint8_t>(300, 'c')}};
    }
    file.name = "corpus-" + std::to_string(i);
    file.bytes = gif_writer::encode(file.width, file.height, pixels, file.palette, options);
    corpus.push_back(std::move(file));
  }
  return corpus;
}

std::vector<std::uint8_t> giflibPixels(const std::vector<std::uint8_t>& bytes) {
  MemoryReader reader{&bytes, 0};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, readMemory, &error);
  if (file == nullptr) {
    return {};
  }
  std::vector<std::uint8_t> pixels;
  if (DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
    const SavedImage& image = file->SavedImages[0];
    const std::size_t size = static_cast<std::size_t>(image.ImageDesc.Width) *
                             static_cast<std::size_t>(image.ImageDesc.Height);
    pixels.assign(image.RasterBits, image.RasterBits + size);
  }
  // Closing frees the saved images, so the pixels have to be copied out before this.
  DGifCloseFile(file, &error);
  return pixels;
}

}  // namespace pathsong::testing
