// rows_test.cpp -- row order, clipping, origin and the three row writers.
#include "picture_fixture.h"

namespace pathsong::testing {
namespace {

// The tests of this file that need no table of cases.
class RowsTest : public PictureTest {};

// An image of `height` rows of `width` pixels whose stored row i has the value i.
std::vector<std::uint8_t> storedRowValues(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int row = 0; row < height; ++row) {
    // The value is the place in the data, not on the screen, so a drawn pixel tells which stored
    // row it came from. Rows must stay below 16 for the 16-colour display, which shows the low
    // four bits.
    pixels.insert(pixels.end(), static_cast<std::size_t>(width), static_cast<std::uint8_t>(row));
  }
  return pixels;
}

// The stored rows may be fewer or more than the height the file declares. The order lists just the
// rows expected on the screen, with the top offset already added.
struct InterlaceCase {
  const char* name;
  int top;
  int height;
  int storedRows;          // rows in the data before its end code
  std::vector<int> order;  // screen rows in the order they are stored
};

void PrintTo(const InterlaceCase& c, std::ostream* out) {
  *out << c.name;
}

class RowsInterlaceTest : public PictureTest,
                          public ::testing::WithParamInterface<InterlaceCase> {};

TEST_P(RowsInterlaceTest, RowsArriveInPassOrderAndNoneBelowTheImage) {
  const InterlaceCase& c = GetParam();
  constexpr int kWidth = 4;
  gif_writer::EncodeOptions options;
  options.top = c.top;
  options.interlace = gif_writer::Interlace::yes;
  // Compressed apart from the encoder's own image so that the amount of data can differ from the
  // declared height.
  options.imageData = gif_writer::compress(storedRowValues(kWidth, c.storedRows), 4);
  ASSERT_EQ(load(gif_writer::encode(kWidth, c.height, {}, rampPalette(16), options)), 0);
  // Turns the order round, from stored row to screen row into screen row to stored row, with -1
  // for rows left alone. For the order 0, 4, 2, 6, ... entry 4 becomes 1, so screen row 4 must
  // show the value 1.
  std::vector<int> drawn(kScreenHeight, -1);
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    drawn[static_cast<std::size_t>(c.order[i])] = static_cast<int>(i);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    const int expected = drawn[static_cast<std::size_t>(y)];
    EXPECT_EQ(display.at(0, y), expected < 0 ? kUntouched : expected) << "row " << y;
  }
}

// The four passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from
// 1, counted from the image's top and not the screen's. With two rows the second and third passes
// would start below the image, so row 1 follows row 0 directly. With three rows just the second
// pass is empty.
const InterlaceCase kInterlaceCases[] = {
    {"eightRowsAtTop0", 0, 8, 8, {0, 4, 2, 6, 1, 3, 5, 7}},
    {"eightRowsAtTop10", 10, 8, 8, {10, 14, 12, 16, 11, 13, 15, 17}},
    {"endAfterThreeRows", 10, 8, 3, {10, 14, 12}},
    {"oneRow", 0, 1, 1, {0}},
    {"twoRowsSkipEmptyPasses", 5, 2, 2, {5, 6}},
    {"threeRows", 0, 3, 3, {0, 2, 1}},
    // Data past the last pass is never drawn.
    {"dataPastTheImage", 0, 3, 6, {0, 2, 1}},
};

INSTANTIATE_TEST_SUITE_P(Orders, RowsInterlaceTest, ::testing::ValuesIn(kInterlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowsTest, WholeScreenPictureSetsEveryPixel) {
  const auto image = diagonalImage(kScreenWidth, kScreenHeight);
  // More data than rows: decoding ends with the image's last row.
  auto data = image;
  // The surplus is a little more than three rows, which would fall below the screen if decoding
  // went on.
  data.resize(data.size() + 2000, 3);
  ASSERT_EQ(load(gif_writer::encode(kScreenWidth, kScreenHeight, data, rampPalette(16))), 0);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), display.pixels.begin()));
}

