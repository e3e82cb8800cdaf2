// gif_writer.h -- a small GIF writer: a compressing LZW encoder plus knobs for crafting test files.
//
// The ordinary call writes a correct GIF89a file with one global colour table:
//
//   std::vector<std::uint8_t> file = pathsong::gif_writer::encode(640, 480, indices, palette);
//
// The options bend the file in the ways the decoder's tests need (code size, interlace,
// sub-block sizes, clear codes at chosen places, no initial clear, no end code, extensions,
// a local-table flag, a cut-off file, hand-made code streams and raw bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pathsong::gif_writer {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

enum class Interlace { no, yes };
enum class GlobalTable { present, absent };
enum class LocalTableFlag { clear, set };
enum class InitialClear { yes, no };
enum class EndCode { yes, no };
// What the encoder does once all 4096 codes are in use: start afresh with a clear code, or
// keep going with the full table and 12-bit codes.
enum class FullTable { clear, keep };

// An extension block written before the image descriptor: its label and its data, which is
// cut into sub-blocks of at most 255 bytes.
struct Extension {
  std::uint8_t label = 0xFE;
  std::vector<std::uint8_t> data;
};

struct EncodeOptions {
  std::string signature = "GIF89a";  // the first six bytes, written as given (cut to six)
  GlobalTable globalTable = GlobalTable::present;
  // The screen descriptor's table size field s (entries 2^(s+1)); by default the smallest
  // that holds the palette. The table written always has 2^(s+1) entries (padded with black).
  std::optional<int> sizeField;
  std::vector<Extension> extensions;
  std::vector<std::uint8_t> bytesBeforeImage;  // raw bytes after the extensions, before 2Ch
  int left = 0;
  int top = 0;
  Interlace interlace = Interlace::no;
  LocalTableFlag localTableFlag = LocalTableFlag::clear;
  // LZW minimum code size, 2 to 11; by default max(2, sizeField + 1).
  std::optional<int> minCodeSize;
  InitialClear initialClear = InitialClear::yes;
  // A clear code is written before the pixel of each of these indices (counted in the order
  // the pixels are written, so after interlace reordering).
  std::vector<std::size_t> clearAtPixels;
  FullTable fullTable = FullTable::clear;
  EndCode endCode = EndCode::yes;
  // Hand-made image data: when set, these bytes are written as the compressed data instead
  // of the encoder's output (see CodeWriter), still cut into sub-blocks.
  std::optional<std::vector<std::uint8_t>> imageData;
  // The sizes of the data sub-blocks, used in turn (each 1 to 255); empty means all 255.
  std::vector<int> subBlockSizes;
  // Raw bytes after the data's terminating size byte 0; by default the trailer 3Bh.
  std::vector<std::uint8_t> bytesAfterImage{0x3B};
  // The file is cut to this many bytes when set.
  std::optional<std::size_t> truncateTo;
};

// Writes a GIF file of a width x height image. `indices` are the pixels row by row from the
// top; there may be fewer (the data then ends early) or more (the data runs past the image)
// than width x height. Every index must be below 2^minCodeSize.
std::vector<std::uint8_t> encode(int width, int height, std::span<const std::uint8_t> indices,
                                 std::span<const Rgb> palette, const EncodeOptions& options = {});

// Packs codes least significant bit first, as GIF image data is packed.
class CodeWriter {
 public:
  // Appends `code` in `width` bits (1 to 12).
  void put(unsigned code, int width);
  // The packed bytes, the last partial byte included.
  std::vector<std::uint8_t> bytes() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
};

// The LZW-compressed data of `pixels` (no sub-blocks), as encode() writes it.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> pixels, int minCodeSize,
                                   const EncodeOptions& options = {});

// Rows in the order an interlaced image stores them (passes from row 0, 4, 2 and 1).
std::vector<int> interlacedRowOrder(int height);

}  // namespace pathsong::gif_writer
