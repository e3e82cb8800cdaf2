// lzw_decode.cpp -- the image data: codes read least significant bit first, strings into rows.
#include <algorithm>
#include <bit>
#include <cstring>

#include "pictures/decoder.h"

namespace pathsong {
namespace {

constexpr int kMaxMinimumCodeSize = 11;  // larger sizes would need codes above 12 bits
constexpr std::uint8_t kPixelBits = 0xFF;
constexpr int kWordBytes = 4;

// Tops up the bit buffer to at least the code width, across sub-block boundaries. Past a
// size byte 0 or the end of the file, the load ends with dataEnded.
PictureStatus fillBits(PictureWorkArea& area) {
  while (area.bitCount < area.codeWidth) {
    if (area.subBlockLeft >= kWordBytes) {
      const std::uint8_t* bytes = area.fileBuffer.data() + area.readPosition;
      const std::uint64_t word = static_cast<std::uint64_t>(bytes[0]) |
                                 (static_cast<std::uint64_t>(bytes[1]) << 8) |
                                 (static_cast<std::uint64_t>(bytes[2]) << 16) |
                                 (static_cast<std::uint64_t>(bytes[3]) << 24);
      area.bitBuffer |= word << area.bitCount;
      area.bitCount = static_cast<std::uint8_t>(area.bitCount + 32);
      area.readPosition = static_cast<std::uint16_t>(area.readPosition + kWordBytes);
      area.subBlockLeft = static_cast<std::uint16_t>(area.subBlockLeft - kWordBytes);
    } else if (area.subBlockLeft > 0) {
      area.bitBuffer |= static_cast<std::uint64_t>(area.fileBuffer[area.readPosition])
                        << area.bitCount;
      area.bitCount = static_cast<std::uint8_t>(area.bitCount + 8);
      ++area.readPosition;
      --area.subBlockLeft;
    } else if (area.dataOver != 0) {
      return PictureStatus::dataEnded;
    } else {
      const PictureStatus status = startSubBlock(area);
      if (status != PictureStatus::ok) {
        return status;
      }
    }
  }
  return PictureStatus::ok;
}

void resetCodes(PictureWorkArea& area) {
  area.nextCode = area.firstFreeCode;
  area.codeWidth = area.initialWidth;
  area.codeLimit = area.initialLimit;
  area.codeMask = area.initialMask;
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
  resetCodes(area);
  area.currentRow = area.imageTop;
  area.rowPosition = area.imageLeft;
  return startSubBlock(area);
}

// A table entry keeps its string's length, when below 256, in the suffix entry's high byte;
// 0 there means a longer string, which is built on the stack because its length is not known
// before the chain has been followed.
constexpr int kLengthShift = 8;
constexpr unsigned kLongString = 256;
constexpr unsigned kWideLoadBytes = 8;

// Writes the string of `code`, `length` pixels, backwards so that it ends just before `end`.
// Returns the code the chain ends on.
unsigned writeBackwards(const PictureWorkArea& area, unsigned code, std::uint8_t* end,
                        unsigned length) {
  const std::uint16_t* suffix = area.suffix.data();
  const std::uint16_t* prefix = area.prefix.data();
  std::uint8_t* const out = end - length;
  for (std::uint8_t* at = end - 1; at > out; --at) {
    *at = static_cast<std::uint8_t>(suffix[code]);
    code = prefix[code];
  }
  *out = static_cast<std::uint8_t>(code);
  return code;
}

// Writes the string of `code` backwards ending just before `end`, following the chain down to
// a code below firstFreeCode; returns its first byte, or nullptr when the chain would leave
// the stack (never for a table the decoder builds).
std::uint8_t* writeChain(const PictureWorkArea& area, unsigned code, std::uint8_t* end) {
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

// The decoder's running values, held in registers while codes are decoded and written back to
// the work area whenever a slower step (a new sub-block, a finished row, the end) needs them.
struct Running {
  std::uint64_t bits;
  unsigned bitCount;
  unsigned readPosition;
  unsigned subBlockLeft;
  unsigned width;
  unsigned mask;
  unsigned limit;
  unsigned nextCode;
  unsigned previousCode;
  unsigned firstPixel;
  unsigned rowPosition;

  void load(const PictureWorkArea& area) {
    bits = area.bitBuffer;
    bitCount = area.bitCount;
    readPosition = area.readPosition;
    subBlockLeft = area.subBlockLeft;
    width = area.codeWidth;
    mask = area.codeMask;
    limit = area.codeLimit;
    nextCode = area.nextCode;
    previousCode = area.previousCode;
    firstPixel = area.firstPixel;
    rowPosition = area.rowPosition;
  }
  void store(PictureWorkArea& area) const {
    area.bitBuffer = bits;
    area.bitCount = static_cast<std::uint8_t>(bitCount);
    area.readPosition = static_cast<std::uint16_t>(readPosition);
    area.subBlockLeft = static_cast<std::uint16_t>(subBlockLeft);
    area.codeWidth = static_cast<std::uint8_t>(width);
    area.codeMask = static_cast<std::uint16_t>(mask);
    area.codeLimit = static_cast<std::uint16_t>(limit);
    area.nextCode = static_cast<std::uint16_t>(nextCode);
    area.previousCode = static_cast<std::uint16_t>(previousCode);
    area.firstPixel = static_cast<std::uint16_t>(firstPixel);
    area.rowPosition = static_cast<std::uint16_t>(rowPosition);
  }
  // Takes as many whole bytes of the sub-block as the bit buffer holds, eight read at once.
  void refillWide(const std::uint8_t* buffer) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, buffer + readPosition, kWideLoadBytes);
    } else {
      for (unsigned i = 0; i < kWideLoadBytes; ++i) {
        word |= static_cast<std::uint64_t>(buffer[readPosition + i]) << (8 * i);
      }
    }
    const unsigned taken = (63 - bitCount) >> 3;
    bits |= word << bitCount;
    bitCount += 8 * taken;
    readPosition += taken;
    subBlockLeft -= taken;
  }
  void resetCodes(const PictureWorkArea& area) {
    nextCode = area.firstFreeCode;
    width = area.initialWidth;
    limit = area.initialLimit;
    mask = area.initialMask;
  }
  // Enters the previous string followed by `pixel` at nextCode; `length` is the entry's.
  void addEntry(PictureWorkArea& area, unsigned pixel, unsigned length) {
    area.prefix[nextCode] = static_cast<std::uint16_t>(previousCode);
    const unsigned kept = length < kLongString ? length : 0;
    area.suffix[nextCode] = static_cast<std::uint16_t>(pixel | (kept << kLengthShift));
    ++nextCode;
    if (nextCode == limit && width < kMaxCodeWidth) {
      ++width;
      limit <<= 1;
      mask = (mask << 1) | 1;
    }
  }
};

}  // namespace

