// image_block.cpp -- capturing screen rectangles into image blocks and drawing them back.
//
// A block holds its rectangle as the planar hardware did: for each row four plane strips
// of ceil(w/8) bytes, two bytes to a 16-bit word with the first byte in the low half.
#include <algorithm>
#include <cstdlib>

#include "machine/screen.h"

namespace pathsong {

namespace {

constexpr int kPlanes = 4;
constexpr int kHeaderWords = 2;
constexpr int kBitsPerByte = 8;

// Places and reads the bytes of a block's pixel strips inside its 16-bit words.
struct BlockBytes {
  std::span<std::uint16_t> words;

  void set(long index, std::uint8_t value) const {
    std::uint16_t& word = words[kHeaderWords + index / 2];
    const int shift = (index % 2) * kBitsPerByte;
    word = static_cast<std::uint16_t>((word & ~(0xFF << shift)) | (value << shift));
  }
};

std::uint8_t blockByte(std::span<const std::uint16_t> words, long index) {
  const int shift = (index % 2) * kBitsPerByte;
  return static_cast<std::uint8_t>(words[kHeaderWords + index / 2] >> shift);
}

long bytesPerStrip(long width) {
  return (width + kBitsPerByte - 1) / kBitsPerByte;
}

}  // namespace

void Screen::captureBlock(int x1, int y1, int x2, int y2, std::span<std::uint16_t> block) {
  const long width = std::labs(static_cast<long>(x2) - x1) + 1;
  const long height = std::labs(static_cast<long>(y2) - y1) + 1;
  if (imageBlockWords(width, height) > static_cast<long>(block.size())) {
    fatal_.fatalError(kIllegalFunctionCall, "captureBlock");
  }
  const long left = std::min(x1, x2);
  const long top = std::min(y1, y2);
  const long strip = bytesPerStrip(width);
  block[0] = static_cast<std::uint16_t>(width);
  block[1] = static_cast<std::uint16_t>(height);
  const BlockBytes bytes{block};
  for (long row = 0; row < height; ++row) {
    for (int plane = 0; plane < kPlanes; ++plane) {
      const long stripStart = (row * kPlanes + plane) * strip;
      for (long byte = 0; byte < strip; ++byte) {
        std::uint8_t packed = 0;
        for (int bit = 0; bit < kBitsPerByte; ++bit) {
          const long column = byte * kBitsPerByte + bit;
          const long x = left + column;
          const long y = top + row;
          // Pixels beyond the width and outside the screen are stored as 0.
          const bool onScreen =
              column < width && x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
          const int value = onScreen ? pixels_[y * kScreenWidth + x] : 0;
          packed = static_cast<std::uint8_t>(packed |
                                             (((value >> plane) & 1) << (kBitsPerByte - 1 - bit)));
        }
        bytes.set(stripStart + byte, packed);
      }
    }
  }
}

void Screen::drawBlock(int x, int y, std::span<const std::uint16_t> block) {
  const long width = block.size() >= kHeaderWords ? block[0] : 0;
  const long height = block.size() >= kHeaderWords ? block[1] : 0;
  const bool fitsBlock = block.size() >= kHeaderWords &&
                         imageBlockWords(width, height) <= static_cast<long>(block.size());
  const bool fitsScreen =
      x >= 0 && y >= 0 && x + width - 1 < kScreenWidth && y + height - 1 < kScreenHeight;
  if (!fitsBlock || !fitsScreen) {
    fatal_.fatalError(kIllegalFunctionCall, "drawBlock");
  }
  const long strip = bytesPerStrip(width);
  for (long row = 0; row < height; ++row) {
    std::uint8_t* line = &pixels_[(y + row) * kScreenWidth + x];
    for (long column = 0; column < width; ++column) {
      const long byte = column / kBitsPerByte;
      const int bit = kBitsPerByte - 1 - static_cast<int>(column % kBitsPerByte);
      int value = 0;
      for (int plane = 0; plane < kPlanes; ++plane) {
        const std::uint8_t packed = blockByte(block, (row * kPlanes + plane) * strip + byte);
        value |= ((packed >> bit) & 1) << plane;
      }
      line[column] = static_cast<std::uint8_t>(value);
    }
  }
  changed_ = true;
}

}  // namespace pathsong
