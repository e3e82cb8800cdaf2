// row_writers.cpp -- finishing a row: the clip rectangle, the three writers, the next row.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "pictures/gif/decoder.h"
#include "pictures/gif/interlace.h"
#include "pictures/gif/lzw_shown_strings.h"

namespace pathsong {
namespace {

constexpr std::uint8_t kLowNibble = 0x0F;
constexpr std::int64_t kPixelsPerPlanarByte = 8;
constexpr int kPlanar256Planes = 4;

// A clipped span of one row: screen x of its first pixel, its screen y, its pixels.
struct Span {
  std::int32_t x;
  std::int32_t y;
  const std::uint8_t* source;
  std::int32_t count;
};

// The 16-colour screen: the byte of pixel (x, y) is videoStart + y * bytesPerLine + x div 8
// and its bit 7 - x mod 8, so a span is a run of consecutive pixels of the screen array,
// cut where the screen ends.
void writePlanar16(const DecodeContext& context, const Span& span) {
  const PictureWorkArea& area = context.area;
  const std::span<std::uint8_t> pixels = context.display.screenPixels;
  const std::int64_t first =
      (area.videoStart + static_cast<std::int64_t>(span.y) * area.bytesPerLine) *
          kPixelsPerPlanarByte +
      span.x;
  const auto size = static_cast<std::int64_t>(pixels.size());
  if (first >= size) {
    return;
  }
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(span.count, size - first));
  std::uint8_t* out = pixels.data() + first;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = span.source[i] & kLowNibble;
  }
}

// The byte-per-pixel layout, cut where the display memory ends.
void writeLinear256(const DecodeContext& context, const Span& span) {
  const PictureWorkArea& area = context.area;
  const std::span<std::uint8_t> memory = context.display.displayMemory;
  const std::int64_t first =
      area.videoStart + static_cast<std::int64_t>(span.y) * area.bytesPerLine + span.x;
  const auto size = static_cast<std::int64_t>(memory.size());
  if (first >= size) {
    return;
  }
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(span.count, size - first));
  std::copy_n(span.source, count, memory.data() + first);
}

// Four planes of a quarter of the memory each: pixel x in plane x mod 4 at byte
// videoStart + y * bytesPerLine + x div 4. Written plane by plane from the span's first pixel.
void writePlanar256(const DecodeContext& context, const Span& span) {
  const PictureWorkArea& area = context.area;
  const std::span<std::uint8_t> memory = context.display.displayMemory;
  const auto planeSize = static_cast<std::int64_t>(memory.size() / kPlanar256Planes);
  const std::int64_t line = area.videoStart + static_cast<std::int64_t>(span.y) * area.bytesPerLine;
  for (int k = 0; k < kPlanar256Planes && k < span.count; ++k) {
    const std::int32_t x0 = span.x + k;
    std::uint8_t* plane = memory.data() + (x0 % kPlanar256Planes) * planeSize;
    for (std::int32_t i = k; i < span.count; i += kPlanar256Planes) {
      const std::int64_t offset = line + (span.x + i) / kPlanar256Planes;
      if (offset >= planeSize) {
        break;
      }
      plane[offset] = span.source[i];
    }
  }
}

void drawRow(const DecodeContext& context) {
  const PictureWorkArea& area = context.area;
  const std::int32_t y = area.currentRow + area.originY;
  if (y < area.clipY1 || y > area.clipY2) {
    return;
  }
  const std::int32_t start = area.imageLeft + area.originX;
  const std::int32_t end = start + area.imageWidth - 1;
  if (end < area.clipX1 || start > area.clipX2) {
    return;
  }
  const std::int32_t from = std::max<std::int32_t>(start, area.clipX1);
  const std::int32_t to = std::min<std::int32_t>(end, area.clipX2);
  if (from > to) {
    return;  // a negative largest x leaves the clip rectangle without columns
  }
  const Span span{from, y, area.rowBuffer.data() + area.imageLeft + (from - start), to - from + 1};
  switch (area.rowWriter) {
    case RowWriter::planar16:
      writePlanar16(context, span);
      break;
    case RowWriter::linear256:
      writeLinear256(context, span);
      break;
    case RowWriter::planar256:
      writePlanar256(context, span);
      break;
  }
}

// Moves to the next interlaced row; passes that hold no row of the image are passed over.
RowEnd nextInterlacedRow(PictureWorkArea& area) {
  area.currentRow += area.rowStep;
  while (area.currentRow >= area.imageBottom) {
    if (area.interlacePass == kLastInterlacePass) {
      return RowEnd::imageDone;
    }
    ++area.interlacePass;
    area.currentRow = area.imageTop + kPassStart[area.interlacePass];
    area.rowStep = static_cast<std::uint8_t>(kPassStep[area.interlacePass]);
  }
  return RowEnd::more;
}

