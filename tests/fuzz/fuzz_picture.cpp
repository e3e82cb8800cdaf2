// fuzz_picture.cpp -- any bytes as a picture file, any placement: the decoder must stay safe.
//
// The first 24 bytes choose the request (mode, palette method, placement, clip rectangle,
// screen limits); the rest is the file. Screen and display memory are exactly their sizes on
// the heap, so the sanitizer sees any write past them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pictures/gif/picture_loader.h"

namespace {

using namespace pathsong;

constexpr std::size_t kRequestBytes = 24;
constexpr std::size_t kDisplayMemoryBytes = 65536;

std::int16_t word(const std::uint8_t* bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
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

PictureRequest requestFrom(const std::uint8_t* bytes, PictureWorkArea& area, std::string name,
                           std::int16_t& colourCount) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kRequestBytes) {
    return 0;
  }
  MemoryFile file;
  auto area = std::make_unique_for_overwrite<PictureWorkArea>();
  auto pixels =
      std::make_unique_for_overwrite<std::array<std::uint8_t, kScreenWidth * kScreenHeight>>();
  auto colours = std::make_unique<std::array<ColourRegister, kColourRegisterCount>>();
  auto palette = std::make_unique<std::array<std::uint8_t, kScreenColours>>();
  std::vector<std::uint8_t> memory(kDisplayMemoryBytes);
  std::vector<std::uint8_t> table(data[23]);  // a colour table buffer of any size
  std::int16_t colourCount = 0;
  PictureRequest request =
      requestFrom(data, *area, file.write(data + kRequestBytes, size - kRequestBytes), colourCount);
  request.colourTableOut = table;
  PictureLoader loader;
  loader.loadPicture(request, PictureDisplay{*pixels, *colours, *palette, memory});
  return 0;
}
