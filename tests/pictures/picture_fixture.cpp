// picture_fixture.cpp -- the crafted-file fixture: a temporary directory and image makers.
#include "picture_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace pathsong::testing {

// Gives each test a temporary directory of its own, which writeFile fills and the destructor
// deletes with all its contents. The palette and image makers below build inputs that are the same
// on every run, with one byte per pixel and rows from the top, so a test can compare the screen
// with the image it encoded. The descriptor count serves for comparing before and after a load.
PictureTest::PictureTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pictures-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer, and
  // pattern then holds the real name.
  directory = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string{};
  EXPECT_FALSE(directory.empty());
}

PictureTest::~PictureTest() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, as a destructor must not
  // throw.
  std::filesystem::remove_all(directory, ignored);
}

std::string PictureTest::writeFile(const std::vector<std::uint8_t>& bytes,
                                   const std::string& name) {
  const std::string path = directory + "/" + name;
  // Truncating lets a test load several files in turn under the same default name. The stream is
  // flushed and closed on return, before the caller can open the path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<gif_writer::Rgb> rampPalette(int entries) {
  std::vector<gif_writer::Rgb> palette;
  for (int i = 0; i < entries; ++i) {
    // The casts wrap above entry 15: entry 16 becomes (0, 255, 128).
    palette.push_back({static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                       static_cast<std::uint8_t>(i * 8)});
  }
  return palette;
}

std::vector<std::uint8_t> diagonalImage(int width, int height, int colours) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint8_t>((x + 3 * y) % colours);
    }
  }
  return image;
}

std::vector<std::uint8_t> noiseImage(int width, int height, int colours, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width * height));
  for (auto& pixel : image) {
    // The standard fixes the output of mt19937 but not that of its distributions, so the plain
    // remainder gives the same image with every library.
    pixel = static_cast<std::uint8_t>(random() % static_cast<unsigned>(colours));
  }
  return image;
}

int openDescriptors() {
  int count = 0;
  // Listing the directory opens a descriptor that is counted too. It adds the same to each call,
  // so compare two results and do not rely on one alone.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

}  // namespace pathsong::testing