TEST_F(RowsTest, NoRowBelowTheImageIsDrawn) {
  const auto image = diagonalImage(kScreenWidth, 400);
  auto data = image;
  // Unlike in the test above, the screen has room for the 80 surplus rows, so the image's own
  // height has to stop them.
  data.resize(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 5);
  ASSERT_EQ(load(gif_writer::encode(kScreenWidth, 400, data, rampPalette(16))), 0);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), display.pixels.begin()));
  // The image's values lie below 16 and cannot equal the untouched value, so the count is exact.
  EXPECT_EQ(display.changedPixels(), kScreenWidth * 400);
}

TEST_F(RowsTest, ClipBottomEndsDecodingBeforeTheRestIsRead) {
  gif_writer::EncodeOptions options;
  options.truncateTo = 900;  // cut far below row 10 of the data
  const auto image = noiseImage(kScreenWidth, kScreenHeight, 16, 5);
  // Row 0 is the last row the rectangle lets through, and decoding beyond it would run into the
  // cut.
  ASSERT_EQ(load(gif_writer::encode(kScreenWidth, kScreenHeight, image, rampPalette(16), options),
                 [](PictureRequest& r) { r.clipY2 = 0; }),
            0);
  EXPECT_EQ(display.changedPixels(), kScreenWidth);
}

// The corners are inclusive screen coordinates in either order. The origin is added to the
// picture's own left and top.
struct ClipCase {
  const char* name;
  std::int16_t x1, y1, x2, y2, originX, originY;
};

void PrintTo(const ClipCase& c, std::ostream* out) {
  *out << c.name;
}

class RowsClipTest : public PictureTest, public ::testing::WithParamInterface<ClipCase> {};

