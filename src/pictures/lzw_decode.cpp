// lzw_decode.cpp -- the image data: codes read least significant bit first, strings into rows.
#include <algorithm>
#include <bit>
#include <cstring>

#include "pictures/decoder.h"
#include "pictures/lzw_strings.h"

namespace pathsong {
namespace {

using lzw::copyPreviousString;
using lzw::kLengthShift;
using lzw::kLongestKept;
using lzw::kPixelBits;
using lzw::writeChain;
using lzw::writeString;

constexpr int kMaxMinimumCodeSize = 11;  // larger sizes would need codes above 12 bits
constexpr unsigned kBitBufferBits = 64;
constexpr unsigned kByteBits = 8;
constexpr unsigned kWideLoadBytes = 8;
constexpr unsigned kFullBitCount = 56;

// Places a string's pixels in the row buffer, finishing rows as they fill.
RowEnd placePixels(DecodeContext& context, const std::uint8_t* pixels, unsigned length) {
  PictureWorkArea& area = context.area;
  while (length > 0) {
    const unsigned room = area.imageRight - area.rowPosition;
    const unsigned count = std::min(length, room);
    std::memcpy(area.rowBuffer.data() + area.rowPosition, pixels, count);
    area.rowPosition = static_cast<std::uint16_t>(area.rowPosition + count);
    pixels += count;
    length -= count;
    if (area.rowPosition == area.imageRight && finishRow(context) == RowEnd::imageDone) {
      return RowEnd::imageDone;
    }
  }
  return RowEnd::more;
}

PictureStatus setUpCodes(PictureWorkArea& area) {
  std::uint8_t minimumCodeSize = 0;
  const PictureStatus status = readByte(area, minimumCodeSize);
  if (status != PictureStatus::ok) {
    return status;
  }
  if (minimumCodeSize > kMaxMinimumCodeSize) {
    return PictureStatus::badBlock;
  }
  const unsigned clearCode = 1u << minimumCodeSize;
  area.firstFreeCode = static_cast<std::uint16_t>(clearCode + 2);
  area.initialWidth = static_cast<std::uint8_t>(minimumCodeSize + 1);
  area.initialLimit = static_cast<std::uint16_t>(1u << area.initialWidth);
  area.initialMask = static_cast<std::uint16_t>(area.initialLimit - 1);
  for (unsigned root = 0; root < clearCode; ++root) {
    area.prefix[root] = static_cast<std::uint16_t>(root);
    area.suffix[root] = static_cast<std::uint16_t>((root & kPixelBits) | (1u << kLengthShift));
  }
  // The clear and end codes have the length 0 of a long string, which sends them off the
  // path of ordinary strings without a test of their own.
  for (unsigned code = clearCode; code < area.firstFreeCode; ++code) {
    area.prefix[code] = static_cast<std::uint16_t>(code);
    area.suffix[code] = 0;
  }
  area.currentRow = area.imageTop;
  area.rowPosition = area.imageLeft;
  return startSubBlock(area);
}

// The decoder's running values, held in registers while codes are decoded. They are written
// to the work area around every call of another step (a finished row, a new sub-block) and
// when the decoding ends, so that no register has to outlive such a call.
class CodeDecoder {
 public:
  explicit CodeDecoder(DecodeContext& context)
      : context_(context),
        area_(context.area),
        clearCode_(area_.firstFreeCode - 2u),
        firstFree_(area_.firstFreeCode),
        rowEnd_(area_.imageRight) {
    restore();
    resetCodes();
  }

  PictureStatus decode() {
    // The data's first code is taken as the code after a clear is.
    if (startAfterClear() == Flow::stop) {
      return leave();
    }
    for (;;) {
      const FastExit exit = decodeOrdinaryCodes();
      Flow flow = Flow::go;
      switch (exit.reason) {
        case ExitReason::refill:
          flow = refillOrStop();
          break;
        case ExitReason::code:
          flow = decodeCode(exit.code);
          break;
        case ExitReason::rowFull:
          flow = enterAfterFullRow(exit);
          break;
        case ExitReason::badChain:
          flow = stop(PictureStatus::badCode);
          break;
      }
      if (flow == Flow::stop) {
        return leave();
      }
    }
  }

