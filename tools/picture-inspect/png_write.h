// png_write.h -- a minimal PNG writer: 8-bit RGB, stored (uncompressed) deflate blocks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pathsong::png {

// The PNG file of a width x height image given as red, green, blue bytes row by row.
std::vector<std::uint8_t> encodeRgb(int width, int height, std::span<const std::uint8_t> rgb);

// The CRC-32 of PNG chunks and the Adler-32 of zlib streams.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

}  // namespace pathsong::png
