// text_test.cpp -- the text grid: numbers, wrapping, line ends, scrolling, cursor limits.
#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"
#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::cellCharacter;
using testing::cellFilledWith;
using testing::exitStatusOf;
using testing::rowText;
using testing::ScriptedRun;

// Prints on an 80 by 30 character grid whose rows and columns count from 1, then reads the
// characters back from the pixels. The fixture gives a test a screen already in graphics mode with
// the cursor at (1, 1). Printing moves the cursor along; a full row leaves it one past the last
// column, and the row changes only when more output or a line end follows. On the last row that
// change scrolls the pixels up. Cursor positions off the grid end the program with a report.
struct Fixture {
  // Must stay above screen: members are built in this order, and screen is taken from r.
  ScriptedRun r;
  Screen& screen = r.screen();
  Fixture() { screen.setGraphicsMode(); }
};

TEST(Text, NumbersHaveASignCharacterAndATrailingBlank) {
  const struct {
    long value;
    const char* text;
  } cases[] = {
      {-5, "-5 "}, {0, " 0 "}, {25, " 25 "}, {305, " 305 "}, {-2147483648L, "-2147483648 "}};
  for (const auto& c : cases) {
    Fixture f;
    f.screen.moveCursor(27, 11);
    f.screen.printNumber(c.value, LineEnd::no);
    std::string expected = std::string(10, ' ') + c.text;
    expected.pop_back();  // rowText drops the trailing blank; the cursor shows it
    EXPECT_EQ(rowText(f.screen.pixels(), 27), expected) << c.value;
    // "-5 " is three characters, so the cursor goes from 11 to 14, past the trailing blank.
    EXPECT_EQ(f.screen.cursorColumn(), 11 + static_cast<int>(std::string(c.text).size()));
  }
}

TEST(Text, CharacterOverAPictureSetsItsWholeCell) {
  Fixture f;
  f.screen.pixelsForWriting().fill(9);
  f.screen.moveCursor(3, 4);
  f.screen.printString("A ", LineEnd::no);
  EXPECT_EQ(cellCharacter(f.screen.pixels(), 3, 4), 'A');
  // The printed blank paints its cell with colour 0 instead of letting the picture show through.
  EXPECT_TRUE(cellFilledWith(f.screen.pixels(), 3, 5, 0));
  EXPECT_TRUE(cellFilledWith(f.screen.pixels(), 3, 6, 9));  // the neighbour is untouched
  EXPECT_TRUE(cellFilledWith(f.screen.pixels(), 2, 4, 9));
}

TEST(Text, LineEndsMoveTheCursorAndDrawNothing) {
  Fixture f;
  f.screen.moveCursor(27, 30);
  f.screen.printString("", LineEnd::yes);
  EXPECT_EQ(f.screen.cursorRow(), 28);
  EXPECT_EQ(f.screen.cursorColumn(), 1);
  for (const std::uint8_t p : f.screen.pixels()) {
    ASSERT_EQ(p, 0);
  }
  // Starts at row 28, column 1, where the empty string's line end left the cursor.
  f.screen.printString("ab", LineEnd::yes);
  EXPECT_EQ(rowText(f.screen.pixels(), 28), "ab");
  EXPECT_EQ(f.screen.cursorRow(), 29);
}

TEST(Text, AStringThatDoesNotFitStartsOnTheNextRow) {
  const struct {
    int column;
    int length;
    int row;  // where the string starts
    int startColumn;
  } cases[] = {
      {71, 10, 1, 71},  // exactly fits
      {71, 11, 2, 1},   // one too many: a line end first
      {1, 80, 1, 1},    // a full row from column 1
  };
  for (const auto& c : cases) {
    Fixture f;
    f.screen.moveCursor(1, c.column);
    const std::string text(c.length, 'Q');
    f.screen.printString(text, LineEnd::no);
    EXPECT_EQ(cellCharacter(f.screen.pixels(), c.row, c.startColumn), 'Q')
        << c.column << "+" << c.length;
    EXPECT_EQ(f.screen.cursorRow(), c.row);
    // From column 71, ten characters end in column 80 and leave the cursor at 81, a column
    // moveCursor itself refuses.
    EXPECT_EQ(f.screen.cursorColumn(), c.startColumn + c.length);
  }
}

TEST(Text, LongStringsWrapAndAFullRowTakesOneLineEnd) {
  Fixture f;
  const std::string text = std::string(80, 'a') + "bc";
  f.screen.printString(text, LineEnd::yes);
  EXPECT_EQ(rowText(f.screen.pixels(), 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(f.screen.pixels(), 2), "bc");
  EXPECT_EQ(f.screen.cursorRow(), 3);

  f.screen.printString(std::string(80, 'd'), LineEnd::yes);
  EXPECT_EQ(f.screen.cursorRow(), 4);  // not 5: the full row does not add a blank one
  EXPECT_EQ(f.screen.cursorColumn(), 1);
}

TEST(Text, ALineEndOnTheLastRowScrollsTheGridUp) {
  Fixture f;
  f.screen.moveCursor(1, 1);
  f.screen.printString("top", LineEnd::no);
  f.screen.moveCursor(29, 1);
  f.screen.printString("above", LineEnd::no);
  f.screen.moveCursor(30, 5);
  f.screen.printString("last", LineEnd::yes);
  // One scroll: row 1 is lost, and rows 29 and 30 become 28 and 29.
  EXPECT_EQ(rowText(f.screen.pixels(), 1), "");
  EXPECT_EQ(rowText(f.screen.pixels(), 28), "above");
  EXPECT_EQ(rowText(f.screen.pixels(), 29), "    last");
  EXPECT_EQ(rowText(f.screen.pixels(), 30), "");
  EXPECT_EQ(f.screen.cursorRow(), 30);
  EXPECT_EQ(f.screen.cursorColumn(), 1);

  // A string far longer than the grid keeps scrolling and never leaves it.
  f.screen.printString(std::string(kTextColumns * kTextRows * 2 + 7, 'z'), LineEnd::no);
  // The length is two gridfuls plus 7, so whole rows go by until the last, which holds 7
  // characters.
  EXPECT_EQ(f.screen.cursorRow(), 30);
  EXPECT_EQ(rowText(f.screen.pixels(), 30), std::string(7, 'z'));
}

TEST(Text, CursorOutsideTheGridIsFatal) {
  const struct {
    int row;
    int column;
  } cases[] = {{0, 1}, {31, 1}, {1, 0}, {1, 81}, {-1, -1}};
  for (const auto& c : cases) {
    ScriptedRun r;
    r.screen().setGraphicsMode();
    r.host.pressKey("x");
    // The fatal report waits for a key; without a player to press one the wait would not end.
    r.host.setPlayer([](ScriptedHost& host) { host.pressKey("x"); });
    EXPECT_EQ(exitStatusOf([&] { r.screen().moveCursor(c.row, c.column); }), ExitStatus::failure);
    EXPECT_EQ(rowText(r.host.frame(), 1), "Illegal function call in moveCursor");
  }
  ScriptedRun r;
  // The far corner is still legal, and no mode set is needed to move there.
  r.screen().moveCursor(30, 80);
  EXPECT_EQ(r.screen().cursorRow(), 30);
}

}  // namespace
}  // namespace pathsong
