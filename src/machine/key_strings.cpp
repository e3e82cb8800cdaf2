// key_strings.cpp -- lowerCase and numericValue, the two ways the game reads a key string.
#include "machine/key_strings.h"

#include <cstdint>
#include <string>

namespace pathsong {

std::string lowerCase(std::string_view text) {
  std::string lowered(text);
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    char& c = lowered[i];
    if (c == '\0') {
      // Code 0 and the scan code after it stay as they are: the scan code of Up is 'H'.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lowered;
}

std::int64_t numericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Digits beyond this are not counted. A fixed width: `long` is 32 bits on some targets
  // (WebAssembly, 64-bit Windows), where this limit would not fit.
  constexpr std::int64_t kLimit = 1'000'000'000'000;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < kLimit) {
      value = value * 10 + (text[i] - '0');
    }
  }
  return negative ? -value : value;
}

}  // namespace pathsong
