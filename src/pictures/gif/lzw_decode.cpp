// lzw_decode.cpp -- the image data: codes into strings, strings into rows.
//
// decodeCodes takes the running values from the work area, decodes codes until the row is
// full, the sub-block is used up or the data ends, stores the values back and says which;
// decodeImage finishes the row or starts the next sub-block and calls it again.
#include <cstddef>
#include <cstdint>

#include "pictures/gif/decoder.h"
#include "pictures/gif/lzw_code_reader.h"
#include "pictures/gif/lzw_shown_strings.h"
#include "pictures/gif/lzw_table.h"

namespace pathsong {
namespace {

constexpr int kMaxMinimumCodeSize = 11;  // larger sizes would need codes above 12 bits
// The fewest entries a call adds by which the path of the next is chosen, and the pixels a
// code (kMixedPixels over kMixedCodes) below which literals take a path of their own.
constexpr unsigned kJudgedCodes = 32;
constexpr unsigned kMixedPixels = 3;
constexpr unsigned kMixedCodes = 2;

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
  // The data's first code is taken as the code after a clear is.
  area.nextCode = static_cast<std::uint16_t>(lzw::afterClear(clearCode));
  area.previousCode = static_cast<std::uint16_t>(clearCode);
  area.currentRow = area.imageTop;
  area.rowPosition = area.imageLeft;
  return startSubBlock(area);
}

// Adds `entry` at nextCode, if the table has room, and widens the codes when the entry fills
// the codes of the current width. The last entry, 4095, leaves the codes at 12 bits; a full
// table stays as it is until the next clear code. Below the width's edge it is one store.
void addEntry(PictureWorkArea& area, unsigned& nextCode, lzw::CodeWidth& width,
              std::uint32_t entry) {
  if (nextCode >= width.edge) [[unlikely]] {
    if (nextCode > lzw::CodeWidth::kLastCode) {
      return;
    }
    if (width.fills(nextCode)) {
      width = lzw::CodeWidth::of(width.bits + 1, width.bits);
    }
  }
  area.codeTable[nextCode] = entry;
  ++nextCode;
}

// Decodes codes into `strings` (TableStrings or ShownStrings) until the row is full, the
// sub-block is used up or the data ends. With kLiteralsApart a literal takes a path of its
// own, one store, at the price of a test that the processor cannot foretell where literals
// and entries come mixed; without it, literals are copied like entries (ShownStrings only).
template <bool kLiteralsApart, class Strings>
CodesStop decodeCodes(PictureWorkArea& area, Strings& strings) {
  const unsigned clearCode = area.firstFreeCode - 2u;
  const unsigned endCode = clearCode + 1;
  lzw::CodeReader reader{area.bitBuffer, area.bitCount, area.readPosition,
                         static_cast<unsigned>(area.readPosition + area.subBlockLeft)};
  lzw::CodeWidth width = lzw::CodeWidth::of(area.codeWidth, area.initialWidth);
  unsigned nextCode = area.nextCode;
  // The rest of a string that ran past the end of the last row comes first.
  strings.placeWaiting();

  CodesStop stop = CodesStop::rowFull;
  // Codes left before the next refill: a refill from eight bytes leaves at least 56 bits, four
  // codes of any width, so the refill comes every fourth code, a pattern the processor
  // follows. Near the sub-block's end it comes every code, and tells when the bits run out.
  unsigned codesBeforeRefill = 0;
  while (!strings.rowFull()) {
    if (codesBeforeRefill == 0) {
      if (reader.hasEightBytes()) [[likely]] {
        reader.refillFromEight(area.fileBuffer.data());
        codesBeforeRefill = lzw::kCodesAfterRefill;
      } else {
        reader.refillNearEnd(area.fileBuffer.data());
        if (reader.bitCount < width.bits) {
          stop = CodesStop::subBlockUsedUp;
          break;
        }
        codesBeforeRefill = 1;
      }
    }
    --codesBeforeRefill;
    const unsigned code = reader.take(width);
    // Every code below nextCode but the clear and end codes is a literal or an entry, which
    // take one path unless literals take their own. Straight after a clear code nextCode is
    // the end code: only a literal is then taken, and its entry goes to the end code's slot,
    // which no code reads.
    if (kLiteralsApart && code < clearCode) {
      addEntry(area, nextCode, width, strings.placeLiteral(code));
    } else if (code < nextCode && code - clearCode > 1) [[likely]] {
      addEntry(area, nextCode, width, strings.placeCode(code));
    } else if (code == clearCode) {
      nextCode = lzw::afterClear(clearCode);
      width = lzw::CodeWidth::of(area.initialWidth, area.initialWidth);
    } else if (code == endCode) {
      stop = CodesStop::endCode;
      break;
    } else if (code == nextCode) {
      // The entry about to be made: the previous string followed by its own first pixel.
      addEntry(area, nextCode, width, strings.placeRepeat(code));
    } else {
      stop = CodesStop::badCode;
      break;
    }
  }

  area.bitBuffer = reader.bits;
  area.bitCount = static_cast<std::uint8_t>(reader.bitCount);
  area.readPosition = static_cast<std::uint16_t>(reader.position);
  area.subBlockLeft = static_cast<std::uint16_t>(reader.blockEnd - reader.position);
  area.codeWidth = static_cast<std::uint8_t>(width.bits);
  area.nextCode = static_cast<std::uint16_t>(nextCode);
  return stop;
}

// Decodes into the display itself when the rows land there unchanged, else into the row
// buffer. On the display, literals take their own path while the last call made fewer than
// kMixedPixels pixels a code over kMixedCodes (as in noise of many colours, nearly all
// literals), and the path of entries otherwise. A call is judged by the entries it added,
// when they are enough to judge by: a call can end after a few codes, where a sub-block
// ends, and a clear code or a full table stops the count.
template <bool kInterlaced>
CodesStop decodeShown(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  const unsigned rowPosition = area.rowPosition;
  const unsigned nextCode = area.nextCode;
  CodesStop stop = CodesStop::rowFull;
  {
    lzw::ShownStrings<kInterlaced> strings(area, inPlaceImage(context));
    stop = area.literalsApart != 0 ? decodeCodes<true>(area, strings)
                                   : decodeCodes<false>(area, strings);
  }
  // Each call stays within one row.
  const unsigned pixels = area.rowPosition - rowPosition;
  if (area.nextCode >= nextCode + kJudgedCodes) {
    const unsigned codes = area.nextCode - nextCode;
    area.literalsApart = kMixedCodes * pixels < kMixedPixels * codes ? kFlagSet : 0;
  }
  return stop;
}

CodesStop decodeCodes(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  if (area.rowsInPlace != 0) {
    return area.isInterlaced != 0 ? decodeShown<true>(context) : decodeShown<false>(context);
  }
  lzw::TableStrings strings(area);
  return decodeCodes<true>(area, strings);
}

// The status of a load that ends before its rows are all decoded: a row decoded in place
// gets back what the display showed there, as a row never finished is never drawn.
PictureStatus endEarly(DecodeContext& context, PictureStatus status) {
  if (context.area.rowsInPlace != 0) {
    putBackRow(context);
  }
  return status;
}

}  // namespace

PictureStatus decodeImage(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  if (const PictureStatus status = setUpCodes(area); status != PictureStatus::ok) {
    return status;
  }
  chooseRowsInPlace(context);
  if (area.rowsInPlace != 0) {
    lzw::setUpShownRoots(area, area.firstFreeCode - 2u);
  } else {
    lzw::setUpRoots(area, area.firstFreeCode - 2u);
  }
  for (;;) {
    switch (decodeCodes(context)) {
      case CodesStop::rowFull:
        if (finishRow(context) == RowEnd::imageDone) {
          return PictureStatus::ok;
        }
        break;
      case CodesStop::subBlockUsedUp:
        if (area.dataOver != 0) {
          return endEarly(context, PictureStatus::dataEnded);
        }
        if (const PictureStatus status = startSubBlock(area); status != PictureStatus::ok) {
          return endEarly(context, status);
        }
        break;
      case CodesStop::endCode:
        return endEarly(context, PictureStatus::ok);
      case CodesStop::badCode:
        return endEarly(context, PictureStatus::badCode);
    }
  }
}

}  // namespace pathsong
