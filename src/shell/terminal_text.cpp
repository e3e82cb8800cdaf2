// terminal_text.cpp -- control characters in names shown as escapes.
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr unsigned char kSpace = 0x20;
constexpr unsigned char kDelete = 0x7F;
// UTF-8 writes the second range of controls, U+0080 to U+009F, as C2 80 to C2 9F.
constexpr unsigned char kSecondRangeLead = 0xC2;
constexpr unsigned char kSecondRangeFirst = 0x80;
constexpr unsigned char kSecondRangeLast = 0x9F;
constexpr std::string_view kHexDigits = "0123456789abcdef";

void appendHex(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

void appendControl(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      appendHex(out, byte);
  }
}

}  // namespace

std::string terminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte < kSpace || byte == kDelete) {
      appendControl(out, byte);
    } else if (byte == kSecondRangeLead && next >= kSecondRangeFirst && next <= kSecondRangeLast) {
      appendHex(out, byte);
      appendHex(out, next);
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace pathsong
