// web_keys_test.cpp -- browser key names become the desktop's key strings.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "machine/key_strings.h"

namespace pathsong {
namespace {

TEST(WebKeys, KeyNamesGiveTheDesktopsKeyStrings) {
  const struct {
    WebKey key;
    std::optional<std::string> keyString;
    bool keptFromBrowser;
  } cases[] = {
      {{"6"}, "6", true},
      {{"d"}, "d", true},
      {{"R"}, "R", true},
      {{" "}, " ", true},  // would scroll the page
      {{"~"}, "~", true},
      {{"Escape"}, "\x1b", true},
      {{"Enter"}, "\r", true},
      {{"Backspace"}, "\b", true},
      {{"Tab"}, "\t", true},
      {{"ArrowUp"}, extendedKey(ScanCode::up), true},
      {{"ArrowDown"}, extendedKey(ScanCode::down), true},
      {{"ArrowLeft"}, extendedKey(ScanCode::left), true},
      {{"ArrowRight"}, extendedKey(ScanCode::right), true},
      {{"Home"}, extendedKey(ScanCode::home), true},
      {{"End"}, extendedKey(ScanCode::end), true},
      {{"PageUp"}, extendedKey(ScanCode::pageUp), true},
      {{"PageDown"}, extendedKey(ScanCode::pageDown), true},
      {{"Insert"}, extendedKey(ScanCode::insert), true},
      {{"Delete"}, extendedKey(ScanCode::del), true},
      // Function keys reach the game, but reload, full screen and the tools stay the browser's.
      {{"F1"}, functionKey(1), false},
      {{"F5"}, functionKey(5), false},
      {{"F10"}, functionKey(10), false},
      {{"F11"}, functionKey(11), false},
      {{"F12"}, functionKey(12), false},
      // Keys the game has no string for, and shortcuts of the browser.
      {{"F13"}, std::nullopt, false},
      {{"F0"}, std::nullopt, false},
      {{"Fn"}, std::nullopt, false},
      {{"Shift"}, std::nullopt, false},
      {{"Alt"}, std::nullopt, false},
      {{"Dead"}, std::nullopt, false},
      {{"é"}, std::nullopt, false},  // two bytes of UTF-8: not a character the game knows
      {{"r", false, true}, std::nullopt, false},
      {{"Escape", false, true}, std::nullopt, false},
      {{"1", true}, "1", true},
  };
  for (const auto& c : cases) {
    const WebKeyMeaning meaning = meaningOf(c.key);
    EXPECT_EQ(meaning.keyString, c.keyString) << c.key.key;
    EXPECT_EQ(meaning.keepFromBrowser, c.keptFromBrowser) << c.key.key;
    EXPECT_FALSE(meaning.fullScreenToggle) << c.key.key;
    EXPECT_EQ(meaning.soundKey, SoundKey::none) << c.key.key;
  }
}

// The volume keys are the page's, as on the desktop: never the game's, nor the browser's zoom.
TEST(WebKeys, CtrlWithMMinusOrPlusChangesTheSoundOnly) {
  const struct {
    WebKey key;
    SoundKey sound;
  } cases[] = {
      {{"m", false, true}, SoundKey::muteToggle}, {{"M", false, true}, SoundKey::muteToggle},
      {{"-", false, true}, SoundKey::quieter},    {{"+", false, true}, SoundKey::louder},
      {{"=", false, true}, SoundKey::louder},     {{"m", true, true}, SoundKey::none},
      {{"0", false, true}, SoundKey::none},
  };
  for (const auto& c : cases) {
    const WebKeyMeaning meaning = meaningOf(c.key);
    EXPECT_EQ(meaning.soundKey, c.sound) << c.key.key;
    EXPECT_FALSE(meaning.keyString) << c.key.key;
    EXPECT_EQ(meaning.keepFromBrowser, c.sound != SoundKey::none) << c.key.key;
  }
  // Without Ctrl they are the game's keys.
  EXPECT_EQ(meaningOf({"-"}).keyString, "-");
  EXPECT_EQ(meaningOf({"m"}).soundKey, SoundKey::none);
}

TEST(WebKeys, AltEnterTogglesFullScreenAndNeverReachesTheGame) {
  const WebKeyMeaning meaning = meaningOf({"Enter", true});
  EXPECT_TRUE(meaning.fullScreenToggle);
  EXPECT_FALSE(meaning.keyString);
  EXPECT_TRUE(meaning.keepFromBrowser);
}

}  // namespace
}  // namespace pathsong
