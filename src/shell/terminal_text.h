// terminal_text.h -- names made safe to print in a line for a person at a terminal.
#pragma once

#include <string>
#include <string_view>

namespace pathsong {

// `text` with every control character shown as an escape (\n, \t, \r, \x1b, and \xc2\x9b for
// a control of the second range in UTF-8), so a file or folder name can neither split the
// line it is printed in nor drive the terminal. Other bytes, UTF-8 letters among them, stay.
std::string terminalText(std::string_view text);

}  // namespace pathsong
