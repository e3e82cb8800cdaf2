// deflate.h -- a small deflate encoder for the PNG writer: LZ77 matches over the last 32 KiB
// in one block of the fixed Huffman codes, the same bytes for the same input every time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pathsong::png_writer {

// A zlib stream (header, deflate data, Adler-32) holding `raw`.
std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> raw);

}  // namespace pathsong::png_writer
