// lzw_test.cpp -- the compressed data: hand-made code streams and round trips of the writer's.
#include "picture_fixture.h"

namespace pathsong::testing {
namespace {

// The tests of this file that need no table of cases.
class LzwTest : public PictureTest {};

constexpr int kClear = 4;  // with minimum code size 2
constexpr int kEnd = 5;

// Packs codes at the widths a decoder reads them with: the width grows when the entry made
// for a code fills the codes of the current width.
std::vector<std::uint8_t> packCodes(int minCodeSize, const std::vector<int>& codes) {
  gif_writer::CodeWriter writer;
  const int clear = 1 << minCodeSize;
  int nextCode = clear + 2;
  int width = minCodeSize + 1;
  bool afterClear = true;
  for (int code : codes) {
    writer.put(static_cast<unsigned>(code), width);
    if (code == clear) {
      nextCode = clear + 2;
      width = minCodeSize + 1;
      afterClear = true;
    } else if (afterClear) {
      afterClear = false;
    } else if (code != clear + 1 && nextCode < 4096) {
      ++nextCode;
      if (nextCode == (1 << width) && width < 12) {
        ++width;
      }
    }
  }
  return writer.bytes();
}

struct CodeCase {
  const char* name;
  int width;
  int height;
  std::vector<int> codes;
  PictureStatus status;
  std::vector<int> rows;  // the expected pixels of the drawn rows, -1 where nothing is drawn
};

void PrintTo(const CodeCase& c, std::ostream* out) {
  *out << c.name;
}

class LzwCodeStreamTest : public PictureTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(LzwCodeStreamTest, DecodesOrRefuses) {
  const CodeCase& c = GetParam();
  gif_writer::EncodeOptions options;
  options.minCodeSize = 2;
  options.imageData = packCodes(2, c.codes);
  load(gif_writer::encode(c.width, c.height, {}, rampPalette(4), options));
  EXPECT_EQ(status(), c.status);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const int expected = c.rows[static_cast<std::size_t>(y * c.width + x)];
      EXPECT_EQ(display.at(x, y), expected < 0 ? kUntouched : expected) << x << "," << y;
    }
  }
  EXPECT_EQ(display.at(c.width, 0), kUntouched);
}

const CodeCase kCodeCases[] = {
    // 6 is the next free code: the previous string (1) and its own first pixel.
    {"codeEqualToNextCode", 3, 1, {kClear, 1, 6, kEnd}, PictureStatus::ok, {1, 1, 1}},
    {"codeAboveNextCode", 3, 1, {kClear, 1, 7, kEnd}, PictureStatus::badCode, {-1, -1, -1}},
    {"firstCodeWithoutClear", 3, 1, {1, 6, kEnd}, PictureStatus::ok, {1, 1, 1}},
    {"entriesAfterAStartWithoutClear", 4, 1, {2, 3, 6, kEnd}, PictureStatus::ok, {2, 3, 2, 3}},
    {"secondClearIsAnotherClear", 2, 1, {kClear, kClear, 2, 3, kEnd}, PictureStatus::ok, {2, 3}},
    {"endRightAfterClear", 2, 1, {kClear, kEnd}, PictureStatus::ok, {-1, -1}},
    {"stringCodeAfterClear", 2, 1, {kClear, 6, kEnd}, PictureStatus::badCode, {-1, -1}},
    {"stringCodeAsFirstCode", 2, 1, {6, kEnd}, PictureStatus::badCode, {-1, -1}},
    {"endCodeMidRow", 3, 2, {kClear, 1, 2, 3, 0, kEnd}, PictureStatus::ok, {1, 2, 3, -1, -1, -1}},
    {"stringAcrossRows", 3, 2, {kClear, 1, 2, 6, 7, kEnd}, PictureStatus::ok, {1, 2, 1, 2, 2, 1}},
    // The example worked through in src/pictures/gif/lzw_table.md.
    {"workedExampleOfTheTable",
     12,
     1,
     {kClear, 1, 1, 6, 8, 2, 9, kEnd},
     PictureStatus::ok,
     {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2}},
    {"clearResetsEntries",
     6,
     1,
     {kClear, 3, 0, kClear, 1, 2, 6, kEnd},
     PictureStatus::ok,
     {3, 0, 1, 2, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Codes, LzwCodeStreamTest, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundTrip {
  const char* name;
  int minCodeSize;
  gif_writer::Interlace interlace;
  gif_writer::FullTable fullTable;
  std::vector<int> subBlockSizes;
  std::vector<std::size_t> clearAtPixels;
};

void PrintTo(const RoundTrip& c, std::ostream* out) {
  *out << c.name;
}

class LzwRoundTripTest : public PictureTest, public ::testing::WithParamInterface<RoundTrip> {};

// A full screen of noise: the table fills many times and the file is many buffers long.
TEST_P(LzwRoundTripTest, WholeScreenComesBackExactly) {
  const RoundTrip& c = GetParam();
  const auto image = noiseImage(kScreenWidth, kScreenHeight, 16, 7);
  gif_writer::EncodeOptions options;
  options.minCodeSize = c.minCodeSize;
  options.interlace = c.interlace;
  options.fullTable = c.fullTable;
  options.subBlockSizes = c.subBlockSizes;
  options.clearAtPixels = c.clearAtPixels;
  ASSERT_EQ(load(gif_writer::encode(kScreenWidth, kScreenHeight, image, rampPalette(16), options)),
            0)
      << pictureStatusName(status());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), display.pixels.begin()));
}

