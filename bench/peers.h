// peers.h -- the peer decoders, each from memory to 8-bit indices of a 640x480 screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pathsong::bench {

// giflib record by record, each row straight into its place (de-interlaced). False on failure.
bool giflibDecode(std::span<const std::uint8_t> file, std::span<std::uint8_t> indices);

// stb_image to one grey channel; with a palette whose entry i is (i, i, i) the grey value is
// the index. Returns the decoded pixels (stb allocates), empty on failure.
bool stbDecode(std::span<const std::uint8_t> file, std::span<std::uint8_t> indices);

}  // namespace pathsong::bench
