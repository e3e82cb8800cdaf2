// screen_test.cpp -- the mode set, the clear and the colour registers.
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::ScriptedRun;

// Checks the state a Screen holds, namely pixels, palette, cursor and a changed flag, through the
// calls that alter it. A second mode set in a row keeps all of it; clearScreen resets pixels and
// cursor but leaves the palette, and takeChanged reads the flag and lowers it. Pixels and
// registers are written through references, and the palette is read back as resolved colours.
TEST(Screen, ModeSetLoadsDefaultsAndASecondOneChangesNothing) {
  ScriptedRun r;
  Screen& screen = r.screen();
  screen.setGraphicsMode();
  EXPECT_EQ(screen.palette(), defaultPalette());
  EXPECT_EQ(screen.palette()[0], (ColourRegister{0, 0, 0}));
  EXPECT_EQ(screen.palette()[6], (ColourRegister{42, 21, 0}));
  EXPECT_EQ(screen.palette()[15], (ColourRegister{63, 63, 63}));

  screen.pixelsForWriting()[1234] = 9;
  screen.colourRegisters()[3] = {1, 2, 3};
  screen.moveCursor(7, 9);
  screen.setGraphicsMode();
  // The buffer index turns back into x by remainder and y by division.
  EXPECT_EQ(screen.pixel(1234 % kScreenWidth, 1234 / kScreenWidth), 9);
  EXPECT_EQ(screen.palette()[3], (ColourRegister{1, 2, 3}));
  EXPECT_EQ(screen.cursorRow(), 7);
  EXPECT_EQ(screen.cursorColumn(), 9);
}

TEST(Screen, ClearBlanksPixelsAndHomesCursorButKeepsPalette) {
  ScriptedRun r;
  Screen& screen = r.screen();
  screen.setGraphicsMode();
  screen.pixelsForWriting().fill(12);
  screen.colourRegisters()[12] = {5, 6, 7};
  // The last cell of the grid, far from the (1, 1) that the clear must restore.
  screen.moveCursor(30, 80);
  screen.clearScreen();
  for (const std::uint8_t p : screen.pixels()) {
    ASSERT_EQ(p, 0);
  }
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.palette()[12], (ColourRegister{5, 6, 7}));
}

TEST(Screen, PaletteRegistersPickAmongAllSixtyFourColours) {
  ScriptedRun r;
  Screen& screen = r.screen();
  screen.setGraphicsMode();
  // Register 0x3F is white in the 64-colour scheme, 0x14 the brown of the default set,
  // 0x38 dark grey.
  screen.paletteRegisters()[1] = 0x3F;
  screen.paletteRegisters()[2] = 0x14;
  screen.paletteRegisters()[3] = 0x38;
  // In a register, bits 0 to 2 give 42 each to blue, green and red, and bits 3 to 5 give 21 each.
  // So 0x14, bits 2 and 4, is red 42 with green 21.
  EXPECT_EQ(screen.palette()[1], (ColourRegister{63, 63, 63}));
  EXPECT_EQ(screen.palette()[2], (ColourRegister{42, 21, 0}));
  EXPECT_EQ(screen.palette()[3], (ColourRegister{21, 21, 21}));
}

TEST(Screen, ChangesAreReportedOnce) {
  ScriptedRun r;
  Screen& screen = r.screen();
  screen.setGraphicsMode();
  // The mode set itself counts as a change.
  EXPECT_TRUE(screen.takeChanged());
  EXPECT_FALSE(screen.takeChanged());
  screen.moveCursor(2, 2);  // moving the cursor shows nothing
  EXPECT_FALSE(screen.takeChanged());
  screen.printString("x", LineEnd::no);
  EXPECT_TRUE(screen.takeChanged());
}

}  // namespace
}  // namespace pathsong
