// lzw_decode.cpp -- the image data: codes into strings, strings into rows.
//
// decodeCodes takes the running values from the work area, decodes codes until the row is
// full, the sub-block is used up or the data ends, stores the values back and says which;
// decodeImage finishes the row or starts the next sub-block and calls it again.
#include <algorithm>
#include <cstring>

#include "pictures/decoder.h"
#include "pictures/lzw_code_reader.h"
#include "pictures/lzw_table.h"

namespace pathsong {
namespace {

using lzw::kNoCode;

constexpr int kMaxMinimumCodeSize = 11;  // larger sizes would need codes above 12 bits

// Why decodeCodes handed back.
enum class CodesStop : std::uint8_t { rowFull, subBlockUsedUp, endCode, badCode };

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
  area.codeWidth = area.initialWidth;
  area.nextCode = area.firstFreeCode;
  area.previousCode = kNoCode;  // the data's first code is taken as the code after a clear is
  lzw::setUpRoots(area, clearCode);
  area.currentRow = area.imageTop;
  area.rowPosition = area.imageLeft;
  return startSubBlock(area);
}

CodesStop decodeCodes(PictureWorkArea& area) {
  const unsigned clearCode = area.firstFreeCode - 2u;
  const unsigned endCode = clearCode + 1;
  const unsigned firstFree = clearCode + 2;
  const unsigned rowEnd = area.imageRight;
  const unsigned imageLeft = area.imageLeft;
  std::uint8_t* const row = area.rowBuffer.data();
  lzw::CodeReader reader{area.bitBuffer, area.bitCount, area.readPosition,
                         static_cast<unsigned>(area.readPosition + area.subBlockLeft)};
  unsigned width = area.codeWidth;
  unsigned nextCode = area.nextCode;
  unsigned previousCode = area.previousCode;
  std::uint32_t previousEntry = previousCode != kNoCode ? area.codeTable[previousCode] : 0;
  // The rest of a string that ran past the end of the last row comes first.
  unsigned rowPosition = lzw::placeWaitingString(area, area.rowPosition);

  // Places the string of `code`, and when `extra` is 1 its first pixel once more, at the
  // row position; gives the string's first pixel.
  const auto placeString = [&](unsigned code, unsigned extra) {
    const unsigned length = lzw::lengthOf(area.codeTable[code]);
    if (length - 1 < rowEnd - rowPosition - extra) [[likely]] {
      std::uint8_t* const start = row + rowPosition;
      unsigned first = 0;
      if (extra != 0 && length > lzw::kShortString && rowPosition - imageLeft >= length) {
        // The previous string is the one just placed before it in this row: copied from there.
        std::memcpy(start, start - length, length);
        first = start[0];
      } else {
        first = lzw::writeString(area, code, start, length);
      }
      if (extra != 0) {
        start[length] = static_cast<std::uint8_t>(first);
      }
      rowPosition += length + extra;
      return first;
    }
    // Built on the string stack, then placed; what does not fit waits for the next row.
    const unsigned first = lzw::stackString(area, code, extra);
    rowPosition = lzw::placeWaitingString(area, rowPosition);
    return first;
  };
  CodesStop stop = CodesStop::rowFull;
  while (rowPosition != rowEnd) {
    if (reader.bitCount < width) {
      reader.refill(area.fileBuffer.data());
      if (reader.bitCount < width) {
        stop = CodesStop::subBlockUsedUp;
        break;
      }
    }
    const unsigned code = reader.take(width);
    if (code - firstFree < nextCode - firstFree) {
      // A table entry (every code from firstFreeCode up to nextCode was entered since the
      // last clear code, so there is a previous code).
      const std::uint32_t entry = area.codeTable[code];
      lzw::makeEntry(area, nextCode, width, previousCode, previousEntry, placeString(code, 0));
      previousEntry = entry;
    } else if (code < clearCode) {
      // A literal: one pixel.
      row[rowPosition++] = static_cast<std::uint8_t>(code);
      if (previousCode != kNoCode) {
        lzw::makeEntry(area, nextCode, width, previousCode, previousEntry, code & lzw::kPixelBits);
      }
      previousEntry = area.codeTable[code];
    } else if (code <= endCode) {
      if (code == endCode) {
        stop = CodesStop::endCode;
        break;
      }
      nextCode = firstFree;
      width = area.initialWidth;
      previousCode = kNoCode;
      continue;
    } else if (code == nextCode && previousCode != kNoCode) {
      // The entry about to be made: the previous string followed by its own first pixel.
      lzw::makeEntry(area, nextCode, width, previousCode, previousEntry,
                     placeString(previousCode, 1));
      previousEntry = area.codeTable[code];
    } else {
      stop = CodesStop::badCode;
      break;
    }
    previousCode = code;
  }

  area.bitBuffer = reader.bits;
  area.bitCount = static_cast<std::uint8_t>(reader.bitCount);
  area.readPosition = static_cast<std::uint16_t>(reader.position);
  area.subBlockLeft = static_cast<std::uint16_t>(reader.blockEnd - reader.position);
  area.codeWidth = static_cast<std::uint8_t>(width);
  area.nextCode = static_cast<std::uint16_t>(nextCode);
  area.previousCode = static_cast<std::uint16_t>(previousCode);
  area.rowPosition = static_cast<std::uint16_t>(rowPosition);
  return stop;
}

}  // namespace

PictureStatus decodeImage(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  if (const PictureStatus status = setUpCodes(area); status != PictureStatus::ok) {
    return status;
  }
  for (;;) {
    switch (decodeCodes(area)) {
      case CodesStop::rowFull:
        if (finishRow(context) == RowEnd::imageDone) {
          return PictureStatus::ok;
        }
        break;
      case CodesStop::subBlockUsedUp:
        if (area.dataOver != 0) {
          return PictureStatus::dataEnded;
        }
        if (const PictureStatus status = startSubBlock(area); status != PictureStatus::ok) {
          return status;
        }
        break;
      case CodesStop::endCode:
        return PictureStatus::ok;
      case CodesStop::badCode:
        return PictureStatus::badCode;
    }
  }
}

}  // namespace pathsong
