// terminal_text.h -- the program's lines for a person at a terminal, and names made safe
// to print in them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pathsong {

// The program's name, which begins every line it writes for a person at a terminal.
inline constexpr std::string_view kProgramName = "pathsong";

// `text` with every control character shown as an escape (\n, \t, \r, \x1b, and \xc2\x9b for
// a control of the second range in UTF-8), so a file or folder name can neither split the
// line it is printed in nor drive the terminal. Other bytes, UTF-8 letters among them, stay.
std::string terminalText(std::string_view text);

// `text` as one line of the program: "pathsong: ", then the text made safe (terminalText).
std::string terminalLine(std::string_view text);

// Writes terminalLine(text) and a line end to `out` without asking for memory, so that even
// the report of running out of it reaches the terminal.
void writeTerminalLine(std::FILE* out, std::string_view text);

}  // namespace pathsong
