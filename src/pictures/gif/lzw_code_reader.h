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
// The codes of any width that the bits of a refill from eight bytes hold.
inline constexpr unsigned kCodesAfterRefill = kFullBitCount / kMaxCodeWidth;

// The width of the codes, the mask that takes a code of that width, and the edge: the entry
// count from which adding an entry needs more than a store, as it fills the codes of the
// current width (the mask) or comes to the table's last entry, 4095. Codes of one or two
// bits keep their width, as their first free code lies at or past the first mask: their
// edge is the table's last entry.
struct CodeWidth {
  unsigned bits;
  unsigned mask;
  unsigned edge;

  // The width of `bits` bits in data whose codes start `initialBits` wide.
  static CodeWidth of(unsigned bits, unsigned initialBits) {
    constexpr unsigned kNarrowestGrowing = 3;
    const unsigned mask = (1u << bits) - 1;
    return {bits, mask, initialBits >= kNarrowestGrowing ? mask : kLastCode};
  }

  // Whether the entry made at `entries` fills the codes of this width, which then grow.
  bool fills(unsigned entries) const { return entries == mask && bits < kMaxCodeWidth; }

  static constexpr unsigned kLastCode = kMaxCodes - 1;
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

  // Whether eight bytes of the sub-block are left, so that refillFromEight may be used.
  bool hasEightBytes() const { return blockEnd - position >= kLoadBytes; }

  // With eight bytes of the sub-block left, adds as many whole bytes as the buffer has room
  // for from one little-endian load of eight, without a branch: all eight are ORed in and
  // the ones beyond the count are counted at a later refill. The bits above bitCount may
  // already hold the bytes that follow, which are ORed in again; the count becomes 56 to 63,
  // the count with its bits 3 to 5 set, enough for any code.
  void refillFromEight(const std::uint8_t* buffer) {
    bits |= load(buffer + position) << bitCount;
    position += (kBitBufferBits - 1 - bitCount) / kByteBits;
    bitCount |= kFullBitCount;
  }

  // Nearer the sub-block's end: adds the whole bytes left that the buffer has room for. The
  // bytes past the sub-block (the next size byte and what follows) are masked off, and near
  // the end of the file buffer the load is made from its last eight bytes and shifted down.
  // Adds nothing once the sub-block is used up.
  void refillNearEnd(const std::uint8_t* buffer) {
    const unsigned available = blockEnd - position;
    const unsigned take = std::min((kBitBufferBits - 1 - bitCount) / kByteBits, available);
    if (take == 0) {
      return;
    }
    const unsigned at = std::min(position, static_cast<unsigned>(kFileBufferSize) - kLoadBytes);
    std::uint64_t word = load(buffer + at) >> (kByteBits * (position - at));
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

 private:
  static std::uint64_t load(const std::uint8_t* from) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, kLoadBytes);
    if constexpr (std::endian::native == std::endian::big) {
      word = __builtin_bswap64(word);
    }
    return word;
  }
};

}  // namespace pathsong::lzw
