// picture_file_reading.cpp -- the 8 KB file buffer: header bytes and data sub-blocks.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pictures/gif/decoder.h"

namespace pathsong {
namespace {

// The data refill happens when a sub-block starts within this many bytes of the buffer's end,
// so that a whole sub-block (at most 255 bytes) always fits behind the read position.
constexpr int kRefillZone = 768;

// Reads into [offset, kFileBufferSize) until it is full or the file ends; counts what came.
PictureStatus fillFrom(PictureWorkArea& area, int offset, int& received) {
  received = 0;
  while (offset + received < kFileBufferSize) {
    const ssize_t got = ::read(area.fileHandle, area.fileBuffer.data() + offset + received,
                               static_cast<std::size_t>(kFileBufferSize - offset - received));
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fileErrorStatus(errno, FileOperation::read);
    }
    if (got == 0) {
      area.endOfFile = kFlagSet;
      break;
    }
    received += static_cast<int>(got);
  }
  return PictureStatus::ok;
}

}  // namespace

PictureStatus readFirstBuffer(PictureWorkArea& area) {
  int received = 0;
  const PictureStatus status = fillFrom(area, 0, received);
  area.readPosition = 0;
  area.bytesLeft = static_cast<std::uint16_t>(received);
  return status;
}

PictureStatus readByte(PictureWorkArea& area, std::uint8_t& byte) {
  if (area.bytesLeft == 0) {
    if (area.endOfFile != 0) {
      return PictureStatus::dataEnded;
    }
    const PictureStatus status = readFirstBuffer(area);
    if (status != PictureStatus::ok) {
      return status;
    }
    if (area.bytesLeft == 0) {
      return PictureStatus::dataEnded;
    }
  }
  byte = area.fileBuffer[area.readPosition];
  ++area.readPosition;
  --area.bytesLeft;
  return PictureStatus::ok;
}

PictureStatus skipBytes(PictureWorkArea& area, int count) {
  std::uint8_t ignored = 0;
  for (int i = 0; i < count; ++i) {
    const PictureStatus status = readByte(area, ignored);
    if (status != PictureStatus::ok) {
      return status;
    }
  }
  return PictureStatus::ok;
}

PictureStatus startSubBlock(PictureWorkArea& area) {
  std::uint8_t size = 0;
  PictureStatus status = readByte(area, size);
  if (status != PictureStatus::ok) {
    return status;
  }
  if (size == 0) {
    area.dataOver = kFlagSet;
    area.subBlockLeft = 0;
    return PictureStatus::ok;
  }
  if (area.readPosition > kFileBufferSize - kRefillZone && area.endOfFile == 0) {
    std::memmove(area.fileBuffer.data(), area.fileBuffer.data() + area.readPosition,
                 area.bytesLeft);
    area.readPosition = 0;
    int received = 0;
    status = fillFrom(area, area.bytesLeft, received);
    area.bytesLeft = static_cast<std::uint16_t>(area.bytesLeft + received);
    if (status != PictureStatus::ok) {
      return status;
    }
  }
  // A file that ends inside the sub-block leaves only the bytes it has; needing more ends
  // the load with dataEnded.
  if (size > area.bytesLeft) {
    size = static_cast<std::uint8_t>(area.bytesLeft);
    area.dataOver = kFlagSet;
  }
  area.subBlockLeft = size;
  area.bytesLeft = static_cast<std::uint16_t>(area.bytesLeft - size);
  return PictureStatus::ok;
}

}  // namespace pathsong
