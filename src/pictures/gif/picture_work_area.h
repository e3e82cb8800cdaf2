// picture_work_area.h -- the caller's block that holds all of a picture load's state and buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pathsong {

inline constexpr int kRowBufferSize = 1536;  // picture x 0 to 1535
inline constexpr int kMaxCodes = 4096;
inline constexpr int kMaxCodeWidth = 12;
inline constexpr int kStringStackSize = 4096;
inline constexpr int kColourTableSize = 768;  // 256 entries of red, green, blue
inline constexpr int kFileBufferSize = 8192;
// Bytes at the end of the block where the layout of old staged a row of bit-plane bytes for
// each of the four planes; this decoder has no use for them.
inline constexpr int kReservedBytes = 4 * 80;

// Which of the three row writers draws the rows.
enum class RowWriter : std::uint8_t { planar16, linear256, planar256 };

// Everything one load works on, in the order it lies in the block. loadPicture clears it at
// the start of every call; nothing is allocated besides it. The padding and reserved bytes
// hold nothing: they keep the block at the size callers have always had.
struct PictureWorkArea {
  // File buffer bookkeeping.
  std::uint16_t readPosition;
  std::uint16_t bytesLeft;
  std::int32_t fileHandle;
  std::uint8_t endOfFile;
  // Screen descriptor and image descriptor.
  std::uint16_t colourCount;
  std::uint16_t imageLeft;
  std::uint16_t imageTop;
  std::uint16_t imageWidth;
  std::uint16_t imageHeight;
  std::uint16_t imageRight;
  std::int32_t imageBottom;  // top + height reaches past 65535
  // Row assembly.
  std::uint16_t rowPosition;
  std::int32_t currentRow;  // interlaced steps may pass 65535 before a pass ends
  // The placement and clipping of the picture, kept from the request.
  std::int16_t originX;
  std::int16_t originY;
  std::int16_t clipX1;
  std::int16_t clipY1;
  std::int16_t clipX2;
  std::int16_t clipY2;
  std::uint16_t maxColours;
  RowWriter rowWriter;
  std::uint16_t videoStart;
  std::uint16_t bytesPerLine;
  std::int16_t screenMaxX;
  std::int16_t screenMaxY;
  std::uint16_t pixelsLeft;
  std::uint8_t paletteMethod;
  std::uint8_t keepPalette;
  // Interlace.
  std::uint16_t interlacePass;
  std::uint8_t rowStep;
  std::uint8_t noGlobalTable;
  std::uint8_t isInterlaced;
  // LZW state: the table's first entry after the roots, the first code width, the entry the
  // next string makes (the end code's slot straight after a clear code), and the code before
  // the next one (read by the row-buffer strings only).
  std::uint16_t firstFreeCode;
  std::uint8_t initialWidth;
  std::uint16_t nextCode;
  std::uint16_t previousCode;
  // The code reader: the width of the codes, the bits not yet taken, the bytes left in the
  // current sub-block.
  std::uint8_t codeWidth;
  std::uint8_t bitCount;
  std::uint64_t bitBuffer;
  std::uint16_t subBlockLeft;
  std::uint8_t dataOver;  // FFh once a size byte 0 or the file's end ended the data
  // The pixels of a string that ran past the end of its row: where they wait (on the string
  // stack, or on the display when rows are decoded in place) and how many they are.
  std::uint16_t pendingStart;
  std::uint16_t pendingCount;
  // Rows decoded in place (lzw_shown_strings.h): set when they are, the display offset of
  // the picture's first pixel, and the entry the previous code's string makes with one pixel
  // more.
  std::uint32_t imageOffset;
  std::uint32_t previousMakes;
  std::uint32_t pendingFrom;
  std::uint8_t rowsInPlace;
  std::uint8_t literalsApart;  // FFh while literals take a path of their own (rows in place)
  std::array<std::uint8_t, 2> padding;
  // Buffers.
  std::array<std::uint8_t, kRowBufferSize> rowBuffer;
  // The code table, one 32-bit entry per code (where the layout of old kept a 16-bit suffix
  // table and a 16-bit prefix table). What an entry holds depends on how the rows are
  // written (README.md in this folder shows both):
  // - rows built in the row buffer (lzw_table.h): the last pixel of the code's string, its
  //   length, whether it is one colour, and the code of the string without its last pixel;
  // - rows decoded in place (lzw_shown_strings.h): where the code's string starts, on the
  //   display or in the order of the data, and its length. Roots have no entry there.
  std::array<std::uint32_t, kMaxCodes> codeTable;
  std::array<std::uint8_t, kStringStackSize> stringStack;
  std::array<std::uint8_t, kColourTableSize> colourTable;
  std::array<std::uint8_t, kFileBufferSize> fileBuffer;
  std::array<std::uint8_t, kReservedBytes> reserved;
};

// The work area in 16-byte paragraphs, as pictureWorkAreaSize reports it.
inline constexpr int kPictureWorkAreaParagraphs = 1972;
inline constexpr int kParagraphBytes = 16;
// The block's size is part of what callers see; it does not grow with the decoder.
inline constexpr std::size_t kPictureWorkAreaBytes = 31408;
static_assert(sizeof(PictureWorkArea) == kPictureWorkAreaBytes, "the work area keeps its size");

}  // namespace pathsong
