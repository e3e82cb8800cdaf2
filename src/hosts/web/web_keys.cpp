// web_keys.cpp -- browser key names to key strings, with the PC scan codes of keys without text.
#include "hosts/web/web_keys.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "machine/key_strings.h"

namespace pathsong {

namespace {

constexpr int kFunctionKeys = 12;

// Tab is not among them: on the page it moves the focus between the game and the controls.
constexpr std::array<std::pair<std::string_view, char>, 3> kControlKeys{{
    {"Escape", kEscape},
    {"Enter", kEnter},
    {"Backspace", kBackspace},
}};

// The place of the top row's digits: "Digit0" to "Digit9".
constexpr std::string_view kDigitPlace = "Digit";

constexpr std::array<std::pair<std::string_view, ScanCode>, 10> kScanCodeKeys{{
    {"ArrowUp", ScanCode::up},
    {"ArrowDown", ScanCode::down},
    {"ArrowLeft", ScanCode::left},
    {"ArrowRight", ScanCode::right},
    {"Home", ScanCode::home},
    {"End", ScanCode::end},
    {"PageUp", ScanCode::pageUp},
    {"PageDown", ScanCode::pageDown},
    {"Insert", ScanCode::insert},
    {"Delete", ScanCode::del},
}};

// F1 to F12 give 1 to 12; anything else 0.
int functionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.front() != 'F') {
    return 0;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
  if (error != std::errc{} || end != key.data() + key.size() || number < 1 ||
      number > kFunctionKeys) {
    return 0;
  }
  return number;
}

// The sound key that Ctrl with `key` is: M, Minus, Plus or Equals (the keypad's give the same).
SoundKey soundKeyOf(std::string_view key) {
  if (key == "m" || key == "M") {
    return SoundKey::muteToggle;
  }
  if (key == "-") {
    return SoundKey::quieter;
  }
  if (key == "+" || key == "=") {
    return SoundKey::louder;
  }
  return SoundKey::none;
}

// The digit of a top-row key's place, if `code` is one.
std::optional<char> digitOfPlace(std::string_view code) {
  if (code.size() != kDigitPlace.size() + 1 || !code.starts_with(kDigitPlace)) {
    return std::nullopt;
  }
  const char digit = code.back();
  if (digit < '0' || digit > '9') {
    return std::nullopt;
  }
  return digit;
}

}  // namespace

WebKeyMeaning meaningOf(const WebKey& key) {
  WebKeyMeaning meaning;
  if (key.alt && key.key == "Enter") {
    meaning.fullScreenToggle = true;
    meaning.keepFromBrowser = true;
    return meaning;
  }
  if (key.control) {
    // The volume keys are the page's own, as on the desktop (and so not the browser's zoom);
    // Ctrl+R, Ctrl+W and their kind stay the browser's; the game reads no Control keys.
    meaning.soundKey = key.alt ? SoundKey::none : soundKeyOf(key.key);
    meaning.keepFromBrowser = meaning.soundKey != SoundKey::none;
    return meaning;
  }
  if (!key.toGame) {
    return meaning;  // the focused control's key
  }
  if (const auto digit = digitOfPlace(key.code); digit && !key.alt) {
    meaning.keyString = std::string(1, *digit);
    meaning.keepFromBrowser = true;
    return meaning;
  }
  if (key.key.size() == 1 && isPrintable(key.key.front())) {
    meaning.keyString = std::string(key.key);
    meaning.keepFromBrowser = true;  // a space would scroll, a slash would search
    return meaning;
  }
  for (const auto& [name, code] : kControlKeys) {
    if (key.key == name) {
      meaning.keyString = std::string(1, code);
      meaning.keepFromBrowser = true;
      return meaning;
    }
  }
  for (const auto& [name, code] : kScanCodeKeys) {
    if (key.key == name) {
      meaning.keyString = extendedKey(code);
      meaning.keepFromBrowser = true;  // the page would scroll
      return meaning;
    }
  }
  if (const int number = functionKeyNumber(key.key); number != 0) {
    // The game reads them, but reloading, full screen and the developer tools stay.
    meaning.keyString = functionKey(number);
  }
  return meaning;
}

}  // namespace pathsong
