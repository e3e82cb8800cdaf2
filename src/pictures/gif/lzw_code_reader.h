// lzw_code_reader.h -- the image data's codes, least significant bit first, from a sub-block.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "pictures/gif/picture_work_area.h"

namespace pathsong::lzw {

inline constexpr unsigned kBitBufferBits = 64;
inline constexpr unsigned kByteBits = 8;
inline constexpr unsigned kLoadBytes = 8;
inline constexpr unsigned kFullBitCount = 56;

// The width of the codes, the mask that takes a code of that width, and the entry count at
// which the width grows by one bit. The mask is the limit less one, in 12 bits.
struct CodeWidth {
  unsigned bits;
  unsigned mask;
  unsigned limit;

  // The width of `bits` bits in data whose codes start `initialBits` wide. Codes of one or
  // two bits start with their first free code at or past the first limit, and keep their
  // width: their limit lies above any entry count, 4096 higher than it would be.
  static CodeWidth of(unsigned bits, unsigned initialBits) {
    constexpr unsigned kNarrowestGrowing = 3;
    const unsigned limit = (1u << bits) + (initialBits >= kNarrowestGrowing ? 0u : kMaxCodes);
    return {bits, (limit - 1) & kCodeBits, limit};
  }

  // Widens by one bit when `entries`, below 4096, reaches the limit. No branch: the outcome
  // of the comparison is added to the width and shifts the limit.
  void grow(unsigned entries) {
    const auto wider = static_cast<unsigned>(entries == limit);
    bits += wider;
    limit <<= wider;
    mask = (limit - 1) & kCodeBits;
  }

 private:
  static constexpr unsigned kCodeBits = kMaxCodes - 1;
};

// The bits of the sub-block not yet taken as codes. The lowest bitCount bits of `bits` are
// the next bits of the data; the bits above them are 0 or already hold the bytes of the
// sub-block that follow, at the places they will take. Bytes are taken from the file buffer
// between `position` and `blockEnd`, the end of the current sub-block.
struct CodeReader {
  std::uint64_t bits;
  unsigned bitCount;
  unsigned position;
  unsigned blockEnd;

  // Adds as many whole bytes of the sub-block as the buffer has room for, all from one
  // little-endian load of eight bytes. With eight bytes of the sub-block left, all eight are
  // ORed in and the ones beyond the count are counted at a later refill; nearer its end, the
  // bytes past it (the next size byte and what follows) are masked off, and near the end of
  // the file buffer the load is made from its last eight bytes and shifted down. Adds nothing
  // once the sub-block is used up.
  void refill(const std::uint8_t* buffer) {
    const unsigned available = blockEnd - position;
    const unsigned at = std::min(position, static_cast<unsigned>(kFileBufferSize) - kLoadBytes);
    std::uint64_t word = 0;
    std::memcpy(&word, buffer + at, kLoadBytes);
    if constexpr (std::endian::native == std::endian::big) {
      word = __builtin_bswap64(word);
    }
    if (available >= kLoadBytes) [[likely]] {
      // The bits above bitCount may already hold the bytes that follow, which are ORed in
      // again; the count becomes 56 to 63, the count with its bits 3 to 5 set.
      bits |= word << bitCount;
      position += (kBitBufferBits - 1 - bitCount) / kByteBits;
      bitCount |= kFullBitCount;
      return;
    }
    const unsigned take = std::min((kBitBufferBits - 1 - bitCount) / kByteBits, available);
    if (take == 0) {
      return;
    }
    word >>= kByteBits * (position - at);
    word &= ~std::uint64_t{0} >> (kBitBufferBits - kByteBits * take);
    bits |= word << bitCount;
    bitCount += kByteBits * take;
    position += take;
  }

  // Takes the next code of `width` bits; the buffer holds at least that many.
  unsigned take(CodeWidth width) {
    const unsigned code = static_cast<unsigned>(bits) & width.mask;
    bits >>= width.bits;
    bitCount -= width.bits;
    return code;
  }
};

}  // namespace pathsong::lzw
