// differential_test.cpp -- every corpus file decodes to giflib's indices, and nothing else moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "corpus.h"
#include "pictures/picture_loader.h"

namespace pathsong::testing {
namespace {

constexpr std::uint8_t kUntouched = 0xAA;
constexpr int kCorpusSize = 300;
constexpr unsigned kCorpusSeed = 20261220;

std::string writeTemporary(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("differential-" + std::to_string(::getpid()) + "-" + name + ".gif");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// The number of screen pixels that differ from what the file and giflib say they should be.
int mismatches(const CorpusFile& file, const std::vector<std::uint8_t>& expected,
               const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& screen) {
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int px = x - file.left;
      const int py = y - file.top;
      const bool covered = px >= 0 && px < file.width && py >= 0 && py < file.height;
      const std::uint8_t want =
          covered ? expected[static_cast<std::size_t>(py * file.width + px)] & 0x0F : kUntouched;
      wrong += screen[static_cast<std::size_t>(y * kScreenWidth + x)] != want ? 1 : 0;
    }
  }
  return wrong;
}

TEST(Differential, CorpusMatchesGiflibPixelForPixel) {
  const std::vector<CorpusFile> corpus = makeCorpus(kCorpusSize, kCorpusSeed);
  const auto workArea = std::make_unique<PictureWorkArea>();
  auto screen = std::make_unique<std::array<std::uint8_t, kScreenWidth * kScreenHeight>>();
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  PictureLoader loader;
  int compared = 0;
  for (const CorpusFile& file : corpus) {
    const std::vector<std::uint8_t> expected = giflibPixels(file.bytes);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(file.width * file.height)) << file.name;
    screen->fill(kUntouched);
    const std::string path = writeTemporary(file.name, file.bytes);
    std::int16_t colourCount = 0;
    const std::int16_t result =
        loader.loadPicture(gameRequest(*workArea, path, colourCount),
                           PictureDisplay{*screen, colours, paletteRegisters, {}});
    std::filesystem::remove(path);
    ASSERT_EQ(result, 0) << file.name << ": " << pictureStatusName(loader.lastStatus());
    EXPECT_EQ(colourCount, static_cast<std::int16_t>(file.palette.size())) << file.name;
    EXPECT_EQ(mismatches(file, expected, *screen), 0) << file.name;
    for (std::size_t i = 0; i < file.palette.size(); ++i) {
      EXPECT_EQ(colours[i].red, file.palette[i].red / 4) << file.name << " colour " << i;
    }
    ++compared;
  }
  EXPECT_EQ(compared, kCorpusSize);
}

TEST(Differential, TheGamesPicturesMatchGiflibPixelForPixel) {
  static constexpr const char* kPictures[] = {"titled.pic",  "credits.pic",  "reg.pic",
                                              "choosed.pic", "level.pic",    "playfld.pic",
                                              "win.pic",     "gameover.pic", "timeout.pic"};
  constexpr std::size_t kTableStart = 13;  // the global colour table follows the header
  const auto workArea = std::make_unique<PictureWorkArea>();
  auto screen = std::make_unique<std::array<std::uint8_t, kScreenWidth * kScreenHeight>>();
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  PictureLoader loader;
  for (const char* name : kPictures) {
    const std::string path = std::string(PATHSONG_ASSETS_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    CorpusFile file{name,
                    0,
                    0,
                    kScreenWidth,
                    kScreenHeight,
                    {},
                    {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    const std::vector<std::uint8_t> expected = giflibPixels(file.bytes);
    ASSERT_EQ(expected.size(), screen->size()) << name;
    screen->fill(kUntouched);
    std::int16_t colourCount = 0;
    ASSERT_EQ(loader.loadPicture(gameRequest(*workArea, path, colourCount),
                                 PictureDisplay{*screen, colours, paletteRegisters, {}}),
              0)
        << name << ": " << pictureStatusName(loader.lastStatus());
    EXPECT_EQ(mismatches(file, expected, *screen), 0) << name;
    ASSERT_EQ(colourCount, kScreenColours) << name;
    for (std::size_t i = 0; i < kScreenColours; ++i) {
      EXPECT_EQ(colours[i].green, file.bytes[kTableStart + 3 * i + 1] / 4) << name << " " << i;
    }
  }
}

}  // namespace
}  // namespace pathsong::testing
