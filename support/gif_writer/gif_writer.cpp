// gif_writer.cpp -- the GIF writer: file layout, sub-blocks and the LZW compressor.
#include "gif_writer/gif_writer.h"

#include <algorithm>
#include <array>

namespace pathsong::gif_writer {
namespace {

constexpr int kMaxCodeWidth = 12;
constexpr unsigned kCodeCount = 1u << kMaxCodeWidth;
constexpr std::size_t kMaxSubBlock = 255;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGlobalTableBit = 0x80;
constexpr std::uint8_t kColourResolution = 0x70;
constexpr std::uint8_t kLocalTableBit = 0x80;
constexpr std::uint8_t kInterlaceBit = 0x40;

// GIF words are stored low byte first, and only the low 16 bits are kept: 640 (280h) becomes 80h,
// 02h.
void putWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Writes `data` as sub-blocks with the sizes in turn, then the terminating size byte 0.
void putSubBlocks(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> data,
                  std::span<const int> sizes) {
  std::size_t done = 0;
  std::size_t turn = 0;
  while (done < data.size()) {
    std::size_t size = kMaxSubBlock;
    if (!sizes.empty()) {
      // The lower bound of 1 matters twice: a size byte of 0 would end the data early for a
      // reader, and `done` would stop advancing, so the loop would not end.
      size = static_cast<std::size_t>(std::clamp(sizes[turn % sizes.size()], 1, 255));
      ++turn;
    }
    size = std::min(size, data.size() - done);
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(done),
               data.begin() + static_cast<std::ptrdiff_t>(done + size));
    done += size;
  }
  out.push_back(0);
}

// The smallest field whose 2^(field + 1) entries hold the palette, capped at 7 for 256 entries. 16
// colours give 3 and 17 give 4; an empty palette gives 0.
int defaultSizeField(std::size_t paletteSize) {
  int field = 0;
  while (field < 7 && (std::size_t{2} << field) < paletteSize) {
    ++field;
  }
  return field;
}

// The string table of the compressor: (prefix code, pixel) -> code, open addressing.
class StringTable {
 public:
  void clear() { keys_.fill(kEmpty); }
  // The code of prefix + pixel, or -1.
  int find(unsigned prefix, unsigned pixel) const {
    // Prefix codes stay below 4096 and pixels are bytes, so the two parts do not overlap and a key
    // fits in 24 bits. No key can therefore equal kEmpty.
    const std::uint32_t key = (prefix << 12) | pixel;
    // The probe needs no bound: at most 4096 codes share 16384 slots, so an empty slot always
    // stops it.
    for (std::uint32_t slot = hash(key);; slot = (slot + 1) & kMask) {
      if (keys_[slot] == kEmpty) {
        return -1;
      }
      if (keys_[slot] == key) {
        return codes_[slot];
      }
    }
  }
  // Expects a pair that find() has just reported missing; it does not look for an equal key and
  // would store a second copy.
  void add(unsigned prefix, unsigned pixel, unsigned code) {
    const std::uint32_t key = (prefix << 12) | pixel;
    std::uint32_t slot = hash(key);
    while (keys_[slot] != kEmpty) {
      slot = (slot + 1) & kMask;
    }
    keys_[slot] = key;
    codes_[slot] = static_cast<std::uint16_t>(code);
  }

