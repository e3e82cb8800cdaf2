// web_keys_test.cpp -- browser key names become the desktop's key strings.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>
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
      {{"Tab"}, std::nullopt, false},  // the browser's: it moves the focus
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

// The top row's keys give their digits by place on every layout; a typed digit from
// anywhere else stays a digit; every other key is as typed.
TEST(WebKeys, TheTopRowGivesItsDigitsByPlace) {
  const struct {
    WebKey key;
    std::optional<std::string> keyString;
  } cases[] = {
      // French: & é " ' ( - without Shift, the digits with it.
      {{"&", false, false, "Digit1"}, "1"},
      {{"\xC3\xA9", false, false, "Digit2"}, "2"},
      {{"\"", false, false, "Digit3"}, "3"},
      {{"'", false, false, "Digit4"}, "4"},
      {{"(", false, false, "Digit5"}, "5"},
      {{"-", false, false, "Digit6"}, "6"},
      {{"\xC3\xA8", false, false, "Digit7"}, "7"},
      {{"\xC3\xA0", false, false, "Digit0"}, "0"},
      {{"1", false, false, "Digit1"}, "1"},
      // US: Shift+1 types ! and is 1 by its place.
      {{"!", false, false, "Digit1"}, "1"},
      {{"6", false, false, "Digit6"}, "6"},
      // The keypad with NumLock on types digits; with it off it types nothing the game reads
      // at a choice (End is a key without a character, which only leaves a picture).
      {{"1", false, false, "Numpad1"}, "1"},
      {{"End", false, false, "Numpad1"}, extendedKey(ScanCode::end)},
      {{"Clear", false, false, "Numpad5"}, std::nullopt},
      // An on-screen key or another keyboard's digit: no place, what is typed counts.
      {{"4"}, "4"},
      // Letters, Escape and the rest as typed: D and R stay where the layout puts them.
      {{"d", false, false, "KeyD"}, "d"},
      {{"q", false, false, "KeyA"}, "q"},
      {{"Escape", false, false, "Escape"}, "\x1b"},
      // With Alt the place gives nothing; what is typed stays (as Alt+1 always did).
      {{"&", true, false, "Digit1"}, "&"},
      // Names that only look like a digit's place.
      {{"x", false, false, "Digit"}, "x"},
      {{"x", false, false, "Digit12"}, "x"},
      {{"x", false, false, "DigitA"}, "x"},
  };
  for (const auto& c : cases) {
    const WebKeyMeaning meaning = meaningOf(c.key);
    EXPECT_EQ(meaning.keyString, c.keyString) << c.key.key << " at " << c.key.code;
  }
  // Ctrl with a digit's place stays the browser's (Ctrl+1 picks the first tab).
  EXPECT_FALSE(meaningOf({"&", false, true, "Digit1"}).keyString);
  EXPECT_FALSE(meaningOf({"&", false, true, "Digit1"}).keepFromBrowser);
}

// With a control of the page focused, its keys are its own: nothing reaches the game and the
// browser acts (Space and Enter press the button, the arrows move the slider); the page's
// hot keys still work.
TEST(WebKeys, AFocusedControlKeepsItsKeysButNotTheHotKeys) {
  for (const WebKey& key : std::initializer_list<WebKey>{
           {" ", false, false, "Space", false},
           {"Enter", false, false, "Enter", false},
           {"1", false, false, "Digit1", false},
           {"&", false, false, "Digit1", false},
           {"ArrowLeft", false, false, "ArrowLeft", false},
           {"Escape", false, false, "Escape", false},
       }) {
    const WebKeyMeaning meaning = meaningOf(key);
    EXPECT_FALSE(meaning.keyString) << key.key;
    EXPECT_FALSE(meaning.keepFromBrowser) << key.key;
  }
  EXPECT_TRUE(meaningOf({"Enter", true, false, "Enter", false}).fullScreenToggle);
  EXPECT_EQ(meaningOf({"m", false, true, "KeyM", false}).soundKey, SoundKey::muteToggle);
  // Tab is never the game's, focused or not.
  EXPECT_FALSE(meaningOf({"Tab", false, false, "Tab", true}).keyString);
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