const RoundTrip kRoundTrips[] = {
    {"codeSize4", 4, gif_writer::Interlace::no, gif_writer::FullTable::clear, {}, {}},
    {"codeSize4Interlaced", 4, gif_writer::Interlace::yes, gif_writer::FullTable::clear, {}, {}},
    {"fullTableKept", 4, gif_writer::Interlace::no, gif_writer::FullTable::keep, {}, {}},
    {"codeSize8", 8, gif_writer::Interlace::no, gif_writer::FullTable::clear, {}, {}},
    {"codeSize11", 11, gif_writer::Interlace::no, gif_writer::FullTable::keep, {}, {}},
    {"oddSubBlocks",
     4,
     gif_writer::Interlace::yes,
     gif_writer::FullTable::clear,
     {1, 7, 254, 3},
     {}},
    {"chosenClears",
     5,
     gif_writer::Interlace::no,
     gif_writer::FullTable::keep,
     {200},
     {1, 2, 640, 641, 99999}},
};

INSTANTIATE_TEST_SUITE_P(Files, LzwRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LzwTest, FullTableAddsNoEntryAndKeepsTwelveBitCodes) {
  // Noise fills the table early and the writer keeps it full: the pixels still come back, and
  // the decoder ends with the table at 4096 entries and 12-bit codes.
  const auto image = noiseImage(kScreenWidth, 40, 4, 3);
  gif_writer::EncodeOptions options;
  options.minCodeSize = 2;
  options.fullTable = gif_writer::FullTable::keep;
  options.endCode = gif_writer::EndCode::no;
  load(gif_writer::encode(kScreenWidth, 80, image, rampPalette(4), options));
  ASSERT_EQ(status(), PictureStatus::dataEnded);  // the data stops without an end code
  EXPECT_EQ(workArea->nextCode, 4096);
  EXPECT_EQ(workArea->codeWidth, 12);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), display.pixels.begin()));
}

TEST_F(LzwTest, MinimumCodeSizeOneKeepsTwoBitCodes) {
  // With a minimum code size of 1 the first free code, 4, already needs three bits, and the
  // width grows only when an entry fills the codes of the current width: it never does, so
  // every code stays two bits wide however many entries are made.
  constexpr int kClearOfOne = 2;
  constexpr int kEndOfOne = 3;
  gif_writer::EncodeOptions options;
  options.minCodeSize = 1;
  options.imageData = packCodes(1, {kClearOfOne, 1, 0, 1, 1, 0, 1, kEndOfOne});
  ASSERT_EQ(load(gif_writer::encode(6, 1, {}, rampPalette(2), options)), 0)
      << pictureStatusName(status());
  const std::array<int, 6> expected{1, 0, 1, 1, 0, 1};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(display.at(x, 0), expected[static_cast<std::size_t>(x)]) << x;
  }
  EXPECT_EQ(workArea->codeWidth, 2);
}

TEST_F(LzwTest, InterlacedLastRowIsCopiedWithoutReadingPastThePicture) {
  // Three interlaced rows come as 0, 2, 1, so row 1 copies strings first written in the
  // picture's last row. It starts with the last two pixels of row 2, a string the table made
  // there: on display memory that ends with the picture, a copy in pieces from it would read
  // past the memory's end (which the sanitizer run sees). The pixels must come back exactly.
  constexpr int kWidth = 40;
  constexpr int kHeight = 3;
  auto image = noiseImage(kWidth, kHeight, 256, 5);
  const auto lastRow = image.begin() + 2 * kWidth;
  std::copy(lastRow + kWidth - 2, lastRow + kWidth, image.begin() + kWidth);
  gif_writer::EncodeOptions options;
  options.minCodeSize = 8;
  options.interlace = gif_writer::Interlace::yes;
  display.memory.assign(static_cast<std::size_t>(kWidth * kHeight), kUntouched);
  ASSERT_EQ(load(gif_writer::encode(kWidth, kHeight, image, rampPalette(256), options),
                 [](PictureRequest& r) {
                   r.displayMode = DisplayMode::linear256;
                   r.bytesPerLine = kWidth;
                   r.screenMaxX = kWidth - 1;
                   r.screenMaxY = kHeight - 1;
                 }),
            0)
      << pictureStatusName(status());
  EXPECT_TRUE(display.memory == image);
}

}  // namespace
}  // namespace pathsong::testing