// Every screen pixel inside the clip rectangle shows its picture pixel; no other changes.
TEST_P(RowsClipTest, OnlyPixelsInsideTheRectangleChange) {
  const ClipCase& c = GetParam();
  constexpr int kLeft = 20;
  constexpr int kTop = 30;
  constexpr int kWidth = 300;
  constexpr int kHeight = 200;
  const auto image = diagonalImage(kWidth, kHeight);
  gif_writer::EncodeOptions options;
  options.left = kLeft;
  options.top = kTop;
  ASSERT_EQ(load(gif_writer::encode(kWidth, kHeight, image, rampPalette(16), options),
                 [&](PictureRequest& r) {
                   r.clipX1 = c.x1;
                   r.clipY1 = c.y1;
                   r.clipX2 = c.x2;
                   r.clipY2 = c.y2;
                   r.originX = c.originX;
                   r.originY = c.originY;
                 }),
            0);
  // The expected rectangle is worked out here separately: sort the corners, then limit them to the
  // screen. Corners 199 and 100 give 100 to 199, and -50 and 700 give 0 to 639.
  const int x1 = std::max<int>(0, std::min(c.x1, c.x2));
  const int x2 = std::min<int>(639, std::max(c.x1, c.x2));
  const int y1 = std::max<int>(0, std::min(c.y1, c.y2));
  const int y2 = std::min<int>(479, std::max(c.y1, c.y2));
  int mismatches = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Goes back from the screen to the picture. With origin -30 and left 20, picture column 0
      // lies at screen column -10, so screen column 0 shows picture column 10. The sums are made
      // in int, so the extreme origins do not wrap here.
      const int px = x - c.originX - kLeft;
      const int py = y - c.originY - kTop;
      const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2 && px >= 0 && px < kWidth &&
                          py >= 0 && py < kHeight;
      const std::uint8_t expected =
          inside ? image[static_cast<std::size_t>(py * kWidth + px)] : kUntouched;
      // Counted rather than expected one by one, so that a shifted picture gives one message and
      // not thousands.
      mismatches += display.at(x, y) != expected ? 1 : 0;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// In rectangle100To199 the first pixel drawn is picture pixel (80, 70), and 100 columns by 50 rows
// change. In originRightAndDown the picture starts at (520, 430), which leaves 120 columns by 50
// rows on the screen.
const ClipCase kClipCases[] = {
    {"wholeScreen", 0, 0, 639, 479, 0, 0},
    {"rectangle100To199", 100, 100, 199, 149, 0, 0},
    {"cornersSwapped", 199, 149, 100, 100, 0, 0},
    {"originLeftOfScreen", 0, 0, 639, 479, -30, 0},
    {"originAboveScreen", 0, 0, 639, 479, 0, -100},
    {"originRightAndDown", 0, 0, 639, 479, 500, 400},
    {"rectanglePartlyOffScreen", -50, -50, 700, 100, 10, 10},
    {"spanFrom3To12", 3, 0, 12, 479, 0, 0},
    // Sums that wrap in 16 bits must not bring the picture back onto the screen.
    {"originFarRight", 0, 0, 639, 479, 32767, 0},
    {"originFarLeft", 0, 0, 639, 479, -32768, -32768},
    {"originFarDown", 0, 0, 639, 479, 0, 32767},
};

INSTANTIATE_TEST_SUITE_P(Rectangles, RowsClipTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowsTest, NegativeScreenLimitsDrawNothing) {
  struct Limits {
    std::int16_t screenMaxX, screenMaxY, clipX1, clipY1, originX;
  };
  // In the first case the picture covers columns -20 to 43 and the clip starts at -10, so columns
  // -10 to -5 satisfy both the clip and the right limit. Drawing is prevented only if column 0 is
  // also kept as the lower bound.
  const Limits cases[] = {{-5, 479, -10, 0, -20}, {639, -1, 0, -10, 0}, {-1, -1, -3, -3, -8}};
  const auto file = gif_writer::encode(64, 8, diagonalImage(64, 8), rampPalette(16));
  for (const Limits& c : cases) {
    EXPECT_EQ(load(file,
                   [&](PictureRequest& r) {
                     r.screenMaxX = c.screenMaxX;
                     r.screenMaxY = c.screenMaxY;
                     r.clipX1 = c.clipX1;
                     r.clipY1 = c.clipY1;
                     r.originX = c.originX;
                   }),
              0);
    // The display is not reset between cases, so a pixel drawn by one case would show in the later
    // ones too.
    EXPECT_EQ(display.changedPixels(), 0) << c.screenMaxX << " " << c.screenMaxY;
  }
}

TEST_F(RowsTest, OriginMovesPictureColumnTenToScreenColumnZero) {
  const auto image = diagonalImage(kScreenWidth, 2);
  ASSERT_EQ(load(gif_writer::encode(kScreenWidth, 2, image, rampPalette(16)),
                 [](PictureRequest& r) { r.originX = -10; }),
            0);
  EXPECT_EQ(display.at(0, 0), image[10]);
  // Picture column 639, the last one, lands on screen column 629. Nothing is left for the ten
  // columns to its right.
  EXPECT_EQ(display.at(629, 1), image[kScreenWidth + 639]);
  EXPECT_EQ(display.at(630, 1), kUntouched);
}

TEST_F(RowsTest, Planar16SpanFromThreeToTwelveChangesExactlyThosePixels) {
  std::vector<std::uint8_t> image(10);
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>(i + 17);  // values above 15 show their low 4 bits
  }
  gif_writer::EncodeOptions options;
  options.left = 3;
  // The values run from 17 to 26 and need five bits, more than the 16-entry palette suggests.
  options.minCodeSize = 5;
  ASSERT_EQ(load(gif_writer::encode(10, 1, image, rampPalette(16), options)), 0);
  // The span starts inside the byte of pixels 0 to 7 and ends inside that of pixels 8 to 15. A
  // count of exactly ten shows that the other six pixels of those two bytes were kept.
  EXPECT_EQ(display.changedPixels(), 10);
  for (int x = 3; x <= 12; ++x) {
    EXPECT_EQ(display.at(x, 0), (x - 3 + 17) & 0x0F);
  }
}

