// fuzz_picture.cpp -- any bytes as a picture file, any placement: the decoder must stay safe.
//
// The first 24 bytes choose the request (mode, palette method, placement, clip rectangle,
// screen limits); the rest is the file. Screen and display memory are exactly their sizes on
// the heap, so the sanitizer sees any write past them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_request.h"
#include "pictures/gif/picture_loader.h"

namespace {

using namespace pathsong;

using fuzz::kDisplayMemoryBytes;
using fuzz::kRequestBytes;
using fuzz::MemoryFile;
using fuzz::requestFrom;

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