 private:
  // Whether decoding goes on after a step; when it stops, result_ says how it ended.
  enum class Flow : std::uint8_t { go, stop };

  Flow stop(PictureStatus result) {
    result_ = result;
    return Flow::stop;
  }

  // Why the loop of ordinary codes handed over: the bit buffer needs the next sub-block, a
  // code (already taken) is not an ordinary one, the row is full (the code's string placed,
  // its entry not yet made) or a chain did not end on a root.
  enum class ExitReason : std::uint8_t { refill, code, rowFull, badChain };
  struct FastExit {
    ExitReason reason;
    unsigned code;
    unsigned first;
    unsigned length;
  };

  // The loop of ordinary codes: a code below nextCode whose string has a known length and fits
  // in the rest of the row. It runs on copies of the running values in registers, which it
  // writes back when anything else comes; with no call inside, none of them has to be kept
  // in memory.
  [[gnu::noinline]] FastExit decodeOrdinaryCodes() {
    std::uint64_t bits = bits_;
    unsigned bitCount = bitCount_;
    unsigned readPosition = readPosition_;
    const unsigned blockEnd = blockEnd_;
    unsigned width = width_;
    unsigned mask = mask_;
    unsigned limit = limit_;
    unsigned nextCode = nextCode_;
    unsigned previousCode = previousCode_;
    unsigned previousLength = previousLength_;
    unsigned rowPosition = rowPosition_;
    const unsigned rowEnd = rowEnd_;
    const unsigned firstFree = firstFree_;
    const unsigned imageLeft = area_.imageLeft;
    PictureWorkArea& area = area_;
    FastExit exit{ExitReason::refill, 0, 0, 0};
    for (;;) {
      if (bitCount < width) {
        if (blockEnd - readPosition < kWideLoadBytes) [[unlikely]] {
          break;
        }
        std::uint64_t word = 0;
        std::memcpy(&word, area.fileBuffer.data() + readPosition, kWideLoadBytes);
        if constexpr (std::endian::native == std::endian::big) {
          word = byteSwapped(word);
        }
        bits |= word << bitCount;
        readPosition += (kBitBufferBits - 1 - bitCount) / kByteBits;
        bitCount |= kFullBitCount;
      }
      const unsigned code = static_cast<unsigned>(bits) & mask;
      bits >>= width;
      bitCount -= width;
      std::uint8_t* const start = area.rowBuffer.data() + rowPosition;
      unsigned length = 0;
      unsigned root = 0;
      if (code < nextCode) [[likely]] {
        const unsigned entry = area.suffix[code];
        length = entry >> kLengthShift;
        if (length - 1u >= rowEnd - rowPosition) [[unlikely]] {
          exit = {ExitReason::code, code, 0, 0};
          break;
        }
        root = writeString(area, code, entry, start, length);
      } else {
        // The code about to be entered: the previous string and its own first pixel.
        length = previousLength + 1;
        if (code != nextCode || previousLength >= kLongestKept || length > rowEnd - rowPosition ||
            rowPosition + length + kWideLoadBytes > kRowBufferSize) [[unlikely]] {
          exit = {ExitReason::code, code, 0, 0};
          break;
        }
        if (rowPosition - imageLeft >= previousLength) {
          copyPreviousString(start, previousLength);
          root = start[0];
        } else {
          root = writeString(area, previousCode, area.suffix[previousCode], start, previousLength);
        }
        start[previousLength] = static_cast<std::uint8_t>(root);
      }
      if (root >= firstFree) [[unlikely]] {
        exit = {ExitReason::badChain, code, 0, 0};
        break;
      }
      rowPosition += length;
      if (rowPosition == rowEnd) [[unlikely]] {
        exit = {ExitReason::rowFull, code, root & kPixelBits, length};
        break;
      }
      if (nextCode < kMaxCodes) [[likely]] {
        area.prefix[nextCode] = static_cast<std::uint16_t>(previousCode);
        area.suffix[nextCode] = static_cast<std::uint16_t>((root & kPixelBits) |
                                                           ((previousLength + 1) << kLengthShift));
        ++nextCode;
        if (nextCode == limit && width < kMaxCodeWidth) [[unlikely]] {
          ++width;
          limit <<= 1;
          mask = (mask << 1) | 1;
        }
      }
      previousCode = code;
      previousLength = length;
    }
    bits_ = bits;
    bitCount_ = bitCount;
    readPosition_ = readPosition;
    width_ = width;
    mask_ = mask;
    limit_ = limit;
    nextCode_ = nextCode;
    previousCode_ = previousCode;
    previousLength_ = previousLength;
    rowPosition_ = rowPosition;
    return exit;
  }

