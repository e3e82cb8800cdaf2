// differential_test.cpp -- every corpus file decodes to giflib's indices, and nothing else moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "corpus.h"
#include "pictures/gif/picture_loader.h"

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

// A file with its image data cut short, or with one byte of it changed, so that the data ends,
// a code is refused or an end code comes part way through a row.
std::vector<std::vector<std::uint8_t>> damagedCopies(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::vector<std::uint8_t>> copies{bytes};
  constexpr int kParts = 5;
  for (int part = 1; part < kParts; ++part) {
    const std::size_t at = bytes.size() * part / kParts;
    copies.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    std::vector<std::uint8_t> changed = bytes;
    changed[at] ^= static_cast<std::uint8_t>(0x55 + part);
    copies.push_back(std::move(changed));
  }
  return copies;
}

// What a load gives on 256-colour display memory whose lines are `stride` bytes apart, the
// picture placed at its top left corner: the status and the picture's rectangle, row by row.
struct LinearLoad {
  std::int16_t result = 0;
  PictureStatus status = PictureStatus::ok;
  std::vector<std::uint8_t> rows;
};

LinearLoad loadOnLines(const CorpusFile& file, const std::string& path, int stride) {
  const auto workArea = std::make_unique<PictureWorkArea>();
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(stride * file.height));
  for (std::size_t i = 0; i < memory.size(); ++i) {
    // What the display showed before: the same for each pixel of the picture whatever the stride.
    const std::size_t x = i % static_cast<std::size_t>(stride);
    const std::size_t y = i / static_cast<std::size_t>(stride);
    memory[i] = static_cast<std::uint8_t>(x * 7 + y * 13 + 1);
  }
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  auto screen = std::make_unique<std::array<std::uint8_t, kScreenWidth * kScreenHeight>>();
  std::int16_t colourCount = 0;
  PictureRequest request = gameRequest(*workArea, path, colourCount);
  request.displayMode = DisplayMode::linear256;
  request.bytesPerLine = static_cast<std::uint16_t>(stride);
  request.screenMaxX = static_cast<std::int16_t>(stride - 1);
  request.screenMaxY = static_cast<std::int16_t>(file.height - 1);
  request.clipX2 = request.screenMaxX;
  request.clipY2 = request.screenMaxY;
  request.originX = static_cast<std::int16_t>(-file.left);
  request.originY = static_cast<std::int16_t>(-file.top);
  PictureLoader loader;
  LinearLoad load;
  load.result =
      loader.loadPicture(request, PictureDisplay{*screen, colours, paletteRegisters, memory});
  load.status = loader.lastStatus();
  for (int y = 0; y < file.height; ++y) {
    const auto line = memory.begin() + static_cast<std::ptrdiff_t>(y) * stride;
    load.rows.insert(load.rows.end(), line, line + file.width);
  }
  return load;
}

// Lines exactly as long as the picture is wide are decoded straight onto the display; one byte
// longer, through the row buffer. Both must draw the same rows and end the same way, also when
// the data breaks off part way through a row.
TEST(Differential, DecodingInPlaceDrawsWhatTheRowBufferDraws) {
  constexpr int kFiles = 80;
  std::vector<CorpusFile> corpus = makeCorpus(kFiles, kCorpusSeed + 1);
  // Narrow pictures of large areas, whose strings run on over several rows.
  constexpr std::array<std::array<int, 2>, 3> kNarrow{{{1, 300}, {3, 200}, {7, 150}}};
  for (const auto& [width, height] : kNarrow) {
    const std::vector<gif_writer::Rgb> palette(4, gif_writer::Rgb{40, 80, 120});
    const std::vector<std::uint8_t> art = makeArt(Art::flat, width, height, 4, 5);
    corpus.push_back({"narrow" + std::to_string(width), 0, 0, width, height, palette,
                      gif_writer::encode(width, height, art, palette)});
  }
  // Bands of 256-colour noise, nearly all literals, between bands of one colour and of
  // dither, plain and interlaced: literals and entries take turns at their two paths.
  constexpr int kBandsWidth = 200;
  constexpr int kBandsHeight = 96;
  constexpr int kBandRows = 12;
  const std::vector<std::uint8_t> noise = makeArt(Art::noise, kBandsWidth, kBandsHeight, 256, 7);
  const std::vector<std::uint8_t> dither =
      makeArt(Art::dithered, kBandsWidth, kBandsHeight, 256, 7);
  std::vector<std::uint8_t> bands(noise.size(), 3);
  for (int y = 0; y < kBandsHeight; ++y) {
    const int band = (y / kBandRows) % 3;
    const auto row = static_cast<std::ptrdiff_t>(y) * kBandsWidth;
    if (band != 1) {
      std::copy_n((band == 0 ? noise : dither).begin() + row, kBandsWidth, bands.begin() + row);
    }
  }
  const std::vector<gif_writer::Rgb> fullPalette(256, gif_writer::Rgb{10, 20, 30});
  for (const gif_writer::Interlace interlace :
       {gif_writer::Interlace::no, gif_writer::Interlace::yes}) {
    gif_writer::EncodeOptions options;
    options.interlace = interlace;
    corpus.push_back({interlace == gif_writer::Interlace::yes ? "bands-interlaced" : "bands", 0, 0,
                      kBandsWidth, kBandsHeight, fullPalette,
                      gif_writer::encode(kBandsWidth, kBandsHeight, bands, fullPalette, options)});
  }
  int compared = 0;
  for (const CorpusFile& file : corpus) {
    const std::vector<std::vector<std::uint8_t>> copies = damagedCopies(file.bytes);
    for (std::size_t copy = 0; copy < copies.size(); ++copy) {
      const std::string path = writeTemporary(file.name, copies[copy]);
      const LinearLoad inPlace = loadOnLines(file, path, file.width);
      const LinearLoad buffered = loadOnLines(file, path, file.width + 1);
      std::filesystem::remove(path);
      const std::string what = file.name + " copy " + std::to_string(copy);
      EXPECT_EQ(inPlace.result, buffered.result) << what;
      EXPECT_EQ(inPlace.status, buffered.status) << what;
      EXPECT_TRUE(inPlace.rows == buffered.rows) << what;
      ++compared;
    }
  }
  EXPECT_EQ(compared, static_cast<int>(corpus.size()) * 9);
}

}  // namespace
}  // namespace pathsong::testing
