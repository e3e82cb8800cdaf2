// lzw_shown_strings.h -- strings copied from where the display already shows them.
//
// When the picture's rows land on the display as they are decoded, unchanged, every string of
// the table is on the display already: an entry is the string of one code followed by the
// first pixel of the next, and those were written side by side. So an entry needs only where
// that string starts and how long it is, and writing it out is one copy, however long it is.
// lzw_table.md shows this table beside the other one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pictures/gif/interlace.h"
#include "pictures/gif/picture_work_area.h"

namespace pathsong::lzw {

// An entry: bits 0 to 18 where the string starts, bits 20 to 31 its length (at most 4095, the
// longest string the table can build). Where it starts is counted from the picture's first
// pixel on the display, or, with bit 19 set, in the order of the data: the string then runs
// on from the end of one row of an interlaced picture into the next row of the data, which
// is elsewhere on the display, or lies in the picture's last row. A picture whose rows come in
// order lies on the display in that order too, and every entry counts on the display.
inline constexpr unsigned kStartBits = 19;
inline constexpr std::uint32_t kStartMask = (1u << kStartBits) - 1;
inline constexpr std::uint32_t kInDataOrder = 1u << kStartBits;
inline constexpr unsigned kShownLengthShift = kStartBits + 1;
// The entry of a root whose pixel is not on the display yet: no string is 0 pixels long.
inline constexpr std::uint32_t kNotShown = kInDataOrder;
// Rows are decoded in place only for pictures of fewer pixels than an entry can point to.
inline constexpr std::uint32_t kMaxInPlacePixels = 1u << kStartBits;
// Strings are copied in pieces of this many bytes where there is room for the last piece.
inline constexpr unsigned kCopyPiece = 16;

// Copies count pixels from `from` to `to`, two places that do not overlap, in pieces of
// kCopyPiece bytes, at least one; the last piece copies pixels past the string, which are
// written again before the row is finished. The caller makes sure both ends have room for it.
inline void copyInPieces(std::uint8_t* to, const std::uint8_t* from, unsigned count) {
  unsigned at = 0;
  do {
    std::uint8_t piece[kCopyPiece];
    std::memcpy(piece, from + at, kCopyPiece);
    std::memcpy(to + at, piece, kCopyPiece);
    at += kCopyPiece;
  } while (at < count);
}

// No root has been shown yet: a root's entry comes to say where its pixel was first written.
inline void setUpShownRoots(PictureWorkArea& area, unsigned clearCode) {
  std::fill_n(area.codeTable.begin(), clearCode, kNotShown);
}

// The table and the output of a picture whose rows are decoded in place, in the order of the
// display or interlaced.
template <bool kInterlaced>
class ShownStrings {
 public:
  ShownStrings(PictureWorkArea& area, std::uint8_t* image)
      : area_(area),
        image_(image),
        width_(area.imageWidth),
        height_(area.imageHeight),
        made_(area.previousMakes) {
    const int row = area.currentRow - area.imageTop;
    const int dataRow = kInterlaced ? dataRowOf(height_, area.interlacePass, row) : row;
    std::uint8_t* const rowStart = image + static_cast<std::ptrdiff_t>(row) * width_;
    out_ = rowStart + (area.rowPosition - area.imageLeft);
    rowEnd_ = rowStart + width_;
    // Strings in an interlaced picture's last row count in the order of the data, so that a
    // copy in pieces from any other never reads past the picture; none is copied in pieces.
    // There a literal's entry counts in the order of the data too: its place is counted
    // from a picture start moved by the data's lead and the flag.
    const bool lastOfInterlaced = kInterlaced && row == height_ - 1;
    breakEnd_ = lastOfInterlaced ? rowStart : rowEnd_;
    dataAhead_ = (dataRow - row) * static_cast<std::int32_t>(width_);
    literalBase_ = reinterpret_cast<std::uintptr_t>(image);
    if (lastOfInterlaced) {
      literalBase_ -= static_cast<std::uintptr_t>(dataAhead_) + kInDataOrder;
    }
  }

  ~ShownStrings() {
    area_.rowPosition = static_cast<std::uint16_t>(area_.imageRight - (rowEnd_ - out_));
    area_.previousMakes = madeToCarryOver();
  }
  ShownStrings(const ShownStrings&) = delete;
  ShownStrings& operator=(const ShownStrings&) = delete;

