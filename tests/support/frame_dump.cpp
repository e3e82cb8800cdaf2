// frame_dump.cpp -- frame dumps for tests, written by the shared PNG writer.
#include "support/frame_dump.h"

#include "png_writer/png_writer.h"

namespace pathsong::testing {

bool writePng(const std::string& path, const Pixels& pixels, const Palette& palette) {
  return png_writer::writeFile(path, png_writer::encodeScreen(pixels, palette));
}

}  // namespace pathsong::testing
