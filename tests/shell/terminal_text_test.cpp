// terminal_text_test.cpp -- names printed on a terminal line: controls escaped, the rest kept.
#include "shell/terminal_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pathsong
