// lzw_strings.h -- the strings of the code table written into the row or onto the stack.
#pragma once

#include <cstdint>
#include <cstring>

#include "pictures/picture_work_area.h"

namespace pathsong::lzw {

inline constexpr unsigned kPixelBits = 0xFF;
inline constexpr unsigned kGroupBytes = 8;

// A table entry keeps its string's length, when below 256, in the suffix entry's high byte
// beside the last pixel; 0 there means a longer string, which is built on the stack because
// its length is not known before the chain has been followed. The entry of a code below
// firstFreeCode (a root) leads to itself and holds its own pixel and the length 1, so that a
// walk down a chain may run past the string's first pixel and keep finding that pixel.
inline constexpr int kLengthShift = 8;
inline constexpr unsigned kLongestKept = 255;
// Strings up to this long (nearly every string of noise) are written with no test on their
// length: two table steps and the root.
inline constexpr unsigned kShortString = 3;

// Writes the string of `code`, `length` (1 to 255) pixels, backwards from start[length - 1]
// to start[0], and returns the root the chain ends on, whose low byte is the first pixel.
// `entry` is the code's suffix entry, read whole by the caller: a byte read of its length
// alone right after the entry was made could not take the value from the pending store.
// A short string (1 to 3 pixels) is written without a test of its length: its middle pixel
// goes to (length - 1) / 2, which is the start for lengths 1 and 2, where a root's entry puts
// the root's own pixel again.
inline unsigned writeString(const PictureWorkArea& area, unsigned code, unsigned entry,
                            std::uint8_t* start, unsigned length) {
  const std::uint16_t* suffix = area.suffix.data();
  const std::uint16_t* prefix = area.prefix.data();
  start[length - 1] = static_cast<std::uint8_t>(entry);
  const unsigned second = prefix[code];
  start[(length - 1) / 2] = static_cast<std::uint8_t>(suffix[second]);
  code = prefix[second];
  start[0] = static_cast<std::uint8_t>(code);
  if (length > kShortString) [[unlikely]] {
    code = second;
    for (unsigned at = length - 1; at-- > 0;) {
      start[at] = static_cast<std::uint8_t>(suffix[code]);
      code = prefix[code];
    }
  }
  return code;
}

// Writes the string of `code` backwards ending just before `end`, following the chain down to
// a code below firstFreeCode; returns its first byte, or nullptr when the chain would leave
// the stack (never for a table the decoder builds).
inline std::uint8_t* writeChain(const PictureWorkArea& area, unsigned code, std::uint8_t* end) {
  const std::uint16_t* suffix = area.suffix.data();
  const std::uint16_t* prefix = area.prefix.data();
  const unsigned firstFree = area.firstFreeCode;
  const std::uint8_t* const bottom = area.stringStack.data();
  std::uint8_t* out = end;
  while (code >= firstFree) {
    if (out == bottom) {
      return nullptr;
    }
    *--out = static_cast<std::uint8_t>(suffix[code]);
    code = prefix[code];
  }
  if (out == bottom) {
    return nullptr;
  }
  *--out = static_cast<std::uint8_t>(code);
  return out;
}

// Repeats the `length` pixels just before `start` from `start` on, eight at a time; the
// bytes after them, up to the next multiple of eight, take stale values that the next
// strings overwrite. A group read after the first may hold pixels the one before wrote,
// which are the ones that stood there.
inline void copyPreviousString(std::uint8_t* start, unsigned length) {
  const std::uint8_t* from = start - length;
  for (unsigned done = 0; done < length; done += kGroupBytes) {
    std::uint64_t group = 0;
    std::memcpy(&group, from + done, kGroupBytes);
    std::memcpy(start + done, &group, kGroupBytes);
  }
}

}  // namespace pathsong::lzw
