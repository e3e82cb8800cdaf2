// lzw_string_stack.cpp -- strings built on the string stack: the long ones and those that run
// past the end of their row.
#include <algorithm>

#include "pictures/lzw_table.h"

namespace pathsong::lzw {

// Builds a code's string backwards from the stack's top, because the table gives its last pixel
// first, then feeds it to rows in pieces. stackString leaves the unread span in pendingStart and
// pendingCount; each placeWaitingString call copies what the row has room for and moves both on.
unsigned stackString(PictureWorkArea& area, unsigned code, unsigned extra) {
  std::uint8_t* const bottom = area.stringStack.data();
  std::uint8_t* const top = bottom + kStringStackSize;
  std::uint8_t* out = top - extra;
  for (;;) {
    const std::uint32_t entry = area.codeTable[code];
    const unsigned length = lengthOf(entry);
    // A one-colour entry of known length ends the walk, since one fill writes all its remaining
    // pixels.
    if ((entry & kOneColour) != 0 && length != kUnknownLength) {
      checkInvariant(length <= static_cast<unsigned>(out - bottom));
      out -= length;
      fillColour(out, entry & kPixelBits, length);
      break;
    }
    checkInvariant(out != bottom);
    *--out = static_cast<std::uint8_t>(entry);
    code = prefixOf(entry);
  }
  // With extra 1, pixels 5 7 become 5 7 5, and pendingCount is 3.
  if (extra != 0) {
    top[-1] = out[0];
  }
  area.pendingStart = static_cast<std::uint16_t>(out - bottom);
  area.pendingCount = static_cast<std::uint16_t>(top - out);
  return out[0];
}

unsigned placeWaitingString(PictureWorkArea& area, unsigned rowPosition) {
  const unsigned count = std::min<unsigned>(area.pendingCount, area.imageRight - rowPosition);
  std::copy_n(area.stringStack.data() + area.pendingStart, count,
              area.rowBuffer.data() + rowPosition);
  area.pendingStart = static_cast<std::uint16_t>(area.pendingStart + count);
  area.pendingCount = static_cast<std::uint16_t>(area.pendingCount - count);
  return rowPosition + count;
}

}  // namespace pathsong::lzw
