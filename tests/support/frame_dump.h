// frame_dump.h -- writing a frame as a PNG file, to look at what a test saw.
#pragma once

#include <string>

#include "machine/host.h"

namespace pathsong::testing {

// Writes the pixels in their palette colours (6-bit components widened to 8 bits) as a
// 640x480 RGB PNG through the project's PNG writer. Returns false when the file cannot be
// written.
bool writePng(const std::string& path, const Pixels& pixels, const Palette& palette);

}  // namespace pathsong::testing