// The memory the row writer draws on, when it draws a row's pixels unchanged, one byte each
// in a line of `stride` bytes; empty otherwise. The 16-colour screen keeps a pixel's low four
// bits, so it is such a memory when every pixel is below 16.
std::span<std::uint8_t> unchangedMemory(const DecodeContext& context, std::int64_t& stride,
                                        std::int64_t& lineOffset) {
  const PictureWorkArea& area = context.area;
  const std::int64_t y = area.imageTop + area.originY;
  switch (area.rowWriter) {
    case RowWriter::planar16:
      if (area.firstFreeCode - 2u > kScreenColours) {
        return {};
      }
      stride = static_cast<std::int64_t>(area.bytesPerLine) * kPixelsPerPlanarByte;
      lineOffset = (area.videoStart + y * area.bytesPerLine) * kPixelsPerPlanarByte;
      return context.display.screenPixels;
    case RowWriter::linear256:
      stride = area.bytesPerLine;
      lineOffset = area.videoStart + y * area.bytesPerLine;
      return context.display.displayMemory;
    case RowWriter::planar256:
      break;
  }
  return {};
}

// The row being decoded in place on the display, and its copy in the row buffer.
std::span<std::uint8_t> rowInPlace(const DecodeContext& context) {
  const PictureWorkArea& area = context.area;
  const std::ptrdiff_t row = area.currentRow - area.imageTop;
  return {inPlaceImage(context) + row * area.imageWidth, area.imageWidth};
}

void keepRowUnderneath(DecodeContext& context) {
  const std::span<std::uint8_t> row = rowInPlace(context);
  std::copy(row.begin(), row.end(), context.area.rowBuffer.begin() + context.area.imageLeft);
}

RowEnd nextRow(PictureWorkArea& area) {
  if (area.isInterlaced != 0) {
    return nextInterlacedRow(area);
  }
  ++area.currentRow;
  // No row below the image is drawn, and none below the clip rectangle is decoded.
  if (area.currentRow >= area.imageBottom || area.currentRow + area.originY > area.clipY2) {
    return RowEnd::imageDone;
  }
  return RowEnd::more;
}

}  // namespace

void chooseRowsInPlace(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  area.rowsInPlace = 0;
  std::int64_t stride = 0;
  std::int64_t lineOffset = 0;
  const std::span<std::uint8_t> memory = unchangedMemory(context, stride, lineOffset);
  const std::int64_t width = area.imageWidth;
  const std::int64_t y = area.imageTop + area.originY;
  const std::int64_t x = area.imageLeft + area.originX;
  if (memory.empty() || width == 0 || y < area.clipY1 || y > area.clipY2 || x < area.clipX1 ||
      x + width - 1 > area.clipX2) {
    return;
  }
  // Rows below the clip rectangle end the picture, unless it is interlaced: then each must
  // still be decoded, and so be drawn, for the rows of the later passes.
  const std::int64_t rows =
      std::min<std::int64_t>(area.imageBottom, area.clipY2 - area.originY + 1) - area.imageTop;
  if (area.isInterlaced != 0 && rows != area.imageHeight) {
    return;
  }
  const std::int64_t first = lineOffset + x;
  const bool rowsFollowOn = rows == 1 || stride == width;
  if (!rowsFollowOn || rows * width > lzw::kMaxInPlacePixels || first < 0 ||
      first + rows * width > static_cast<std::int64_t>(memory.size())) {
    return;
  }
  area.rowsInPlace = kFlagSet;
  area.imageOffset = static_cast<std::uint32_t>(first);
  keepRowUnderneath(context);
}

std::uint8_t* inPlaceImage(const DecodeContext& context) {
  const std::span<std::uint8_t> memory = context.area.rowWriter == RowWriter::planar16
                                             ? std::span<std::uint8_t>(context.display.screenPixels)
                                             : context.display.displayMemory;
  return memory.data() + context.area.imageOffset;
}

void putBackRow(DecodeContext& context) {
  const std::span<std::uint8_t> row = rowInPlace(context);
  std::copy_n(context.area.rowBuffer.begin() + context.area.imageLeft, row.size(), row.begin());
}

RowEnd finishRow(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  if (area.rowsInPlace == 0) {
    drawRow(context);
  }
  area.rowPosition = area.imageLeft;
  if (nextRow(area) == RowEnd::imageDone) {
    return RowEnd::imageDone;
  }
  if (area.rowsInPlace != 0) {
    keepRowUnderneath(context);
  }
  return RowEnd::more;
}

}  // namespace pathsong
