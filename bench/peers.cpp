// peers.cpp -- giflib and stb_image driven from memory for the benchmark.
#include "peers.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb_image.h>

namespace pathsong::bench {
namespace {

constexpr int kWidth = 640;

// The cursor that giflib carries in UserData. position never passes bytes.size(), so the
// subtraction in readMemory cannot wrap.
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t position;
};

// Near the end it hands over only what is left, then 0; giflib takes a count below the one it
// asked for as a read error.
int readMemory(GifFileType* file, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(file->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(wanted), reader->bytes.size() - reader->position);
  std::memcpy(out, reader->bytes.data() + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

bool readImage(GifFileType* gif, std::span<std::uint8_t> indices) {
  if (DGifGetImageDesc(gif) != GIF_OK) {
    return false;
  }
  const GifImageDesc& desc = gif->Image;
  std::array<std::uint8_t, 2048> line{};
  // DGifGetLine delivers the next row in stream order, so the calls must follow that order; row
  // says only where the pixels go.
  auto putRow = [&](int row) {
    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
      return false;
    }
    const int y = desc.Top + row;
    // Rows below the screen are still decoded, to keep the stream in step, but not stored.
    if (y < 480) {
      const int width = std::min(desc.Width, kWidth - desc.Left);
      std::memcpy(indices.data() + y * kWidth + desc.Left, line.data(),
                  static_cast<std::size_t>(width));
    }
    return true;
  };
  // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8; then 4; then 2, 6;
  // then 1, 3, 5, 7, 9.
  if (desc.Interlace) {
    constexpr std::array<int, 4> kStart{0, 4, 2, 1};
    constexpr std::array<int, 4> kStep{8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
        if (!putRow(row)) {
          return false;
        }
      }
    }
    return true;
  }
  for (int row = 0; row < desc.Height; ++row) {
    if (!putRow(row)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool giflibDecode(std::span<const std::uint8_t> file, std::span<std::uint8_t> indices) {
  MemoryReader reader{file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, readMemory, &error);
  if (gif == nullptr) {
    return false;
  }
  bool done = false;
  bool ok = true;
  // Stops after the first image. Reaching the end record before an image counts as failure.
  while (!done && ok) {
    GifRecordType record{};
    if (DGifGetRecordType(gif, &record) != GIF_OK) {
      ok = false;
      break;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) {
      ok = readImage(gif, indices);
      done = true;
    } else if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      ok = DGifGetExtension(gif, &code, &extension) == GIF_OK;
      // An extension's sub-blocks must be read to the end, marked by null, before the next record
      // can be asked for.
      while (ok && extension != nullptr) {
        ok = DGifGetExtensionNext(gif, &extension) == GIF_OK;
      }
    } else {
      ok = false;
    }
  }
  DGifCloseFile(gif, &error);
  return ok;
}

bool stbDecode(std::span<const std::uint8_t> file, std::span<std::uint8_t> indices) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 1 asks for a single channel. stb's grey weights, 77, 150 and 29, add up to 256 and
  // the sum is shifted right by 8, so (9, 9, 9) gives exactly 9.
  stbi_uc* grey = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height,
                                        &channels, 1);
  if (grey == nullptr) {
    return false;
  }
  // Copied as one block, so rows line up only for a picture as wide as the screen.
  std::memcpy(indices.data(), grey,
              std::min<std::size_t>(indices.size(), static_cast<std::size_t>(width * height)));
  stbi_image_free(grey);
  return true;
}

}  // namespace pathsong::bench
