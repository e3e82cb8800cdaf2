// image_block_test.cpp -- capturing rectangles into blocks and drawing them back.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::exitStatusOf;
using testing::ScriptedRun;

struct Fixture {
  ScriptedRun r;
  // Bound to the screen inside r, so r must stay declared first: members are built in order of
  // declaration.
  Screen& screen = r.screen();
  Fixture() {
    screen.setGraphicsMode();
    // Every pixel's colour depends on both coordinates, so a shifted copy shows.
    Pixels& p = screen.pixelsForWriting();
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        p[y * kScreenWidth + x] = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
      }
    }
    // The fatal report waits for a new key: give it one at every poll.
    r.host.setPlayer([](ScriptedHost& host) { host.pressKey("k"); });
  }
};

TEST(ImageBlock, CornersInEitherOrderStoreTheSameBlock) {
  Fixture f;
  ImageBlock<151> a;
  ImageBlock<151> b;
  f.screen.captureBlock(0, 0, 20, 20, a.words);
  f.screen.captureBlock(20, 20, 0, 0, b.words);
  EXPECT_EQ(a.words, b.words);
  EXPECT_EQ(a.words[0], 21);
  EXPECT_EQ(a.words[1], 21);
  // A 21-pixel row takes 3 bytes in each of 4 planes, so 21 rows take 252 bytes, or 126 words; the
  // width and height words make it 128.
  EXPECT_EQ(imageBlockWords(21, 21), 128);
  // Words past the 128 the rectangle uses are left alone.
  for (std::size_t i = 128; i < a.words.size(); ++i) {
    ASSERT_EQ(a.words[i], 0) << i;
  }
}

TEST(ImageBlock, DrawnBackItReproducesTheRectangleExactly) {
  // Widths around a byte boundary catch errors in the strip packing.
  for (const int width : {1, 7, 8, 9, 17, 67}) {
    Fixture f;
    ImageBlock<1501> block;
    const int height = 13;
    f.screen.captureBlock(100, 50, 100 + width - 1, 50 + height - 1, block.words);
    // The shift of 200 across and 150 down changes the pattern's colour by 1850 % 16 = 10, so
    // before the draw every target pixel differs from its source. A draw that did nothing would
    // fail.
    f.screen.drawBlock(300, 200, block.words);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(f.screen.pixel(300 + x, 200 + y), f.screen.pixel(100 + x, 50 + y)) << width;
      }
    }
    EXPECT_NE(f.screen.pixel(300 + width, 200), f.screen.pixel(100 + width, 50))
        << "drew past its width";
  }
}

TEST(ImageBlock, StripsFollowThePlanarLayout) {
  Fixture f;
  // With the pattern cleared, the two pixels set below are the only source of set bits in the
  // strips.
  f.screen.pixelsForWriting().fill(0);
  // A 9-pixel row: pixel 0 colour 1 (plane 0), pixel 8 colour 8 (plane 3).
  f.screen.pixelsForWriting()[0] = 1;
  f.screen.pixelsForWriting()[8] = 8;
  ImageBlock<16> block;
  f.screen.captureBlock(0, 0, 8, 0, block.words);
  // Two bytes a strip: plane 0 = 80 00, plane 1 = 00 00, plane 2 = 00 00, plane 3 = 00 80.
  EXPECT_EQ(block.words[2], 0x0080);
  EXPECT_EQ(block.words[3], 0x0000);
  EXPECT_EQ(block.words[4], 0x0000);
  // Words 0 and 1 hold the size, so the plane strips start at word 2. The leftmost pixel is a
  // byte's top bit and the low byte of a word comes first, so bytes 00 80 read as 0x8000.
  EXPECT_EQ(block.words[5], 0x8000);
}

