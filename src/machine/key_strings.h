// key_strings.h -- key strings: the form of a keyboard poll's result, the scan codes used,
// and the two ways the game reads one (key_strings.cpp).
//
// A key with a character is the one-character string of its code (Escape is "\x1b",
// Enter "\r", Backspace "\b", Tab "\t"). A key without one is two characters: code 0 and
// the key's PC scan code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pathsong {

// The codes of the keys with a character that the game and its services look at.
inline constexpr char kEscape = 27;
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;

// The characters the game's own text knows: printable ASCII, space to tilde.
inline constexpr char kFirstPrintable = 32;
inline constexpr char kLastPrintable = 126;

constexpr bool isPrintable(char c) {
  return c >= kFirstPrintable && c <= kLastPrintable;
}

// The key string of Escape.
inline constexpr std::string_view kEscapeKey{&kEscape, 1};

// True for the key string of Escape, which ends the program wherever the game listens.
constexpr bool isEscape(std::string_view key) {
  return key == kEscapeKey;
}

// PC scan codes of the keys that have no character.
enum class ScanCode : std::uint8_t {
  up = 72,
  down = 80,
  left = 75,
  right = 77,
  home = 71,
  end = 79,
  pageUp = 73,
  pageDown = 81,
  insert = 82,
  del = 83,
  f1 = 59,  // F1 to F10 are 59 to 68
  f10 = 68,
  f11 = 133,
  f12 = 134,
};

// The two-character key string of a key without a character.
inline std::string extendedKey(ScanCode code) {
  return std::string{'\0', static_cast<char>(code)};
}

// The key string of function key F1 to F12.
inline std::string functionKey(int number) {
  if (number <= 10) {
    return std::string{'\0', static_cast<char>(static_cast<int>(ScanCode::f1) + number - 1)};
  }
  return extendedKey(number == 11 ? ScanCode::f11 : ScanCode::f12);
}

// The key string lowered as the game compares it: A to Z become a to z; a scan code after
// code 0 stays as it is.
std::string lowerCase(std::string_view text);
// The number a key string begins with (after spaces and a sign), 0 when none.
std::int64_t numericValue(std::string_view text);

}  // namespace pathsong