  bool rowFull() const { return out_ == rowEnd_; }

  // The rest of a string that ran past the end of the last row.
  void placeWaiting() {
    const unsigned count = std::min<unsigned>(area_.pendingCount, rowEnd_ - out_);
    const std::uint32_t from = area_.pendingFrom;
    if ((from & kInDataOrder) != 0) {
      copyInDataOrder(from & kStartMask, count);
    } else {
      std::memcpy(out_, image_ + from, count);
    }
    out_ += count;
    area_.pendingFrom += count;
    area_.pendingCount = static_cast<std::uint16_t>(area_.pendingCount - count);
  }

  // Each of the three writes a code's string and gives the entry the previous string makes
  // with the string's first pixel: a literal, a table entry, and the code about to be made.
  // A literal is one store, and its entry counts on the display (see madeToCarryOver for
  // the one that ends an interlaced row).
  std::uint32_t placeLiteral(unsigned code) {
    const std::uint32_t made = made_;
    made_ = literalOffset() | kLiteralMakes;
    *out_++ = static_cast<std::uint8_t>(code);
    return made;
  }
  // placeCode takes literals too, where they and entries come mixed: a root's pixel is then
  // copied from where it was first written, like any string; that first time it is one
  // store, and the root's entry comes to say where.
  std::uint32_t placeCode(unsigned code) {
    const std::uint32_t entry = area_.codeTable[code];
    const std::uint32_t made = made_;
    const unsigned length = entry >> kShownLengthShift;
    const std::uint8_t* const from = image_ + (entry & kStartMask);
    if ((entry & kInDataOrder) == 0 && hasRoomForPieces(length)) [[likely]] {
      made_ = shownOffset() | (length + 1) << kShownLengthShift;
      copyInPieces(out_, from, length);
      out_ += length;
    } else if (entry == kNotShown) {
      area_.codeTable[code] = startHere(1) | 1u << kShownLengthShift;
      rememberString(1);
      *out_++ = static_cast<std::uint8_t>(code);
    } else {
      place(entry & (kStartMask | kInDataOrder), length);
    }
    return made;
  }
  // The code about to be made is the entry the previous string makes: the previous string
  // once more and its first pixel, the previous string being the one just written before it
  // (or one that went on into a row of the data elsewhere). made_ holds that entry, so the
  // code itself, which the row-buffer strings need, tells nothing more here.
  std::uint32_t placeRepeat(unsigned /*code*/) {
    const std::uint32_t made = made_;
    const unsigned length = made >> kShownLengthShift;
    const std::uint8_t* const from = image_ + (made & kStartMask);
    if ((made & kInDataOrder) == 0 && hasRoomForPieces(length)) [[likely]] {
      made_ = shownOffset() | (length + 1) << kShownLengthShift;
      copyInPieces(out_, from, length - 1);
      out_[length - 1] = from[0];
      out_ += length;
    } else {
      place(made & (kStartMask | kInDataOrder), length);
    }
    return made;
  }

 private:
  // Whether a string of `length` pixels can be copied in pieces: the last piece stays in this
  // row (and the row is not an interlaced picture's last). Its reading stays in the picture: a
  // string before the output ends before it, and one after it lies in a row that has another after
  // it. The string and one pixel more then end inside the row too, so its entry counts on the
  // display without a test.
  bool hasRoomForPieces(unsigned length) const {
    return static_cast<std::ptrdiff_t>(length + kCopyPiece - 1) <= breakEnd() - out_;
  }

  // The length of the entry a literal makes, in its place.
  static constexpr std::uint32_t kLiteralMakes = 2u << kShownLengthShift;

  // Where strings break: the row's end, or in an interlaced picture's last row its start.
  const std::uint8_t* breakEnd() const {
    if constexpr (kInterlaced) {
      return breakEnd_;
    }
    return rowEnd_;
  }

  // The output's place on the display, counted from the picture's first pixel.
  std::uint32_t shownOffset() const { return static_cast<std::uint32_t>(out_ - image_); }

