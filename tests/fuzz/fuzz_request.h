// fuzz_request.h -- what the fuzz target and the corpus replay share: the request a fuzz
// input's first 24 bytes choose, and the in-memory file that holds the rest.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "pictures/gif/picture_loader.h"

namespace pathsong::fuzz {

inline constexpr std::size_t kRequestBytes = 24;
inline constexpr std::size_t kDisplayMemoryBytes = 65536;

inline std::int16_t word(const std::uint8_t* bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Mode, palette method, placement, clip rectangle and screen limits from the input's first
// kRequestBytes bytes; the byte at 23 is the size of the colour table buffer.
inline PictureRequest requestFrom(const std::uint8_t* bytes, PictureWorkArea& area,
                                  std::string name, std::int16_t& colourCount) {
  PictureRequest request = gameRequest(area, std::move(name), colourCount);
  request.displayMode = static_cast<DisplayMode>(bytes[0] % 4);
  request.paletteMethod = static_cast<PaletteMethod>(bytes[1] % 3);
  request.keepPalette = bytes[2];
  request.videoStart = static_cast<std::uint16_t>(word(bytes, 3));
  request.bytesPerLine = static_cast<std::uint16_t>(word(bytes, 5));
  request.screenMaxX = word(bytes, 7);
  request.screenMaxY = word(bytes, 9);
  request.clipX1 = word(bytes, 11);
  request.clipY1 = word(bytes, 13);
  request.clipX2 = word(bytes, 15);
  request.clipY2 = word(bytes, 17);
  request.originX = word(bytes, 19);
  request.originY = word(bytes, 21);
  return request;
}

// The file the loader reads: an in-memory file reopened by its /proc name.
class MemoryFile {
 public:
  MemoryFile() : descriptor_(::memfd_create("picture", MFD_CLOEXEC)) {}
  ~MemoryFile() { ::close(descriptor_); }
  std::string write(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(descriptor_, 0) != 0 ||
        (size > 0 && ::pwrite(descriptor_, data, size, 0) != static_cast<ssize_t>(size))) {
      __builtin_trap();
    }
    return "/proc/self/fd/" + std::to_string(descriptor_);
  }

 private:
  int descriptor_;
};

}  // namespace pathsong::fuzz
