// picture_inspect.cpp -- decodes a picture file as the game shows it and reports what it saw.
//
//   picture-inspect FILE [--png OUT.png] [--indices OUT.pgm]
//
// Line 1: "status N NAME"; line 2: "colours N" or "colours none". Exits 0 whatever the status.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/picture_loader.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_host.h"
#include "png_write.h"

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

// The colour indices as a binary PGM with maximum value 15.
std::vector<std::uint8_t> indicesPgm(const Screen& screen) {
  const std::string header = "P5\n640 480\n15\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), screen.pixels().begin(), screen.pixels().end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parseArguments(argc, argv, arguments)) {
    std::cerr << "usage: picture-inspect FILE [--png OUT.png] [--indices OUT.pgm]\n";
    return 2;
  }
  ScriptedHost host;
  Platform platform(host);
  Screen& screen = platform.screen();
  screen.setGraphicsMode();
  screen.clearScreen();

  const auto workArea = std::make_unique<PictureWorkArea>();
  std::int16_t colourCount = kNotWritten;
  PictureLoader loader;
  loader.loadPicture(gameRequest(*workArea, arguments.file, colourCount), screenDisplay(screen));

  const PictureStatus status = loader.lastStatus();
  std::cout << "status " << statusNumber(status) << ' ' << pictureStatusName(status) << '\n';
  if (colourCount == kNotWritten) {
    std::cout << "colours none\n";
  } else {
    std::cout << "colours " << colourCount << '\n';
  }
  int result = 0;
  if (!arguments.png.empty() &&
      !png::writeFile(arguments.png, png::encodeScreen(screen.pixels(), screen.palette()))) {
    std::cerr << "picture-inspect: cannot write " << arguments.png << '\n';
    result = 1;
  }
  if (!arguments.indices.empty() && !png::writeFile(arguments.indices, indicesPgm(screen))) {
    std::cerr << "picture-inspect: cannot write " << arguments.indices << '\n';
    result = 1;
  }
  return result;
}
