// lzw_table.h -- the code table: its roots, its entries, and writing out a code's string.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pictures/gif/lzw_code_reader.h"
#include "pictures/gif/picture_work_area.h"

namespace pathsong::lzw {

// See lzw_table.md for a worked example of the table. An entry of codeTable holds, from its
// lowest bit:
//   bits 0 to 7    the last pixel of the code's string;
//   bits 8 to 18   the string's length, or kUnknownLength from 2047 pixels on;
//   bit 19         kOneColour: the string is one colour throughout;
//   bits 20 to 31  the code of the string without its last pixel. A root's is the root itself,
//                  so a walk that runs past a string's first pixel keeps finding that pixel.
// A one-colour string is written with one fill, and the walk down any other string stops at
// the first one-colour code of known length that it meets (every root is one).
inline constexpr unsigned kPixelBits = 0xFF;
inline constexpr unsigned kLengthShift = 8;
inline constexpr unsigned kLengthBits = 0x7FF;
inline constexpr unsigned kUnknownLength = kLengthBits;  // longer than any row, so never placed
inline constexpr std::uint32_t kOneColour = 1u << 19;
inline constexpr unsigned kPrefixShift = 20;
// Strings up to this long are written without a test on their length or colours.
inline constexpr unsigned kShortString = 3;

// nextCode after a clear code and at the start of the data: the end code. The literal that
// must follow makes its entry there like any other code, but no code reads the end code's
// slot, so the decoder needs no test for a code without a previous one.
constexpr unsigned afterClear(unsigned clearCode) {
  return clearCode + 1;
}

inline unsigned lengthOf(std::uint32_t entry) {
  return (entry >> kLengthShift) & kLengthBits;
}
inline unsigned prefixOf(std::uint32_t entry) {
  return entry >> kPrefixShift;
}

// A string of the table is never longer than the string stack (at most 4094 pixels and the
// one more pixel of a code equal to nextCode) and every walk ends on a root. These hold for
// any table the decoder builds, whatever the file; the checks stop the program rather than
// let a fault in the decoder write outside its buffers.
inline void checkInvariant(bool holds) {
  if (!holds) [[unlikely]] {
    std::abort();
  }
}

// Sets out[0] to out[count - 1] to `colour` with as few stores as the count allows: the stores
// of 8 (or 4, or 2) bytes overlap where the count is not a multiple of their size.
inline void fillColour(std::uint8_t* out, unsigned colour, unsigned count) {
  const auto store = [out, colour](unsigned at, auto bytes) {
    using Word = decltype(bytes);
    const Word word = static_cast<Word>(colour * (static_cast<Word>(~Word{0}) / kPixelBits));
    std::memcpy(out + at, &word, sizeof(Word));
  };
  if (count == 1) {
    out[0] = static_cast<std::uint8_t>(colour);
  } else if (count >= sizeof(std::uint64_t)) {
    for (unsigned at = 0; at + sizeof(std::uint64_t) < count; at += sizeof(std::uint64_t)) {
      store(at, std::uint64_t{});
    }
    store(count - sizeof(std::uint64_t), std::uint64_t{});
  } else if (count >= sizeof(std::uint32_t)) {
    store(0, std::uint32_t{});
    store(count - sizeof(std::uint32_t), std::uint32_t{});
  } else {
    store(0, std::uint16_t{});
    store(count - sizeof(std::uint16_t), std::uint16_t{});
  }
}

// Codes below the clear code stand for themselves: one pixel, the code's low 8 bits.
inline void setUpRoots(PictureWorkArea& area, unsigned clearCode) {
  for (unsigned root = 0; root < clearCode; ++root) {
    area.codeTable[root] =
        (root & kPixelBits) | (1u << kLengthShift) | kOneColour | (root << kPrefixShift);
  }
}

// The entry that the string of `previous` (whose entry is `before`) followed by `pixel` makes.
inline std::uint32_t entryAfter(unsigned previous, std::uint32_t before, unsigned pixel) {
  const unsigned length = lengthOf(before);
  const unsigned newLength = length + (length != kUnknownLength ? 1 : 0);
  const bool oneColour = (before & kOneColour) != 0 && (before & kPixelBits) == pixel;
  return pixel | (newLength << kLengthShift) | (oneColour ? kOneColour : 0) |
         (previous << kPrefixShift);
}

// Writes the string of `code`, `length` pixels (its known length), into out[0] to
// out[length - 1] and returns its first pixel. A short string takes its pixels straight from
// the chain: its middle pixel goes to (length - 1) / 2, which is out[0] for a length of 2,
// written again from the root. A longer one is written from its end back to the one-colour
// code it starts with, which is filled in.
inline unsigned writeString(const PictureWorkArea& area, unsigned code, std::uint8_t* out,
                            unsigned length) {
  const std::uint32_t* const table = area.codeTable.data();
  std::uint32_t entry = table[code];
  if (length <= kShortString) {
    out[length - 1] = static_cast<std::uint8_t>(entry);
    entry = table[prefixOf(entry)];
    out[(length - 1) / 2] = static_cast<std::uint8_t>(entry);
    const unsigned first = prefixOf(entry) & kPixelBits;  // a root, whose pixel is its code
    out[0] = static_cast<std::uint8_t>(first);
    return first;
  }
  for (unsigned at = length - 1;; --at) {
    if ((entry & kOneColour) != 0) {
      const unsigned pixel = entry & kPixelBits;
      fillColour(out, pixel, at + 1);
      return pixel;
    }
    checkInvariant(at != 0);
    out[at] = static_cast<std::uint8_t>(entry);
    entry = table[prefixOf(entry)];
  }
}

// For a string whose length the table does not keep or that runs past its row: writes the
// string of `code`, followed by its own first pixel when `extra` is 1, onto the string stack
// as the string waiting to be placed, and returns its first pixel.
inline unsigned stackString(PictureWorkArea& area, unsigned code, unsigned extra) {
  std::uint8_t* const bottom = area.stringStack.data();
  std::uint8_t* const top = bottom + kStringStackSize;
  std::uint8_t* out = top - extra;
  for (;;) {
    const std::uint32_t entry = area.codeTable[code];
    const unsigned length = lengthOf(entry);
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
  if (extra != 0) {
    top[-1] = out[0];
  }
  area.pendingStart = static_cast<std::uint16_t>(out - bottom);
  area.pendingCount = static_cast<std::uint16_t>(top - out);
  return out[0];
}

// Places as much of the waiting string as fits in the row from `rowPosition` on; returns the
// row position after it.
inline unsigned placeWaitingString(PictureWorkArea& area, unsigned rowPosition) {
  const unsigned count = std::min<unsigned>(area.pendingCount, area.imageRight - rowPosition);
  std::copy_n(area.stringStack.data() + area.pendingStart, count,
              area.rowBuffer.data() + rowPosition);
  area.pendingStart = static_cast<std::uint16_t>(area.pendingStart + count);
  area.pendingCount = static_cast<std::uint16_t>(area.pendingCount - count);
  return rowPosition + count;
}

// The table and the output of a picture whose rows are built in the row buffer.
class TableStrings {
 public:
  explicit TableStrings(PictureWorkArea& area)
      : area_(area),
        table_(area.codeTable.data()),
        row_(area.rowBuffer.data()),
        rowPosition_(area.rowPosition),
        imageLeft_(area.imageLeft),
        rowEnd_(area.imageRight),
        previousCode_(area.previousCode),
        previousEntry_(table_[previousCode_]) {}

  ~TableStrings() {
    area_.rowPosition = static_cast<std::uint16_t>(rowPosition_);
    area_.previousCode = static_cast<std::uint16_t>(previousCode_);
  }
  TableStrings(const TableStrings&) = delete;
  TableStrings& operator=(const TableStrings&) = delete;

  bool rowFull() const { return rowPosition_ == rowEnd_; }

  // The rest of a string that ran past the end of the last row.
  void placeWaiting() { rowPosition_ = placeWaitingString(area_, rowPosition_); }

  // Each of the three writes a code's string and gives the entry the previous string makes
  // with the string's first pixel: a literal, a table entry, and `code`, the code about to be
  // made, whose entry the next one builds on.
  std::uint32_t placeLiteral(unsigned code) {
    const unsigned pixel = code & kPixelBits;
    row_[rowPosition_++] = static_cast<std::uint8_t>(pixel);
    return madeWith(code, pixel);
  }
  std::uint32_t placeCode(unsigned code) { return madeWith(code, placeString(code, 0)); }
  std::uint32_t placeRepeat(unsigned code) {
    previousEntry_ = entryAfter(previousCode_, previousEntry_, placeString(previousCode_, 1));
    previousCode_ = code;
    return previousEntry_;
  }

 private:
  // The entry the previous string makes with `first`, the first pixel of the string of
  // `code`, which becomes the previous one.
  std::uint32_t madeWith(unsigned code, unsigned first) {
    const std::uint32_t made = entryAfter(previousCode_, previousEntry_, first);
    previousCode_ = code;
    previousEntry_ = table_[code];
    return made;
  }

  // Places the string of `code`, and when `extra` is 1 its first pixel once more, at the row
  // position; gives the string's first pixel.
  unsigned placeString(unsigned code, unsigned extra) {
    const unsigned length = lengthOf(table_[code]);
    if (length - 1 < rowEnd_ - rowPosition_ - extra) [[likely]] {
      std::uint8_t* const start = row_ + rowPosition_;
      unsigned first = 0;
      if (extra != 0 && length > kShortString && rowPosition_ - imageLeft_ >= length) {
        // The previous string is the one just placed before it in this row: copied from there.
        std::memcpy(start, start - length, length);
        first = start[0];
      } else {
        first = writeString(area_, code, start, length);
      }
      if (extra != 0) {
        start[length] = static_cast<std::uint8_t>(first);
      }
      rowPosition_ += length + extra;
      return first;
    }
    // Built on the string stack, then placed; what does not fit waits for the next row.
    const unsigned first = stackString(area_, code, extra);
    rowPosition_ = placeWaitingString(area_, rowPosition_);
    return first;
  }

  PictureWorkArea& area_;
  const std::uint32_t* const table_;
  std::uint8_t* const row_;
  unsigned rowPosition_;
  const unsigned imageLeft_;
  const unsigned rowEnd_;
  unsigned previousCode_;  // the code before the next one
  std::uint32_t previousEntry_;
};

}  // namespace pathsong::lzw