  Flow refillOrStop() {
    const PictureStatus status = refillAcrossSubBlocks();
    return status == PictureStatus::ok ? Flow::go : stop(status);
  }

  // The row that the ordinary loop filled is drawn, then the code's entry is made.
  [[gnu::noinline]] Flow enterAfterFullRow(const FastExit& exit) {
    if (endRow() == RowEnd::imageDone) {
      return stop(PictureStatus::ok);
    }
    addEntry(exit.first);
    previousCode_ = exit.code;
    previousLength_ = exit.length;
    return Flow::go;
  }

  // Any code, already taken from the bit buffer.
  [[gnu::noinline]] Flow decodeCode(unsigned code) {
    if (code >= nextCode_) [[unlikely]] {
      return specialCode(code);
    }
    const unsigned entry = area_.suffix[code];
    const unsigned length = entry >> kLengthShift;
    unsigned first = 0;
    // A known length (not 0) that fits in the rest of the row: straight into place.
    if (length - 1u < rowEnd_ - rowPosition_) [[likely]] {
      const unsigned root =
          writeString(area_, code, entry, area_.rowBuffer.data() + rowPosition_, length);
      if (root >= firstFree_) [[unlikely]] {
        return stop(PictureStatus::badCode);
      }
      first = root & kPixelBits;
      rowPosition_ += length;
      if (rowPosition_ == rowEnd_ && endRow() == RowEnd::imageDone) [[unlikely]] {
        return stop(PictureStatus::ok);
      }
    } else if (code - clearCode_ < 2u) {
      return specialCode(code);
    } else if (placeByStack(code, StringKind::entry, first) == Flow::stop) {
      return Flow::stop;
    }
    addEntry(first);
    previousCode_ = code;
    previousLength_ = length != 0 ? length : std::min(stringLength_, kLongestKept);
    return Flow::go;
  }

  // The clear code, the end code and codes from nextCode on.
  Flow specialCode(unsigned code) {
    if (code == clearCode_) {
      resetCodes();
      return startAfterClear();
    }
    if (code == clearCode_ + 1) {
      return stop(PictureStatus::ok);  // the end code
    }
    if (code > nextCode_) {
      return stop(PictureStatus::badCode);
    }
    // The code about to be entered: the previous string followed by its own first pixel.
    const unsigned length = previousLength_ + 1;
    unsigned first = 0;
    if (previousLength_ < kLongestKept && rowPosition_ + length <= rowEnd_) {
      std::uint8_t* const start = area_.rowBuffer.data() + rowPosition_;
      if (rowPosition_ - area_.imageLeft >= previousLength_) {
        // The previous string lies just before, in this row: a copy of it, no chain to follow.
        std::memcpy(start, start - previousLength_, previousLength_);
        first = start[0];
      } else {
        const unsigned root =
            writeString(area_, previousCode_, area_.suffix[previousCode_], start, previousLength_);
        if (root >= firstFree_) {
          return stop(PictureStatus::badCode);
        }
        first = root & kPixelBits;
      }
      start[previousLength_] = static_cast<std::uint8_t>(first);
      rowPosition_ += length;
      if (rowPosition_ == rowEnd_ && endRow() == RowEnd::imageDone) {
        return stop(PictureStatus::ok);
      }
    } else if (placeByStack(code, StringKind::nextEntry, first) == Flow::stop) {
      return Flow::stop;
    }
    addEntry(first);
    previousCode_ = code;
    previousLength_ = std::min(length, kLongestKept);
    return Flow::go;
  }

