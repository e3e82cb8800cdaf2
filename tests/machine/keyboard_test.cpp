// keyboard_test.cpp -- key strings, the key buffer and line input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/key_strings.h"
#include "support/screen_text.h"
#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::cellFilledWith;
using testing::exitStatusOf;
using testing::rowText;
using testing::ScriptedRun;

TEST(Keyboard, KeyStringsLowerCaseAndNumericValue) {
  const struct {
    std::string key;
    std::string lowered;
    std::int64_t value;
  } cases[] = {
      {"6", "6", 6},
      {"0", "0", 0},
      {"r", "r", 0},
      {"D", "d", 0},
      {"\x1b", "\x1b", 0},
      {"", "", 0},
      {" 12x", " 12x", 12},
      {"-7", "-7", -7},
      // Past 32 bits, and past the counting limit, where further digits are ignored.
      {"4294967302", "4294967302", 4'294'967'302},
      {"12345678901234567", "12345678901234567", 1'234'567'890'123},
      {"-99999999999999", "-99999999999999", -9'999'999'999'999},
      {functionKey(1), functionKey(1), 0},
      {functionKey(12), functionKey(12), 0},
      {extendedKey(ScanCode::up), extendedKey(ScanCode::up), 0},      // scan code 'H'
      {extendedKey(ScanCode::del), extendedKey(ScanCode::del), 0},    // scan code 'S'
      {extendedKey(ScanCode::left), extendedKey(ScanCode::left), 0},  // scan code 'K'
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lowerCase(c.key), c.lowered) << c.key;
    EXPECT_EQ(numericValue(c.key), c.value) << c.key;
  }
  EXPECT_EQ(functionKey(1), (std::string{'\0', 59}));
  EXPECT_EQ(functionKey(10), (std::string{'\0', 68}));
  EXPECT_EQ(functionKey(11), (std::string{'\0', static_cast<char>(133)}));
}

TEST(Keyboard, PollReturnsKeysInOrderAndTheBufferHoldsFifteen) {
  ScriptedRun r;
  // Each poll here is a wait of its own: the number of polls left tells it when to end.
  EXPECT_EQ(r.platform().pollKey(1), "");
  for (int i = 0; i < 20; ++i) {
    r.host.pressKey(std::string(1, static_cast<char>('a' + i)));
  }
  std::string got;
  for (int i = 0; i < 20; ++i) {
    got += r.platform().pollKey(20 - i);
  }
  EXPECT_EQ(got, "abcdefghijklmno");
  // With the buffer empty the program sleeps ahead; the key comes to the poll that holds it.
  r.host.pressKey(functionKey(5));
  std::string key;
  for (int poll = 0; poll < 20 && key.empty(); ++poll) {
    key = r.platform().pollKey(20 - poll);
  }
  EXPECT_EQ(key, functionKey(5));
}

TEST(Keyboard, AClosedWindowEndsTheProgramAtThePoll) {
  ScriptedRun r;
  r.host.requestQuit();
  EXPECT_EQ(exitStatusOf([&] { r.platform().pollKey(); }), ExitStatus::success);
}

TEST(Keyboard, ReadLineEchoesAndTakesBackWithBackspace) {
  ScriptedRun r;
  r.screen().setGraphicsMode();
  r.screen().moveCursor(5, 1);
  r.host.pressKeys("ab\bc");
  r.host.pressKey(extendedKey(ScanCode::up));  // no character: ignored
  r.host.pressKeys("\r");
  EXPECT_EQ(r.platform().readLine("Name"), "ac");
  EXPECT_EQ(rowText(r.screen().pixels(), 5), "Name? ac");
  EXPECT_EQ(r.screen().cursorRow(), 6);
  EXPECT_EQ(r.screen().cursorColumn(), 1);
}

TEST(Keyboard, ReadLineKeepsButDoesNotDrawPastTheRowEnd) {
  ScriptedRun r;
  r.screen().setGraphicsMode();
  r.screen().moveCursor(30, 70);
  // 73 to 80 show "01234567"; "89" are kept undrawn; three Backspaces take back "987".
  r.host.pressKeys("0123456789\b\b\b\r");
  bool lastCellDrawn = false;
  r.host.setPlayer([&](ScriptedHost&) {
    lastCellDrawn = lastCellDrawn || !cellFilledWith(r.screen().pixels(), 30, 80, 0);
  });
  EXPECT_EQ(r.platform().readLine("Q"), "0123456");
  EXPECT_TRUE(lastCellDrawn);
  // The Enter on the last row scrolled the grid up by one row.
  EXPECT_EQ(rowText(r.screen().pixels(), 29), std::string(69, ' ') + "Q? 0123456");
  r.host.pressKeys("\b\r");
  r.screen().moveCursor(1, 70);
  EXPECT_EQ(r.platform().readLine("Q"), "");
  EXPECT_EQ(rowText(r.screen().pixels(), 1), std::string(69, ' ') + "Q?");
}

}  // namespace
}  // namespace pathsong