  // The output's place for a literal's entry: on the display, or in the order of the data in
  // an interlaced picture's last row.
  std::uint32_t literalOffset() const {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(out_) - literalBase_);
  }

  // The entry the previous string makes, for the next code. A literal (or any string) that
  // ends an interlaced row makes an entry that runs on into the next row of the data, which
  // lies elsewhere: it then counts in the order of the data. Only the last string of a row
  // can end it, so this is settled once a row, not on every code.
  std::uint32_t madeToCarryOver() const {
    if constexpr (kInterlaced) {
      const std::uint32_t start = made_ & kStartMask;
      const std::uint32_t rowEnd = static_cast<std::uint32_t>(rowEnd_ - image_);
      if ((made_ & kInDataOrder) == 0 && start + (made_ >> kShownLengthShift) > rowEnd) {
        return (made_ & ~kStartMask) | kInDataOrder |
               static_cast<std::uint32_t>(static_cast<std::int32_t>(start) + dataAhead_);
      }
    }
    return made_;
  }

  // Where a string of `length` pixels written at the output now starts, for its entry: on the
  // display, or in the order of the data when its entry and one pixel more would run past
  // the row of an interlaced picture.
  std::uint32_t startHere(unsigned length) const {
    if constexpr (kInterlaced) {
      if (static_cast<std::ptrdiff_t>(length) + 1 > breakEnd() - out_) {
        return kInDataOrder | dataOffset();
      }
    }
    return shownOffset();
  }

  // The string written at the output now, `length` long, is the previous one for the next
  // code, which makes an entry of it and one pixel more.
  void rememberString(unsigned length) {
    made_ = startHere(length) | (length + 1) << kShownLengthShift;
  }

  // Where the output is in the order of the data.
  std::uint32_t dataOffset() const {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(out_ - image_) + dataAhead_);
  }

  // Any string: one that runs past the end of the row, one in the order of the data, and a
  // repeat of the previous string, which ends one pixel past its copy's start, that pixel
  // being its first.
  void place(std::uint32_t start, unsigned length) {
    const unsigned count = std::min(length, static_cast<unsigned>(rowEnd_ - out_));
    rememberString(length);
    if ((start & kInDataOrder) != 0) {
      copyInDataOrder(start & kStartMask, count);
    } else {
      const std::uint8_t* const from = image_ + start;
      const auto apart = static_cast<unsigned>(out_ - from);
      std::memcpy(out_, from, std::min(count, apart));
      if (count > apart) {
        out_[apart] = from[0];
      }
    }
    if (count < length) {
      area_.pendingFrom = start + count;
      area_.pendingCount = static_cast<std::uint16_t>(length - count);
    }
    out_ += count;
  }

  // Writes `count` pixels of the data from pixel `from` of it on, row by row of the data,
  // at the output, in this row. When the string is a repeat whose last pixel is the first
  // one written here, that pixel is copied from there.
  void copyInDataOrder(std::uint32_t from, unsigned count) {
    const std::uint32_t to = dataOffset();
    const unsigned apart = to - from;
    const unsigned copied = std::min(count, apart);
    for (unsigned done = 0; done < copied;) {
      const std::uint32_t at = from + done;
      const unsigned dataRow = at / width_;
      const unsigned x = at - dataRow * width_;
      const unsigned piece = std::min(copied - done, width_ - x);
      const int row = kInterlaced ? pictureRowOf(height_, static_cast<int>(dataRow))
                                  : static_cast<int>(dataRow);
      std::memcpy(out_ + done, image_ + static_cast<std::ptrdiff_t>(row) * width_ + x, piece);
      done += piece;
    }
    if (count > apart) {
      out_[apart] = out_[0];
    }
  }

  PictureWorkArea& area_;
  std::uint8_t* const image_;
  const unsigned width_;
  const int height_;
  std::int32_t dataAhead_;  // the output's place in the data less its place on the display
  std::uint8_t* out_;
  std::uint8_t* rowEnd_;
  // An interlaced picture's strings that run past it break, and strings are copied in pieces
  // only before it.
  const std::uint8_t* breakEnd_;
  std::uintptr_t literalBase_;  // where a literal's place is counted from
  std::uint32_t made_;
};

}  // namespace pathsong::lzw
