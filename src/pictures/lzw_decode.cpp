// lzw_decode.cpp -- the image data: codes read least significant bit first, strings into rows.
#include <algorithm>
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

PictureStatus readCode(PictureWorkArea& area, unsigned& code) {
  if (area.bitCount < area.codeWidth) {
    const PictureStatus status = fillBits(area);
    if (status != PictureStatus::ok) {
      return status;
    }
  }
  code = static_cast<unsigned>(area.bitBuffer) & area.codeMask;
  area.bitBuffer >>= area.codeWidth;
  area.bitCount = static_cast<std::uint8_t>(area.bitCount - area.codeWidth);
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

// Builds the string of `code` backwards at the top of the string stack and returns where it
// begins; a chain that runs past the stack gives nullptr.
const std::uint8_t* buildString(PictureWorkArea& area, unsigned code, unsigned& length) {
  std::uint8_t* const top = area.stringStack.data() + kStringStackSize;
  std::uint8_t* out = top;
  if (code == area.nextCode) {
    *--out = static_cast<std::uint8_t>(area.firstPixel);
    code = area.previousCode;
  }
  while (code >= area.firstFreeCode) {
    if (out == area.stringStack.data()) {
      return nullptr;
    }
    *--out = static_cast<std::uint8_t>(area.suffix[code] & kPixelBits);
    code = area.prefix[code];
  }
  if (out == area.stringStack.data()) {
    return nullptr;
  }
  *--out = static_cast<std::uint8_t>(code & kPixelBits);
  length = static_cast<unsigned>(top - out);
  return out;
}

void addEntry(PictureWorkArea& area, unsigned stringFirstPixel) {
  if (area.nextCode >= kMaxCodes) {
    return;  // a full table stays as it is until the next clear code
  }
  area.prefix[area.nextCode] = area.previousCode;
  // The entry's last pixel is the new string's first; its first is the previous string's.
  area.suffix[area.nextCode] =
      static_cast<std::uint16_t>(stringFirstPixel | (area.firstPixel << 8));
  ++area.nextCode;
  if (area.nextCode == area.codeLimit && area.codeWidth < kMaxCodeWidth) {
    ++area.codeWidth;
    area.codeLimit = static_cast<std::uint16_t>(area.codeLimit << 1);
    area.codeMask = static_cast<std::uint16_t>((area.codeMask << 1) | 1);
  }
}

}  // namespace

PictureStatus decodeImage(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  PictureStatus status = setUpCodes(area);
  if (status != PictureStatus::ok) {
    return status;
  }
  const unsigned clearCode = area.firstFreeCode - 2u;
  const unsigned endCode = clearCode + 1;
  bool afterClear = true;  // the data's first code is taken like the code after a clear
  for (;;) {
    unsigned code = 0;
    status = readCode(area, code);
    if (status != PictureStatus::ok) {
      return status;
    }
    if (code == clearCode) {
      resetCodes(area);
      afterClear = true;
      continue;
    }
    if (code == endCode) {
      return PictureStatus::ok;
    }
    if (afterClear) {
      // One pixel and no entry; only a pixel code may come here.
      if (code > clearCode) {
        return PictureStatus::badCode;
      }
      const auto pixel = static_cast<std::uint8_t>(code & kPixelBits);
      if (placePixels(context, &pixel, 1) == RowEnd::imageDone) {
        return PictureStatus::ok;
      }
      area.previousCode = static_cast<std::uint16_t>(code);
      area.firstPixel = pixel;
      afterClear = false;
      continue;
    }
    if (code > area.nextCode) {
      return PictureStatus::badCode;
    }
    unsigned length = 0;
    const std::uint8_t* string = buildString(area, code, length);
    if (string == nullptr) {
      return PictureStatus::badCode;
    }
    if (placePixels(context, string, length) == RowEnd::imageDone) {
      return PictureStatus::ok;
    }
    addEntry(area, string[0]);
    area.previousCode = static_cast<std::uint16_t>(code);
    area.firstPixel = string[0];
  }
}

}  // namespace pathsong