 private:
  static constexpr std::uint32_t kSlots = 16384;  // four times the codes: short probes
  static constexpr std::uint32_t kMask = kSlots - 1;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  // The shift leaves the top 14 bits of the 32-bit product, a slot from 0 to 16383. It has to
  // change together with kSlots, which must stay a power of two for kMask to work.
  static std::uint32_t hash(std::uint32_t key) { return (key * 2654435761u) >> 18; }
  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::uint16_t, kSlots> codes_{};
};

// The running state of the compressor between two clear codes.
struct Compressor {
  Compressor(int minCodeSize, FullTable full)
      : clearCode(1u << minCodeSize), initialWidth(minCodeSize + 1), fullTable(full) {
    reset();
  }
  // Only the table, the next code and the width start afresh. The bits already packed in `codes`
  // stay, and so do `current` and `haveString`, which the caller handles.
  void reset() {
    table.clear();
    // clearCode + 1 is the end code, so strings start one above it. With a minimum code size of 4,
    // clear is 16, end is 17, the first string is 18 and the first width is 5 bits.
    nextCode = clearCode + 2;
    width = initialWidth;
  }
  // Writes the current string's code with no string after it. The decoder still enters a
  // string for it, so the width grows as the decoder's does before the next code.
  void finishString() {
    codes.put(current, width);
    haveString = false;
    // nextCode is not advanced here, because only a clear code or the end code follows and no
    // further string is entered.
    if (nextCode == (1u << width) && width < kMaxCodeWidth) {
      ++width;
    }
  }
  void writeClear() {
    // The clear code goes out at the old width, which the decoder is still reading; the width may
    // drop only afterwards.
    codes.put(clearCode, width);
    reset();
  }
  // Writes the current string's code and enters the string extended by `pixel`.
  void writeString(unsigned pixel) {
    codes.put(current, width);
    if (nextCode < kCodeCount) {
      table.add(current, pixel, nextCode);
      // The decoder enters each string one code later than this side does, so the width grows when
      // code 2^width is entered, not the one before it. At 5 bits, entering code 32 makes the next
      // code 6 bits wide.
      if (nextCode == (1u << width) && width < kMaxCodeWidth) {
        ++width;
      }
      // Once nextCode reaches 4096 it stays there until a reset. With FullTable::keep, later
      // strings are still found in the table, but none are added and the width remains 12.
      ++nextCode;
    } else if (fullTable == FullTable::clear) {
      writeClear();
    }
  }

  unsigned clearCode;
  int initialWidth;
  FullTable fullTable;
  StringTable table;
  CodeWriter codes;
  unsigned nextCode = 0;
  int width = 0;
  unsigned current = 0;
  bool haveString = false;
};

std::vector<std::uint8_t> reorderInterlaced(int width, int height,
                                            std::span<const std::uint8_t> indices) {
  std::vector<std::uint8_t> out;
  out.reserve(indices.size());
  for (int row : interlacedRowOrder(height)) {
    const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    // With fewer pixels than the image needs, rows that lie wholly past the end are skipped, and a
    // row cut short gives the pixels it has.
    if (start >= indices.size()) {
      continue;
    }
    const std::size_t end = std::min(indices.size(), start + static_cast<std::size_t>(width));
    out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(start),
               indices.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // Pixels past the image's rows follow in their own order.
  const std::size_t imagePixels =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (indices.size() > imagePixels) {
    out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(imagePixels),
               indices.end());
  }
  return out;
}

}  // namespace

void CodeWriter::put(unsigned code, int width) {
  // At most 7 bits are left over from the last call, so a 12-bit code fills 19 bits at most and
  // fits the 32-bit buffer. Codes 16 and then 1, both 5 bits wide, give the byte 30h with 2 bits
  // waiting.
  bitBuffer_ |= (code & ((1u << width) - 1)) << bitCount_;
  bitCount_ += width;
  while (bitCount_ >= 8) {
    bytes_.push_back(static_cast<std::uint8_t>(bitBuffer_ & 0xFF));
    bitBuffer_ >>= 8;
    bitCount_ -= 8;
  }
}

std::vector<std::uint8_t> CodeWriter::bytes() const {
  // Works on a copy, so asking for the bytes does not flush the writer and more codes can still be
  // put. The unused high bits of a partial byte are 0.
  std::vector<std::uint8_t> out = bytes_;
  if (bitCount_ > 0) {
    out.push_back(static_cast<std::uint8_t>(bitBuffer_ & 0xFF));
  }
  return out;
}

// For a height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. Each row appears
// once, and a pass that starts past the last row adds nothing.
std::vector<int> interlacedRowOrder(int height) {
  constexpr std::array<int, 4> kStart{0, 4, 2, 1};
  constexpr std::array<int, 4> kStep{8, 8, 4, 2};
  std::vector<int> rows;
  for (std::size_t pass = 0; pass < kStart.size(); ++pass) {
    for (int row = kStart[pass]; row < height; row += kStep[pass]) {
      rows.push_back(row);
    }
  }
  return rows;
}

