// png_writer.cpp -- frame dumps for tests, written by the shared PNG writer.
#include "support/png_writer.h"

#include "png_write.h"

namespace pathsong::testing {

bool writePng(const std::string& path, const Pixels& pixels, const Palette& palette) {
  return png::writeFile(path, png::encodeScreen(pixels, palette));
}

}  // namespace pathsong::testing
