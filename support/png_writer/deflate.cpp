// deflate.cpp -- LZ77 with hash chains and one step of lazy matching, coded in a single block
// of deflate's fixed Huffman codes. The screens and icons are long runs of few colours, which
// matches alone shrink some thirtyfold; fixed codes keep the encoder short.
#include "png_writer/deflate.h"

#include <algorithm>
#include <array>

#include "png_writer/png_writer.h"

namespace pathsong::png_writer {
namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr std::size_t kNoPosition = ~std::size_t{0};
// How many earlier places with the same three bytes are tried: plenty for pictures, and a
// bound on the time a long run of one byte can take.
constexpr int kChainLimit = 64;
constexpr std::uint32_t kEndOfBlock = 256;
constexpr std::uint8_t kZlibMethod = 0x78;  // deflate, 32 KiB window
constexpr std::uint8_t kZlibFlags = 0xDA;   // best compression; (0x78 << 8 | 0xDA) % 31 == 0

// Length codes 257-285 and distance codes 0-29: each one's smallest value and extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                    15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                      4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                      9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out from the least significant end of each byte; Huffman codes most significant
// bit first, every other field least significant bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      putBit((value >> i) & 1);
    }
  }

  void putCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) {
      putBit((code >> i) & 1);
    }
  }

  void flush() {
    if (filled_ > 0) {
      out_.push_back(pending_);
      pending_ = 0;
      filled_ = 0;
    }
  }

 private:
  void putBit(std::uint32_t bit) {
    pending_ = static_cast<std::uint8_t>(pending_ | bit << filled_);
    if (++filled_ == 8) {
      flush();
    }
  }

  std::vector<std::uint8_t>& out_;
  std::uint8_t pending_ = 0;
  int filled_ = 0;
};

// The fixed code of a literal/length symbol (0-287).
void putSymbol(BitWriter& bits, std::uint32_t symbol) {
  if (symbol < 144) {
    bits.putCode(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.putCode(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.putCode(symbol - 256, 7);
  } else {
    bits.putCode(0xC0 + symbol - 280, 8);
  }
}

// The last entry of `bases` not above `value`.
template <std::size_t N>
std::size_t codeOf(const std::array<std::uint16_t, N>& bases, std::size_t value) {
  return static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), value) -
                                  bases.begin()) -
         1;
}

void putMatch(BitWriter& bits, std::size_t length, std::size_t distance) {
  const std::size_t lengthCode = codeOf(kLengthBase, length);
  putSymbol(bits, static_cast<std::uint32_t>(257 + lengthCode));
  bits.put(static_cast<std::uint32_t>(length - kLengthBase[lengthCode]), kLengthExtra[lengthCode]);
  const std::size_t distanceCode = codeOf(kDistanceBase, distance);
  bits.putCode(static_cast<std::uint32_t>(distanceCode), 5);
  bits.put(static_cast<std::uint32_t>(distance - kDistanceBase[distanceCode]),
           kDistanceExtra[distanceCode]);
}

struct Match {
  std::size_t length = 0;
  std::size_t distance = 0;
};

// Every earlier place of each three-byte prefix, newest first, within the window.
class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> raw)
      : raw_(raw),
        head_(std::size_t{1} << kHashBits, kNoPosition),
        previous_(raw.size(), kNoPosition) {}

  // Records position `at` (which needs three bytes from there).
  void insert(std::size_t at) {
    if (at + kMinMatch > raw_.size()) {
      return;
    }
    const std::size_t hash = hashAt(at);
    previous_[at] = head_[hash];
    head_[hash] = at;
  }

  // The longest match for `at` among the places recorded before it.
  Match longestAt(std::size_t at) const {
    Match best;
    if (at + kMinMatch > raw_.size()) {
      return best;
    }
    const std::size_t limit = std::min(kMaxMatch, raw_.size() - at);
    std::size_t candidate = head_[hashAt(at)];
    for (int tries = 0;
         tries < kChainLimit && candidate != kNoPosition && at - candidate <= kWindow; ++tries) {
      std::size_t length = 0;
      while (length < limit && raw_[candidate + length] == raw_[at + length]) {
        ++length;
      }
      if (length > best.length) {
        best = {length, at - candidate};
        if (length == limit) {
          break;
        }
      }
      candidate = previous_[candidate];
    }
    if (best.length < kMinMatch) {
      return {};
    }
    return best;
  }

 private:
  std::size_t hashAt(std::size_t at) const {
    const std::uint32_t key = static_cast<std::uint32_t>(raw_[at]) << 16 |
                              static_cast<std::uint32_t>(raw_[at + 1]) << 8 | raw_[at + 2];
    return (key * 2654435761u) >> (32 - kHashBits);
  }

  std::span<const std::uint8_t> raw_;
  std::vector<std::size_t> head_;
  std::vector<std::size_t> previous_;
};

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

}  // namespace

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> raw) {
  std::vector<std::uint8_t> out{kZlibMethod, kZlibFlags};
  BitWriter bits(out);
  bits.put(1, 1);  // the last block
  bits.put(1, 2);  // fixed Huffman codes
  MatchFinder finder(raw);
  std::size_t at = 0;
  while (at < raw.size()) {
    Match match = finder.longestAt(at);
    finder.insert(at);
    // One step of lazy matching: a longer match from the next byte wins over this one.
    if (match.length > 0 && match.length < kMaxMatch) {
      const Match next = finder.longestAt(at + 1);
      if (next.length > match.length) {
        putSymbol(bits, raw[at]);
        ++at;
        finder.insert(at);
        match = next;
      }
    }
    if (match.length == 0) {
      putSymbol(bits, raw[at]);
      ++at;
      continue;
    }
    putMatch(bits, match.length, match.distance);
    // `at` is recorded already; the rest of the match's places are recorded now.
    for (std::size_t i = 1; i < match.length; ++i) {
      finder.insert(at + i);
    }
    at += match.length;
  }
  putSymbol(bits, kEndOfBlock);
  bits.flush();
  putBigEndian(out, adler32(raw));
  return out;
}

}  // namespace pathsong::png_writer
