// gif_header.cpp -- the signature, screen descriptor, global table, extensions and image
// descriptor.
#include <algorithm>
#include <array>
#include <cstring>

#include "pictures/gif/decoder.h"

namespace pathsong {
namespace {

constexpr std::array<std::uint8_t, 3> kSignature{0x47, 0x49, 0x46};  // "GIF"
constexpr int kVersionBytes = 3;
constexpr int kScreenSizeBytes = 4;
constexpr std::uint8_t kGlobalTableFlag = 0x80;
constexpr std::uint8_t kTableSizeBits = 0x07;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kLocalTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr int kFirstRowStep = 8;

// Runs one header step and leaves the enclosing function on a failure.
#define PATHSONG_TRY(step)                   \
  do {                                       \
    const PictureStatus stepStatus = (step); \
    if (stepStatus != PictureStatus::ok) {   \
      return stepStatus;                     \
    }                                        \
  } while (false)

// Combines two bytes, low byte first, so 0x40 then 0x01 gives 0x0140, which is 320. When either
// read fails, word keeps its old value and the status goes up to the caller.
PictureStatus readWord(PictureWorkArea& area, std::uint16_t& word) {
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  PATHSONG_TRY(readByte(area, low));
  PATHSONG_TRY(readByte(area, high));
  word = static_cast<std::uint16_t>(low | (high << 8));
  return PictureStatus::ok;
}

// Stops at the first byte that differs. A file that ends inside the signature gives readByte's
// status instead of notGif. The version bytes are skipped without a comparison, so 87a and 89a
// files are treated alike.
PictureStatus readSignature(PictureWorkArea& area) {
  for (std::uint8_t expected : kSignature) {
    std::uint8_t byte = 0;
    PATHSONG_TRY(readByte(area, byte));
    if (byte != expected) {
      return PictureStatus::notGif;
    }
  }
  return skipBytes(area, kVersionBytes);
}

PictureStatus readScreenDescriptor(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  PATHSONG_TRY(skipBytes(area, kScreenSizeBytes));
  std::uint8_t flags = 0;
  PATHSONG_TRY(readByte(area, flags));
  // The three size bits run from 0 to 7 and give 2 to 256 colours: 3 gives 2 << 3, or 16. The
  // largest count, 256, does not fit in a byte.
  area.colourCount = static_cast<std::uint16_t>(2u << (flags & kTableSizeBits));
  // The size is tested whether or not the table is there.
  if (area.colourCount > area.maxColours) {
    return PictureStatus::tooManyColours;
  }
  // The flag is stored inverted: readGlobalTable and loadColours both do nothing when it is set.
  area.noGlobalTable = (flags & kGlobalTableFlag) != 0 ? 0 : kFlagSet;
  // The sign tells the caller whether a table follows: 16 colours with a table give 16, without
  // one -16. It is written before the table is read, so it stays set if a later step fails.
  if (context.request.colourCountOut != nullptr) {
    const auto count = static_cast<std::int16_t>(area.colourCount);
    *context.request.colourCountOut =
        area.noGlobalTable != 0 ? static_cast<std::int16_t>(-count) : count;
  }
  return skipBytes(area, 2);  // background colour index and aspect ratio
}

PictureStatus readGlobalTable(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  if (area.noGlobalTable != 0) {
    return PictureStatus::ok;
  }
  const int bytes = 3 * area.colourCount;
  for (int i = 0; i < bytes; ++i) {
    PATHSONG_TRY(readByte(area, area.colourTable[static_cast<std::size_t>(i)]));
  }
  // The copy must be taken here, because loadColourRegisters later shifts the table down to 6 bits
  // in place. A span shorter than the table receives only its first bytes.
  const std::span<std::uint8_t> out = context.request.colourTableOut;
  if (!out.empty()) {
    std::memcpy(out.data(), area.colourTable.data(),
                std::min(out.size(), static_cast<std::size_t>(bytes)));
  }
  return PictureStatus::ok;
}

// Extensions of every kind are passed over by their sub-block sizes alone, up to the sub-block of
// size 0, so their contents have no effect on the picture.
PictureStatus skipExtension(PictureWorkArea& area) {
  PATHSONG_TRY(skipBytes(area, 1));  // the label
  for (;;) {
    std::uint8_t size = 0;
    PATHSONG_TRY(readByte(area, size));
    if (size == 0) {
      return PictureStatus::ok;
    }
    PATHSONG_TRY(skipBytes(area, size));
  }
}

PictureStatus readImageDescriptor(PictureWorkArea& area) {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  PATHSONG_TRY(readWord(area, area.imageLeft));
  PATHSONG_TRY(readWord(area, area.imageTop));
  PATHSONG_TRY(readWord(area, width));
  PATHSONG_TRY(readWord(area, height));
  // The sum is made in int because it could wrap in 16 bits: 65535 + 2 would become 1 and pass. An
  // image ending exactly at the buffer's end is accepted.
  if (static_cast<int>(area.imageLeft) + width > kRowBufferSize) {
    return PictureStatus::badBlock;
  }
  std::uint8_t flags = 0;
  PATHSONG_TRY(readByte(area, flags));
  // A local table, and an image with no pixels, are refused.
  if ((flags & kLocalTableFlag) != 0 || width == 0 || height == 0) {
    return PictureStatus::badBlock;
  }
  area.imageWidth = width;
  area.imageHeight = height;
  // Right and bottom lie one past the last pixel: left 10 and width 5 give 15, with column 14 the
  // last.
  area.imageRight = static_cast<std::uint16_t>(area.imageLeft + width);
  area.imageBottom = area.imageTop + height;
  // Without the interlace bit, these three fields keep the values they had before the call.
  if ((flags & kInterlaceFlag) != 0) {
    area.isInterlaced = kFlagSet;
    area.interlacePass = 0;
    area.rowStep = kFirstRowStep;
  }
  return PictureStatus::ok;
}

}  // namespace

// The steps follow the file's byte order, and the screen descriptor must come before the table
// because it sets colourCount and noGlobalTable. On success the next unread byte is the minimum
// code size, which setUpCodes takes first.
PictureStatus readHeader(DecodeContext& context) {
  PictureWorkArea& area = context.area;
  PATHSONG_TRY(readSignature(area));
  PATHSONG_TRY(readScreenDescriptor(context));
  PATHSONG_TRY(readGlobalTable(context));
  for (;;) {
    std::uint8_t block = 0;
    PATHSONG_TRY(readByte(area, block));
    if (block == kImageSeparator) {
      return readImageDescriptor(area);
    }
    // The GIF trailer, 0x3B, also ends here, so a file without an image is refused.
    if (block != kExtensionIntroducer) {
      return PictureStatus::badBlock;
    }
    PATHSONG_TRY(skipExtension(area));
  }
}

#undef PATHSONG_TRY

}  // namespace pathsong