  // After a clear code (and at the start of the data): more clear codes reset again, the end
  // code ends the image, and only a pixel may follow; it makes no entry.
  Flow startAfterClear() {
    for (;;) {
      unsigned code = 0;
      if (const PictureStatus status = takeCode(code); status != PictureStatus::ok) {
        return stop(status);
      }
      if (code == clearCode_) {
        resetCodes();
        continue;
      }
      if (code == clearCode_ + 1) {
        return stop(PictureStatus::ok);
      }
      if (code > clearCode_) {
        return stop(PictureStatus::badCode);
      }
      const unsigned pixel = code & kPixelBits;
      area_.rowBuffer[rowPosition_++] = static_cast<std::uint8_t>(pixel);
      previousCode_ = code;
      previousLength_ = 1;
      if (rowPosition_ == rowEnd_ && endRow() == RowEnd::imageDone) {
        return stop(PictureStatus::ok);
      }
      return Flow::go;
    }
  }

  enum class StringKind { entry, nextEntry };

  // A long string, or one that runs into the next row: built on the stack first, then placed.
  // Gives the string's first pixel and keeps its length in stringLength_.
  Flow placeByStack(unsigned code, StringKind kind, unsigned& first) {
    std::uint8_t* const stackTop = area_.stringStack.data() + kStringStackSize;
    // The code about to be entered ends with the first pixel of the previous string.
    std::uint8_t* const end = kind == StringKind::nextEntry ? stackTop - 1 : stackTop;
    const unsigned chainCode = kind == StringKind::nextEntry ? previousCode_ : code;
    const std::uint8_t* const string = writeChain(area_, chainCode, end);
    if (string == nullptr) {
      return stop(PictureStatus::badCode);
    }
    if (kind == StringKind::nextEntry) {
      *end = string[0];
    }
    stringLength_ = static_cast<unsigned>(stackTop - string);
    first = string[0];
    save();
    const RowEnd rowEnd = placePixels(context_, string, stringLength_);
    restore();
    return rowEnd == RowEnd::imageDone ? stop(PictureStatus::ok) : Flow::go;
  }

  RowEnd endRow() {
    save();
    const RowEnd end = finishRow(context_);
    restore();
    return end;
  }

  static std::uint64_t byteSwapped(std::uint64_t word) {
    std::uint64_t swapped = 0;
    for (unsigned i = 0; i < kWideLoadBytes; ++i) {
      swapped = (swapped << kByteBits) | ((word >> (kByteBits * i)) & kPixelBits);
    }
    return swapped;
  }

  // Takes the next code. The bit buffer is topped up from the sub-block at every code while
  // eight of its bytes remain; near a sub-block's end the slower byte-wise reader takes over.
  PictureStatus takeCode(unsigned& code) {
    if (blockEnd_ - readPosition_ >= kWideLoadBytes) [[likely]] {
      refillWide();
    } else if (bitCount_ < width_) {
      if (const PictureStatus status = refillAcrossSubBlocks(); status != PictureStatus::ok) {
        return status;
      }
    }
    code = static_cast<unsigned>(bits_) & mask_;
    bits_ >>= width_;
    bitCount_ -= width_;
    return PictureStatus::ok;
  }

  // Takes as many whole bytes of the sub-block as the bit buffer holds, eight read at once.
  // The bits above bitCount_ may already hold the bytes that follow; they are ORed in again.
  void refillWide() {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, area_.fileBuffer.data() + readPosition_, kWideLoadBytes);
    } else {
      for (unsigned i = 0; i < kWideLoadBytes; ++i) {
        word |= static_cast<std::uint64_t>(area_.fileBuffer[readPosition_ + i]) << (kByteBits * i);
      }
    }
    // As many bytes as make the count 56 to 63, which is the count with its bits 3 to 5 set.
    bits_ |= word << bitCount_;
    readPosition_ += (kBitBufferBits - 1 - bitCount_) / kByteBits;
    bitCount_ |= kFullBitCount;
  }

