// png_writer.cpp -- a small PNG writer: stored (uncompressed) deflate blocks, no library.
#include "support/png_writer.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace pathsong::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMaxComponent = 63;
constexpr int kFullComponent = 255;
constexpr std::size_t kMaxStoredBlock = 65535;
constexpr std::uint32_t kAdlerModulus = 65521;

void putBig32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

std::uint32_t crc32(const Bytes& data, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t i = from; i < data.size(); ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
  }
  return ~crc;
}

void putChunk(Bytes& out, std::string_view type, const Bytes& body) {
  putBig32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  putBig32(out, crc32(out, typeStart));
}

Bytes zlibStored(const Bytes& raw) {
  Bytes out{0x78, 0x01};
  for (std::size_t at = 0; at < raw.size() || at == 0; at += kMaxStoredBlock) {
    const std::size_t length = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + length >= raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<long>(at),
               raw.begin() + static_cast<long>(at + length));
    if (last) {
      break;
    }
  }
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  putBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

bool writePng(const std::string& path, const Pixels& pixels, const Palette& palette) {
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(kScreenHeight) * (1 + 3 * kScreenWidth));
  for (int y = 0; y < kScreenHeight; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < kScreenWidth; ++x) {
      const ColourRegister& c = palette[pixels[y * kScreenWidth + x] % kScreenColours];
      for (const std::uint8_t v : {c.red, c.green, c.blue}) {
        raw.push_back(static_cast<std::uint8_t>(v * kFullComponent / kMaxComponent));
      }
    }
  }
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  putBig32(header, kScreenWidth);
  putBig32(header, kScreenHeight);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace pathsong::testing