TEST(ImageBlock, CaptureTooLargeForItsBlockIsFatalAndLeavesItUnchanged) {
  Fixture f;
  ImageBlock<128> block;
  block.words.fill(0x5A5A);
  const auto before = block.words;
  // 25 pixels need 4 bytes a strip: 4 * 4 * 21 = 336 bytes, or 168 words, plus 2 for the size.
  // That is 170 against a capacity of 128, while the 21 by 21 capture below fits exactly.
  EXPECT_EQ(exitStatusOf([&] { f.screen.captureBlock(0, 0, 24, 20, block.words); }),
            ExitStatus::failure);
  EXPECT_EQ(block.words, before);
  Fixture g;
  EXPECT_EQ(exitStatusOf([&] { g.screen.captureBlock(0, 0, 20, 20, block.words); }), std::nullopt);
}

TEST(ImageBlock, CaptureReachingOffTheScreenStoresZeroOutside) {
  Fixture f;
  ImageBlock<151> block;
  // Only columns 630 to 639 and rows 470 to 479 are on the screen, 10 of the 21 each way.
  f.screen.captureBlock(630, 470, 650, 490, block.words);
  f.screen.drawBlock(0, 0, block.words);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) {
      const bool inside = 630 + x < kScreenWidth && 470 + y < kScreenHeight;
      const std::uint8_t expected =
          inside ? static_cast<std::uint8_t>(((630 + x) * 7 + (470 + y) * 3) % 16) : 0;
      ASSERT_EQ(f.screen.pixel(x, y), expected) << x << "," << y;
    }
  }
  // The stored width counts the columns off the screen too: -5 to 3 is 9, not the 4 that are
  // visible.
  f.screen.captureBlock(-5, -5, 3, 3, block.words);
  EXPECT_EQ(block.words[0], 9);
}

TEST(ImageBlock, DrawLimits) {
  const struct {
    int x;
    int y;
    // The block is 21 pixels square, so at 619,459 it ends on the last column and row, 639 and
    // 479. One step further is fatal: unlike a capture, a draw may not reach off the screen.
    bool drawn;
  } cases[] = {{619, 459, true}, {0, 0, true},   {620, 0, false},
               {0, 460, false},  {-1, 0, false}, {0, -1, false}};
  for (const auto& c : cases) {
    Fixture f;
    ImageBlock<151> block;
    f.screen.captureBlock(0, 0, 20, 20, block.words);
    // A copy, since both the draw and the fatal report change the screen's pixels.
    const Pixels before = f.screen.pixels();
    const auto status = exitStatusOf([&] { f.screen.drawBlock(c.x, c.y, block.words); });
    if (c.drawn) {
      EXPECT_EQ(status, std::nullopt) << c.x << "," << c.y;
      EXPECT_EQ(f.screen.pixel(c.x + 20, c.y + 20), before[20 * kScreenWidth + 20]);
    } else {
      EXPECT_EQ(status, ExitStatus::failure) << c.x << "," << c.y;
      // Below the fatal report's three rows the screen is as it was: nothing was drawn.
      const auto reportEnd = static_cast<std::ptrdiff_t>(3 * kCellHeight * kScreenWidth);
      EXPECT_TRUE(std::equal(before.begin() + reportEnd, before.end(),
                             f.r.host.frame().begin() + reportEnd));
    }
  }
}

TEST(ImageBlock, BlackIsNotTransparent) {
  Fixture f;
  ImageBlock<151> block;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      f.screen.pixelsForWriting()[y * kScreenWidth + x] = 0;
    }
  }
  f.screen.captureBlock(0, 0, 9, 9, block.words);
  // The pattern at 200,100 has colour 1700 % 16 = 4, so skipping black pixels would leave it
  // showing.
  f.screen.drawBlock(200, 100, block.words);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      ASSERT_EQ(f.screen.pixel(200 + x, 100 + y), 0);
    }
  }
}

TEST(ImageBlock, ABlockClaimingMoreThanItsCapacityIsNotRead) {
  Fixture f;
  ImageBlock<16> block;
  // A block of 100 by 100 would fit on the screen at 0,0, so only the capacity can stop this draw:
  // the claimed size needs 13 * 4 * 100 bytes, or 2600 words, plus 2, and the block has 16.
  block.words[0] = 100;
  block.words[1] = 100;
  EXPECT_EQ(exitStatusOf([&] { f.screen.drawBlock(0, 0, block.words); }), ExitStatus::failure);
}

}  // namespace
}  // namespace pathsong