// Grows the current string while the table knows it, and writes its code when the next pixel makes
// it unknown. Pixels 1, 1, 1, 1 at a minimum code size of 2 give codes 4 (clear), 1, 6, 1, 5
// (end): 6 stands for the pair 1, 1. Entering 7 brings nextCode to 8, so finishString() widens the
// codes and the end code takes 4 bits.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> pixels, int minCodeSize,
                                   const EncodeOptions& options) {
  Compressor lzw(minCodeSize, options.fullTable);
  if (options.initialClear == InitialClear::yes) {
    lzw.codes.put(lzw.clearCode, lzw.width);
  }
  // The indices must be in ascending order, since the iterator waits at one entry until its pixel
  // comes up. An entry at or past the pixel count gives no clear code and holds back those after
  // it.
  auto clearAt = options.clearAtPixels.begin();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const unsigned pixel = pixels[i];
    if (clearAt != options.clearAtPixels.end() && *clearAt == i) {
      // The pending string has to be written first: its code belongs to the table that the clear
      // code discards.
      if (lzw.haveString) {
        lzw.finishString();
      }
      lzw.writeClear();
      // Repeated indices are passed over together, so they give one clear code.
      while (clearAt != options.clearAtPixels.end() && *clearAt == i) {
        ++clearAt;
      }
    }
    if (!lzw.haveString) {
      lzw.current = pixel;
      lzw.haveString = true;
      continue;
    }
    const int found = lzw.table.find(lzw.current, pixel);
    if (found >= 0) {
      lzw.current = static_cast<unsigned>(found);
    } else {
      lzw.writeString(pixel);
      lzw.current = pixel;
    }
  }
  if (lzw.haveString) {
    lzw.finishString();
  }
  if (options.endCode == EndCode::yes) {
    lzw.codes.put(lzw.clearCode + 1, lzw.width);
  }
  return lzw.codes.bytes();
}

std::vector<std::uint8_t> encode(int width, int height, std::span<const std::uint8_t> indices,
                                 std::span<const Rgb> palette, const EncodeOptions& options) {
  std::vector<std::uint8_t> out;
  std::string signature = options.signature.substr(0, 6);
  out.insert(out.end(), signature.begin(), signature.end());

  // The mask keeps a given field within the three bits it has in the flags byte, so the table loop
  // below writes at most 256 entries.
  const int sizeField = options.sizeField.value_or(defaultSizeField(palette.size())) & 7;
  putWord(out, width);
  putWord(out, height);
  std::uint8_t flags = static_cast<std::uint8_t>(kColourResolution | sizeField);
  if (options.globalTable == GlobalTable::present) {
    flags |= kGlobalTableBit;
  }
  out.push_back(flags);
  out.push_back(0);  // background colour index
  out.push_back(0);  // pixel aspect ratio
  if (options.globalTable == GlobalTable::present) {
    for (std::size_t i = 0; i < (std::size_t{2} << sizeField); ++i) {
      const Rgb colour = i < palette.size() ? palette[i] : Rgb{};
      out.insert(out.end(), {colour.red, colour.green, colour.blue});
    }
  }

  for (const Extension& extension : options.extensions) {
    out.push_back(kExtensionIntroducer);
    out.push_back(extension.label);
    putSubBlocks(out, extension.data, {});
  }
  out.insert(out.end(), options.bytesBeforeImage.begin(), options.bytesBeforeImage.end());

  out.push_back(kImageSeparator);
  putWord(out, options.left);
  putWord(out, options.top);
  putWord(out, width);
  putWord(out, height);
  std::uint8_t imageFlags = 0;
  if (options.interlace == Interlace::yes) {
    imageFlags |= kInterlaceBit;
  }
  if (options.localTableFlag == LocalTableFlag::set) {
    imageFlags |= kLocalTableBit;
  }
  out.push_back(imageFlags);

  // GIF allows no minimum code size below 2, so a two-colour table (field 0) still uses 2; field
  // 3, with 16 colours, uses 4.
  const int minCodeSize = options.minCodeSize.value_or(std::max(2, sizeField + 1));
  out.push_back(static_cast<std::uint8_t>(minCodeSize));
  std::vector<std::uint8_t> data;
  // Hand-made data is taken as it stands: interlacing then only sets the flag, and the pixels are
  // neither reordered nor compressed.
  if (options.imageData) {
    data = *options.imageData;
  } else if (options.interlace == Interlace::yes) {
    data = compress(reorderInterlaced(width, height, indices), minCodeSize, options);
  } else {
    data = compress(indices, minCodeSize, options);
  }
  putSubBlocks(out, data, options.subBlockSizes);
  out.insert(out.end(), options.bytesAfterImage.begin(), options.bytesAfterImage.end());

  // The cut is made last, so it can fall anywhere in the file, and a limit beyond the end does not
  // pad it.
  if (options.truncateTo && *options.truncateTo < out.size()) {
    out.resize(*options.truncateTo);
  }
  return out;
}

}  // namespace pathsong::gif_writer
