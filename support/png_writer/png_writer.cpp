// png_writer.cpp -- PNG chunks around the deflated rows, CRC-32 and Adler-32.
#include "png_writer/png_writer.h"

#include <array>
#include <fstream>
#include <string_view>

#include "png_writer/deflate.h"

namespace pathsong::png_writer {
namespace {

// Turns pixels into the bytes of a PNG file and can store bytes on disk. Both encoders check the
// pixel count against the size, lay out the rows with a filter byte before each, and pass them to
// assemble, which deflates them through zlibCompress and wraps each part in a chunk closed by a
// CRC. The deflate code calls back here for adler32. Sizes that don't fit give an empty vector, so
// a caller tests for that before writing.
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepthRgb = 8;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kBitDepthIndexed = 4;
constexpr std::uint8_t kColourTypeIndexed = 3;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint32_t kAdlerModulus = 65521;

// Entry n is what eight single-bit CRC steps make of byte n, so crc32 can take a whole byte per
// step. The polynomial is in its bit-reversed form, hence the right shifts. For n = 128, seven
// shifts leave 1 and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
  // The length counts the data alone, while the CRC below also covers the type.
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Kept as an index, since the inserts may move the vector's storage.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(std::span(out).subspan(typeAt)));
}

struct Format {
  std::uint8_t bitDepth;
  std::uint8_t colourType;
};

// The signs are tested first, so a negative size never reaches the casts. A 2 x 2 RGB image must
// bring exactly 12 bytes.
bool sizesMatch(int width, int height, std::size_t given, std::size_t perPixel) {
  return width > 0 && height > 0 &&
         given == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * perPixel;
}

// The file: signature, header, the colour table when there is one, the filtered rows.
std::vector<std::uint8_t> assemble(int width, int height, Format format,
                                   std::span<const std::uint8_t> colours,
                                   std::span<const std::uint8_t> raw) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {format.bitDepth, format.colourType, 0, 0, 0});  // no interlace
  putChunk(out, "IHDR", header);
  // Indexed images need their colour table ahead of the pixel data; encodeRgb passes none.
  if (!colours.empty()) {
    putChunk(out, "PLTE", colours);
  }
  putChunk(out, "IDAT", zlibCompress(raw));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace

// Inverting on entry and exit lets a finished CRC be passed back in to continue over more bytes.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (std::uint8_t byte : bytes) {
    crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

// Reducing at every byte keeps both sums within 16 bits, so they pack into one word. Empty input
// gives 1; the single byte 97 gives 0x00620062.
std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> paletteRgb(std::span<const std::uint8_t> indices,
                                     const Palette& palette) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(indices.size() * 3);
  for (const std::uint8_t index : indices) {
    // An index past the palette wraps round, as it does in encodeIndexed, so both show the same
    // colour.
    const ColourRegister& colour = palette[index % kScreenColours];
    for (const std::uint8_t component : {colour.red, colour.green, colour.blue}) {
      rgb.push_back(widenComponent(component));
    }
  }
  return rgb;
}

std::vector<std::uint8_t> encodeRgb(int width, int height, std::span<const std::uint8_t> rgb) {
  if (!sizesMatch(width, height, rgb.size(), 3)) {
    return {};
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(kFilterNone);
    const auto row = rgb.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  return assemble(width, height, {kBitDepthRgb, kColourTypeRgb}, {}, raw);
}

std::vector<std::uint8_t> encodeIndexed(int width, int height,
                                        std::span<const std::uint8_t> indices,
                                        const Palette& palette) {
  if (!sizesMatch(width, height, indices.size(), 1)) {
    return {};
  }
  std::vector<std::uint8_t> colours;
  // Colours go out in palette order, because a pixel's value is its position in this table.
  for (const ColourRegister& colour : palette) {
    colours.insert(colours.end(), {widenComponent(colour.red), widenComponent(colour.green),
                                   widenComponent(colour.blue)});
  }
  // Two pixels a byte, the left one in the high half; an odd last pixel leaves the low half 0.
  const std::size_t columns = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> raw;
  // A row of 5 pixels takes 3 packed bytes and its filter byte, 4 in all.
  raw.reserve(((columns + 1) / 2 + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(kFilterNone);
    const auto row = indices.subspan(static_cast<std::size_t>(y) * columns, columns);
    for (std::size_t x = 0; x < columns; x += 2) {
      const int high = row[x] % kScreenColours;
      const int low = x + 1 < columns ? row[x + 1] % kScreenColours : 0;
      raw.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
  }
  return assemble(width, height, {kBitDepthIndexed, kColourTypeIndexed}, colours, raw);
}

std::vector<std::uint8_t> encodeScreen(const Pixels& pixels, const Palette& palette) {
  return encodeIndexed(kScreenWidth, kScreenHeight, pixels, palette);
}

// Replaces an existing file. If the open fails, the write does nothing and the result is false.
bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace pathsong::png_writer
