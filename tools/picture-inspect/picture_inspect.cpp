// picture_inspect.cpp -- decodes a picture file as the game shows it and reports what it saw.
//
//   picture-inspect FILE [--png OUT.png] [--indices OUT.pgm]
//
// Line 1: "status N NAME"; line 2: "colours N" or "colours none". Exits 0 whatever the status.
#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/gif/picture_loader.h"
#include "png_writer/png_writer.h"

namespace {

using namespace pathsong;

constexpr std::int16_t kNotWritten = 0;  // no file gives a colour count of 0

struct Arguments {
  std::string file;
  std::string png;
  std::string indices;
};

bool parseArguments(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "--png" || argument == "--indices") && i + 1 < argc) {
      (argument == "--png" ? arguments.png : arguments.indices) = argv[++i];
    } else if (arguments.file.empty() && !argument.starts_with("--")) {
      arguments.file = argument;
    } else {
      return false;
    }
  }
  return !arguments.file.empty();
}

// The 16-colour screen just after the mode set, as the decoder draws on it: pixels 0, the
// mode set's colour registers, and palette register i picking colour register i.
struct InspectedScreen {
  InspectedScreen() {
    for (int i = 0; i < kScreenColours; ++i) {
      paletteRegisters[i] = static_cast<std::uint8_t>(i);
    }
  }
  PictureDisplay display() { return {pixels, colourRegisters, paletteRegisters, {}}; }
  // The colour each pixel value shows.
  Palette palette() const {
    Palette shown{};
    for (int i = 0; i < kScreenColours; ++i) {
      shown[i] = colourRegisters[paletteRegisters[i] % kColourRegisterCount];
    }
    return shown;
  }

  Pixels pixels{};
  ColourRegisters colourRegisters = modeSetColourRegisters();
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
};

// The colour indices as a binary PGM with maximum value 15.
std::vector<std::uint8_t> indicesPgm(const Pixels& pixels) {
  const std::string header = "P5\n640 480\n15\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parseArguments(argc, argv, arguments)) {
    std::cerr << "usage: picture-inspect FILE [--png OUT.png] [--indices OUT.pgm]\n";
    return 2;
  }
  InspectedScreen screen;
  const auto workArea = std::make_unique<PictureWorkArea>();
  std::int16_t colourCount = kNotWritten;
  PictureLoader loader;
  loader.loadPicture(gameRequest(*workArea, arguments.file, colourCount), screen.display());

  const PictureStatus status = loader.lastStatus();
  std::cout << "status " << statusNumber(status) << ' ' << pictureStatusName(status) << '\n';
  if (colourCount == kNotWritten) {
    std::cout << "colours none\n";
  } else {
    std::cout << "colours " << colourCount << '\n';
  }
  int result = 0;
  if (!arguments.png.empty() &&
      !png_writer::writeFile(arguments.png,
                             png_writer::encodeScreen(screen.pixels, screen.palette()))) {
    std::cerr << "picture-inspect: cannot write " << arguments.png << '\n';
    result = 1;
  }
  if (!arguments.indices.empty() &&
      !png_writer::writeFile(arguments.indices, indicesPgm(screen.pixels))) {
    std::cerr << "picture-inspect: cannot write " << arguments.indices << '\n';
    result = 1;
  }
  return result;
}
