// terminal_text.cpp -- the program's terminal lines, control characters shown as escapes.
#include "shell/terminal_text.h"

#include <array>

namespace pathsong {

namespace {

constexpr unsigned char kSpace = 0x20;
constexpr unsigned char kDelete = 0x7F;
// UTF-8 writes the second range of controls, U+0080 to U+009F, as C2 80 to C2 9F.
constexpr unsigned char kSecondRangeLead = 0xC2;
constexpr unsigned char kSecondRangeFirst = 0x80;
constexpr unsigned char kSecondRangeLast = 0x9F;
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kLineStartAfterName = ": ";

// The escape of one byte as it is printed: "\\n", or "\\x1b" for a control without a letter.
struct Escape {
  std::array<char, 4> text;
  std::size_t size;
  std::string_view view() const { return {text.data(), size}; }
};

Escape hexEscape(unsigned char byte) {
  return {{'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]}, 4};
}

Escape controlEscape(unsigned char byte) {
  switch (byte) {
    case '\n':
      return {{'\\', 'n'}, 2};
    case '\t':
      return {{'\\', 't'}, 2};
    case '\r':
      return {{'\\', 'r'}, 2};
    default:
      return hexEscape(byte);
  }
}

// Hands `text` to `put` piece by piece, every control character as its escape.
template <typename Put>
void escapeInto(std::string_view text, Put put) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte < kSpace || byte == kDelete) {
      put(controlEscape(byte).view());
    } else if (byte == kSecondRangeLead && next >= kSecondRangeFirst && next <= kSecondRangeLast) {
      put(hexEscape(byte).view());
      put(hexEscape(next).view());
      ++i;
    } else {
      put(text.substr(i, 1));
    }
  }
}

}  // namespace

std::string terminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  escapeInto(text, [&out](std::string_view piece) { out += piece; });
  return out;
}

std::string terminalLine(std::string_view text) {
  std::string out(kProgramName);
  out += kLineStartAfterName;
  out += terminalText(text);
  return out;
}

void writeTerminalLine(std::FILE* out, std::string_view text) {
  auto put = [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); };
  put(kProgramName);
  put(kLineStartAfterName);
  escapeInto(text, put);
  std::fputc('\n', out);
  std::fflush(out);
}

}  // namespace pathsong
