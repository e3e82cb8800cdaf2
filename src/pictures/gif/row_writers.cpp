// row_writers.cpp -- finishing a row: the clip rectangle, the three writers, the next row.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "pictures/gif/decoder.h"
#include "pictures/gif/interlace.h"

namespace pathsong {
namespace {

constexpr std::uint8_t kLowNibble = 0x0F;
constexpr std::uint8_t kAllBits = 0xFF;
constexpr int kPlanar256Planes = 4;

// A clipped span of one row: screen x of its first pixel, its screen y, its pixels.
struct Span {
  std::int32_t x;
  std::int32_t y;
  const std::uint8_t* source;
  std::int32_t count;
};

// The layouts of one byte a pixel: the 16-colour screen, where the byte of pixel (x, y) is
// videoStart + y * bytesPerLine + x div 8 and its bit 7 - x mod 8, so that a span is a run of
// consecutive pixels of the screen array which keep their low four bits; and the 256-colour
// byte layout, one byte at videoStart + y * bytesPerLine + x. Cut where the memory ends.
template <std::uint8_t kKeptBits>
void writeBytes(std::span<std::uint8_t> memory, std::int64_t first, const Span& span) {
  const auto size = static_cast<std::int64_t>(memory.size());
  if (first >= size) {
    return;
  }
  const auto count = static_cast<std::size_t>(std::min<std::int64_t>(span.count, size - first));
  std::transform(span.source, span.source + count, memory.data() + first,
                 [](std::uint8_t pixel) { return static_cast<std::uint8_t>(pixel & kKeptBits); });
}

void writePlanar16(const DecodeContext& context, const Span& span) {
  const PictureWorkArea& area = context.area;
  const std::int64_t line = area.videoStart + static_cast<std::int64_t>(span.y) * area.bytesPerLine;
  writeBytes<kLowNibble>(context.display.screenPixels, line * kPixelsPerPlanarByte + span.x, span);
}

void writeLinear256(const DecodeContext& context, const Span& span) {
  const PictureWorkArea& area = context.area;
  const std::int64_t line = area.videoStart + static_cast<std::int64_t>(span.y) * area.bytesPerLine;
  writeBytes<kAllBits>(context.display.displayMemory, line + span.x, span);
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