PictureStatus decodeImage(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  PictureStatus status = setUpCodes(area);
  if (status != PictureStatus::ok) {
    return status;
  }
  const unsigned clearCode = area.firstFreeCode - 2u;
  const unsigned firstFree = area.firstFreeCode;
  const unsigned rowEnd = area.imageRight;
  std::uint8_t* const row = area.rowBuffer.data();
  std::uint8_t* const stackTop = area.stringStack.data() + kStringStackSize;
  const std::uint8_t* const buffer = area.fileBuffer.data();

  Running run{};
  run.load(area);
  const auto leave = [&](PictureStatus result) {
    run.store(area);
    return result;
  };
  unsigned previousLength = 0;
  bool afterClear = true;  // the data's first code is taken like the code after a clear
  for (;;) {
    if (run.bitCount < run.width) {
      if (run.subBlockLeft >= kWideLoadBytes) {
        run.refillWide(buffer);
      } else {
        run.store(area);
        status = fillBits(area);
        if (status != PictureStatus::ok) {
          return status;
        }
        run.load(area);
      }
    }
    const unsigned code = static_cast<unsigned>(run.bits) & run.mask;
    run.bits >>= run.width;
    run.bitCount -= run.width;

    unsigned length = 1;
    unsigned first = 0;
    if (code < clearCode) {
      first = code & kPixelBits;
      row[run.rowPosition++] = static_cast<std::uint8_t>(first);
    } else if (code >= firstFree) {
      // Only a pixel may follow a clear code, and no code may pass the next free one.
      if (afterClear || code > run.nextCode) {
        return leave(PictureStatus::badCode);
      }
      const bool isNext = code == run.nextCode;
      length = isNext ? previousLength + 1 : area.suffix[code] >> kLengthShift;
      if (length != 0 && run.rowPosition + length <= rowEnd) {
        // Known length and room in the row: straight into place, backwards.
        std::uint8_t* const end = row + run.rowPosition + length;
        unsigned last = 0;
        if (isNext) {
          end[-1] = static_cast<std::uint8_t>(run.firstPixel);
          last = writeBackwards(area, run.previousCode, end - 1, previousLength);
        } else {
          last = writeBackwards(area, code, end, length);
        }
        if (last >= firstFree) {
          return leave(PictureStatus::badCode);
        }
        first = last & kPixelBits;
        run.rowPosition += length;
      } else {
        // A long string, or one that runs into the next row: built on the stack first.
        std::uint8_t* end = stackTop;
        unsigned chainCode = code;
        if (isNext) {
          *--end = static_cast<std::uint8_t>(run.firstPixel);
          chainCode = run.previousCode;
        }
        const std::uint8_t* const string = writeChain(area, chainCode, end);
        if (string == nullptr) {
          return leave(PictureStatus::badCode);
        }
        length = static_cast<unsigned>(stackTop - string);
        first = string[0];
        run.store(area);
        if (placePixels(context, string, length) == RowEnd::imageDone) {
          return PictureStatus::ok;
        }
        run.rowPosition = area.rowPosition;
      }
    } else if (code == clearCode) {
      run.resetCodes(area);
      afterClear = true;
      continue;
    } else {
      return leave(PictureStatus::ok);  // the end code
    }

    if (run.rowPosition == rowEnd) {
      run.store(area);
      if (finishRow(context) == RowEnd::imageDone) {
        return PictureStatus::ok;
      }
      run.rowPosition = area.rowPosition;
    }
    // The entry is the previous string followed by this string's first pixel.
    if (!afterClear && run.nextCode < kMaxCodes) {
      run.addEntry(area, first, previousLength + 1);
    }
    run.previousCode = code;
    run.firstPixel = first;
    previousLength = length;
    afterClear = false;
  }
}

}  // namespace pathsong
