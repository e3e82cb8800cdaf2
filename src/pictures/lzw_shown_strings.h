// lzw_shown_strings.h -- strings copied from where the display already shows them.
//
// When the picture's rows land on the display as they are decoded, unchanged and one straight
// after the other, every string of the table is on the display already: an entry is the
// string of one code followed by the first pixel of the next, and those were written side by
// side. So an entry needs only where that string starts and how long it is, and writing it out
// is one copy, however long it is. lzw_table.md shows this table beside the other one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pictures/picture_work_area.h"

namespace pathsong::lzw {

// An entry: bits 0 to 19 the offset of the string's first pixel from the picture's first
// pixel, bits 20 to 31 its length (at most 4095, the longest string the table can build).
inline constexpr unsigned kStartBits = 20;
inline constexpr std::uint32_t kStartMask = (1u << kStartBits) - 1;
// Rows are decoded in place only for pictures of fewer pixels than an entry can point to.
inline constexpr std::uint32_t kMaxInPlacePixels = 1u << kStartBits;
// Strings are copied in pieces of this many bytes while the row has room for the last piece.
inline constexpr unsigned kCopyPiece = 16;

// Copies count pixels from `from`, which ends at or before `to`, piece by piece. The last piece
// may copy pixels past the string: only from the display before `to`'s string, only onto the
// row before `room`, and those are written again before the row is finished.
inline void copyPixels(std::uint8_t* to, const std::uint8_t* from, unsigned count,
                       const std::uint8_t* room) {
  if (to + count + kCopyPiece - 1 > room) {
    std::memcpy(to, from, count);
    return;
  }
  for (unsigned at = 0; at < count; at += kCopyPiece) {
    std::uint8_t piece[kCopyPiece];
    std::memcpy(piece, from + at, kCopyPiece);
    std::memcpy(to + at, piece, kCopyPiece);
  }
}

// The table and the output of a picture whose rows are decoded in place.
class ShownStrings {
 public:
  ShownStrings(PictureWorkArea& area, std::uint8_t* image, std::uint8_t* row)
      : area_(area),
        table_(area.codeTable.data()),
        image_(image),
        out_(row + (area.rowPosition - area.imageLeft)),
        rowEnd_(row + (area.imageRight - area.imageLeft)),
        previousStart_(area.previousStart),
        previousLength_(area.previousLength) {}

  ~ShownStrings() {
    area_.rowPosition = static_cast<std::uint16_t>(area_.imageRight - (rowEnd_ - out_));
    area_.previousStart = previousStart_;
    area_.previousLength = static_cast<std::uint16_t>(previousLength_);
  }
  ShownStrings(const ShownStrings&) = delete;
  ShownStrings& operator=(const ShownStrings&) = delete;

  bool rowFull() const { return out_ == rowEnd_; }

  // The rest of a string that ran past the end of the last row.
  void placeWaiting() {
    const unsigned count = std::min<unsigned>(area_.pendingCount, rowEnd_ - out_);
    std::memcpy(out_, image_ + area_.pendingFrom, count);
    out_ += count;
    area_.pendingFrom += count;
    area_.pendingCount = static_cast<std::uint16_t>(area_.pendingCount - count);
  }

  // Each of the three writes a code's string and gives the entry the previous string makes
  // with the string's first pixel.
  std::uint32_t placeEntry(unsigned code, unsigned /*previousCode*/) {
    const std::uint32_t entry = table_[code];
    return place(entry & kStartMask, entry >> kStartBits);
  }
  std::uint32_t placeLiteral(unsigned code, unsigned /*previousCode*/) {
    const std::uint32_t made = nextEntry();
    previousStart_ = static_cast<std::uint32_t>(out_ - image_);
    previousLength_ = 1;
    *out_++ = static_cast<std::uint8_t>(code);
    return made;
  }
  // The code about to be made: the previous string and then its own first pixel, which is
  // the copy of the previous string straight after it, one pixel longer.
  std::uint32_t placeRepeat(unsigned /*previousCode*/) {
    return place(previousStart_, previousLength_ + 1);
  }

 private:
  std::uint32_t nextEntry() const { return previousStart_ | (previousLength_ + 1) << kStartBits; }

  std::uint32_t place(std::uint32_t start, unsigned length) {
    const std::uint32_t made = nextEntry();
    const std::uint8_t* const from = image_ + start;
    const unsigned room = static_cast<unsigned>(rowEnd_ - out_);
    previousStart_ = static_cast<std::uint32_t>(out_ - image_);
    previousLength_ = length;
    if (length <= room) [[likely]] {
      // A repeated string ends one pixel past its copy's start: that pixel is its first.
      const unsigned apart = static_cast<unsigned>(out_ - from);
      copyPixels(out_, from, std::min(length, apart), rowEnd_);
      if (length > apart) {
        out_[apart] = from[0];
      }
      out_ += length;
    } else {
      std::memcpy(out_, from, room);
      area_.pendingFrom = start + room;
      area_.pendingCount = static_cast<std::uint16_t>(length - room);
      out_ = rowEnd_;
    }
    return made;
  }

  PictureWorkArea& area_;
  std::uint32_t* const table_;
  std::uint8_t* const image_;
  std::uint8_t* out_;
  std::uint8_t* const rowEnd_;
  std::uint32_t previousStart_;
  unsigned previousLength_;
};

}  // namespace pathsong::lzw
