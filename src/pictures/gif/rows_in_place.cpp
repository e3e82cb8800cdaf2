// rows_in_place.cpp -- whether a picture's rows are decoded straight onto the display, and the
// row buffer's copy of what the display showed under the row being decoded there.
#include <algorithm>
#include <cstdint>
#include <span>

#include "pictures/gif/decoder.h"
#include "pictures/gif/lzw_shown_strings.h"

namespace pathsong {
namespace {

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

void keepRowUnderneath(DecodeContext& context) {
  const std::span<std::uint8_t> row = rowInPlace(context);
  std::copy(row.begin(), row.end(), context.area.rowBuffer.begin() + context.area.imageLeft);
}

}  // namespace pathsong
