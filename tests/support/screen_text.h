// screen_text.h -- reading the text grid back from pixels: which character a cell shows.
#pragma once

#include <optional>
#include <string>

#include "machine/host.h"

namespace pathsong::testing {

// The printable character (32 to 126) whose glyph fills the cell at (row, column) exactly,
// in text colour on black; nothing when the cell shows anything else.
std::optional<char> cellCharacter(const Pixels& pixels, int row, int column);

// The row's characters from column 1 to 80, '?' for a cell that is no character, with
// trailing blanks removed.
std::string rowText(const Pixels& pixels, int row);

// True when every pixel of the cell has colour index `colour`.
bool cellFilledWith(const Pixels& pixels, int row, int column, std::uint8_t colour);

}  // namespace pathsong::testing
