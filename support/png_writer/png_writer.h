// png_writer.h -- the project's one PNG writer: 8-bit RGB or 4-bit indexed colour, deflated
// (deflate.h), the same bytes for the same pixels.
//
// The tools and the tests write what a player sees through it: the picture inspector, the
// screenshot maker and the test support's frame dumps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/colour_registers.h"
#include "machine/host.h"

namespace pathsong::png_writer {

// The screen's widening of a 6-bit component, as the backends show it.
using pathsong::widenComponent;

// Red, green and blue bytes for colour indices, each index taken modulo the 16 registers.
std::vector<std::uint8_t> paletteRgb(std::span<const std::uint8_t> indices, const Palette& palette);

// The PNG file of a width x height image given as red, green, blue bytes row by row; empty
// when a size is not positive or `rgb` does not hold exactly width x height x 3 bytes.
std::vector<std::uint8_t> encodeRgb(int width, int height, std::span<const std::uint8_t> rgb);

// The PNG file of a width x height image of colour indices (taken modulo 16) in the
// palette's colours, four bits a pixel; empty when the sizes do not match as above.
std::vector<std::uint8_t> encodeIndexed(int width, int height,
                                        std::span<const std::uint8_t> indices,
                                        const Palette& palette);

// The PNG file of a whole 640x480 screen in its palette's colours, four bits a pixel.
std::vector<std::uint8_t> encodeScreen(const Pixels& pixels, const Palette& palette);

// Writes `bytes` to `path`, replacing the file; false when it cannot be written.
bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The CRC-32 of PNG chunks and the Adler-32 of zlib streams.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

}  // namespace pathsong::png_writer