  // Tops up the bit buffer to at least the code width, across sub-block boundaries. Past a
  // size byte 0 or the end of the file, the load ends with dataEnded.
  PictureStatus refillAcrossSubBlocks() {
    while (bitCount_ < width_) {
      if (blockEnd_ - readPosition_ >= kWideLoadBytes) {
        refillWide();
      } else if (readPosition_ < blockEnd_) {
        while (readPosition_ < blockEnd_ && bitCount_ + kByteBits <= kBitBufferBits) {
          bits_ |= static_cast<std::uint64_t>(area_.fileBuffer[readPosition_]) << bitCount_;
          bitCount_ += kByteBits;
          ++readPosition_;
        }
      } else if (area_.dataOver != 0) {
        return PictureStatus::dataEnded;
      } else {
        save();
        const PictureStatus status = startSubBlock(area_);
        restore();
        if (status != PictureStatus::ok) {
          return status;
        }
      }
    }
    return PictureStatus::ok;
  }

  void resetCodes() {
    nextCode_ = area_.firstFreeCode;
    width_ = area_.initialWidth;
    limit_ = area_.initialLimit;
    mask_ = area_.initialMask;
  }

  // Enters the previous string followed by `pixel` at nextCode. Its length is one more than
  // the previous string's; 255 and more make 256, which the 16-bit entry keeps as 0.
  void addEntry(unsigned pixel) {
    if (nextCode_ >= kMaxCodes) {
      return;  // a full table stays as it is until the next clear code
    }
    area_.prefix[nextCode_] = static_cast<std::uint16_t>(previousCode_);
    area_.suffix[nextCode_] =
        static_cast<std::uint16_t>(pixel | ((previousLength_ + 1) << kLengthShift));
    ++nextCode_;
    if (nextCode_ == limit_ && width_ < kMaxCodeWidth) {
      ++width_;
      limit_ <<= 1;
      mask_ = (mask_ << 1) | 1;
    }
  }

  // The first pixel of a code's string (the chains of the table always end on a root).
  unsigned firstPixelOf(unsigned code) const {
    for (int step = 0; step < kMaxCodes && code >= firstFree_; ++step) {
      code = area_.prefix[code];
    }
    return code & kPixelBits;
  }

  void save() const {
    area_.bitBuffer = bits_;
    area_.bitCount = static_cast<std::uint8_t>(bitCount_);
    area_.readPosition = static_cast<std::uint16_t>(readPosition_);
    area_.subBlockLeft = static_cast<std::uint16_t>(blockEnd_ - readPosition_);
    area_.codeWidth = static_cast<std::uint8_t>(width_);
    area_.codeMask = static_cast<std::uint16_t>(mask_);
    area_.codeLimit = static_cast<std::uint16_t>(limit_);
    area_.nextCode = static_cast<std::uint16_t>(nextCode_);
    area_.previousCode = static_cast<std::uint16_t>(previousCode_);
    area_.rowPosition = static_cast<std::uint16_t>(rowPosition_);
  }

  void restore() {
    bits_ = area_.bitBuffer;
    bitCount_ = area_.bitCount;
    readPosition_ = area_.readPosition;
    blockEnd_ = readPosition_ + area_.subBlockLeft;
    width_ = area_.codeWidth;
    mask_ = area_.codeMask;
    limit_ = area_.codeLimit;
    nextCode_ = area_.nextCode;
    previousCode_ = area_.previousCode;
    rowPosition_ = area_.rowPosition;
  }

  PictureStatus leave() {
    save();
    area_.firstPixel = static_cast<std::uint16_t>(firstPixelOf(previousCode_));
    return result_;
  }

  DecodeContext& context_;
  PictureWorkArea& area_;
  const unsigned clearCode_;
  const unsigned firstFree_;
  const unsigned rowEnd_;
  std::uint64_t bits_ = 0;
  unsigned bitCount_ = 0;
  unsigned readPosition_ = 0;
  unsigned blockEnd_ = 0;  // the read position at which the current sub-block ends
  unsigned width_ = 0;
  unsigned mask_ = 0;
  unsigned limit_ = 0;
  unsigned nextCode_ = 0;
  unsigned previousCode_ = 0;
  unsigned previousLength_ = 0;  // 255 for every longer string
  unsigned rowPosition_ = 0;
  unsigned stringLength_ = 0;
  PictureStatus result_ = PictureStatus::ok;
};

}  // namespace

PictureStatus decodeImage(DecodeContext& context) {
  const PictureStatus status = setUpCodes(context.area);
  if (status != PictureStatus::ok) {
    return status;
  }
  CodeDecoder decoder(context);
  return decoder.decode();
}

}  // namespace pathsong