TEST_F(RowsTest, Planar16FollowsVideoStartAndBytesPerLineAndStaysOnTheScreen) {
  const auto image = diagonalImage(16, 3);
  const auto file = gif_writer::encode(16, 3, image, rampPalette(16));
  // 40 bytes a line: picture row 1 starts at screen pixel 320 of row 0.
  ASSERT_EQ(load(file,
                 [](PictureRequest& r) {
                   r.bytesPerLine = 40;
                   // The start is in bytes: 80 bytes are 640 pixels, so the picture begins at
                   // screen row 1.
                   r.videoStart = 80;
                 }),
            0);
  EXPECT_EQ(display.at(0, 1), image[0]);
  EXPECT_EQ(display.at(320, 1), image[16]);
  EXPECT_EQ(display.at(0, 2), image[32]);
  // A start near the end of the screen: only the pixels on the screen are written.
  display = TestDisplay{};
  ASSERT_EQ(load(file,
                 [](PictureRequest& r) {
                   // The screen takes 80 x 480 = 38400 bytes a plane, so this is its last byte,
                   // pixels 632 to 639 of row 479.
                   r.videoStart = 38399;
                   // Row 1 would start at 38399 + 65535 = 103934, beyond the screen. Cut to 16
                   // bits that sum is 38398, which would put eight more pixels on the screen, and
                   // the count of 8 rules this out.
                   r.bytesPerLine = 65535;
                 }),
            0);
  EXPECT_EQ(display.changedPixels(), 8);
  EXPECT_EQ(display.at(632, 479), image[0]);
  EXPECT_EQ(display.at(639, 479), image[7]);
}

TEST_F(RowsTest, Linear256WritesBytesAndStopsAtTheEndOfMemory) {
  const auto image = diagonalImage(16, 4, 200);
  // The lambda is called on the spot to build the options inside the one expression that sets
  // file.
  const auto file = gif_writer::encode(16, 4, image, rampPalette(8), [] {
    gif_writer::EncodeOptions options;
    options.minCodeSize = 8;
    return options;
  }());
  display.memory.assign(1000, kUntouched);
  ASSERT_EQ(load(file,
                 [](PictureRequest& r) {
                   r.displayMode = DisplayMode::linear256;
                   r.bytesPerLine = 100;
                   r.videoStart = 690;
                   r.originX = 5;
                 }),
            0);
  // Rows start at 695, 795, 895 and 995; the last is cut after five bytes.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::size_t at = static_cast<std::size_t>(695 + 100 * y + x);
      // In row 3 this holds for addresses 995 to 999; the remaining eleven pixels have no byte to
      // be compared with.
      if (at < display.memory.size()) {
        EXPECT_EQ(display.memory[at], image[static_cast<std::size_t>(16 * y + x)]);
      }
    }
  }
  // Row 0 fills bytes 695 to 710, so these two checks look at the bytes just before and just after
  // it.
  EXPECT_EQ(display.memory[694], kUntouched);
  EXPECT_EQ(display.memory[711], kUntouched);
  // This mode writes to the display's memory, so the array of screen pixels must stay as it was.
  EXPECT_EQ(display.changedPixels(), 0);
}

TEST_F(RowsTest, Planar256PutsPixelXInPlaneXMod4) {
  constexpr std::size_t kPlaneSize = 100;
  const auto image = diagonalImage(16, 2, 200);
  gif_writer::EncodeOptions options;
  options.minCodeSize = 8;
  // The four planes lie one after another, each taking a quarter of the memory.
  display.memory.assign(4 * kPlaneSize, kUntouched);
  ASSERT_EQ(load(gif_writer::encode(16, 2, image, rampPalette(8), options),
                 [](PictureRequest& r) {
                   r.displayMode = DisplayMode::planar256;
                   r.bytesPerLine = 20;
                   r.originX = 3;
                   r.originY = 2;
                 }),
            0);
  int written = 0;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int sx = x + 3;
      // Picture pixel (0, 0) is at screen column 3: plane 3, offset 2 * 20 + 0 = 40, so byte 340.
      // The next pixel, at column 4, goes to plane 0 at offset 41.
      const std::size_t at =
          (sx % 4) * kPlaneSize + static_cast<std::size_t>((y + 2) * 20 + sx / 4);
      EXPECT_EQ(display.memory[at], image[static_cast<std::size_t>(16 * y + x)]);
    }
  }
  for (std::uint8_t byte : display.memory) {
    written += byte != kUntouched ? 1 : 0;
  }
  // The loop above checked the 32 bytes of the picture, and this count shows that no other byte
  // changed. It is exact because the image's values reach 18 at most, well below the untouched
  // value.
  EXPECT_EQ(written, 32);
}

}  // namespace
}  // namespace pathsong::testing
