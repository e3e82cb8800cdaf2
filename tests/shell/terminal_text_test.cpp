// terminal_text_test.cpp -- names printed on a terminal line: controls escaped, the rest kept.
#include "shell/terminal_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace pathsong {
namespace {

TEST(TerminalText, ControlsBecomeEscapesAndEverythingElseStays) {
  const std::pair<std::string, std::string> cases[] = {
      {"titled.pic", "titled.pic"},
      {"a\nb", "a\\nb"},
      {"tab\there\r", "tab\\there\\r"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x99\xaa", "caf\xc3\xa9 \xe2\x99\xaa"},  // UTF-8 letters and signs
      {"csi\xc2\x9b"
       "2J",
       "csi\\xc2\\x9b2J"},               // U+009B, a control
      {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},  // U+00A0, no control
      {"lead at end\xc2", "lead at end\xc2"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(terminalText(text), shown) << text;
  }
}

// What writeTerminalLine puts into a file of its own.
std::string writtenLine(std::string_view text) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  writeTerminalLine(file.get(), text);
  std::rewind(file.get());
  std::string written;
  for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) {
    written += static_cast<char>(c);
  }
  return written;
}

TEST(TerminalText, EveryLineBeginsWithTheProgramsNameAndIsEscapedOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"no audio device", "pathsong: no audio device"},
      {"titled.pic is missing in /a\nb\x1b[c", "pathsong: titled.pic is missing in /a\\nb\\x1b[c"},
      {"an escape \\x1b shown already", "pathsong: an escape \\x1b shown already"},
      {"", "pathsong: "},
  };
  for (const auto& [text, line] : cases) {
    EXPECT_EQ(terminalLine(text), line) << text;
    EXPECT_EQ(writtenLine(text), line + "\n") << text;
    // A line made of text that was already made safe is the same line.
    EXPECT_EQ(terminalLine(terminalText(text)), line) << text;
  }
}

}  // namespace
}  // namespace pathsong
