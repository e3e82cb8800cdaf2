// decode_profile.cpp -- decodes one benchmark picture many times with our loader alone, for
// instruction counts under callgrind or a perf record: `decode_profile NAME [TIMES]`;
// `decode_profile --list` names the pictures.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_files.h"
#include "pictures/gif/picture_loader.h"

// Exits with 2 when the name is missing, 0 after a listing or a successful last decode, and 1
// otherwise. The whole picture set is built first in each run, so whole-process counts include
// that work.
int main(int argc, char** argv) {
  using namespace pathsong;
  if (argc < 2) {
    std::fprintf(stderr, "usage: decode_profile NAME [TIMES]\n");
    return 2;
  }
  const std::string name = argv[1];
  // Text that is not a number gives 0, so nothing is decoded and the exit code is 1.
  const int times = argc > 2 ? std::atoi(argv[2]) : 1;
  const std::vector<bench::BenchFile> files = bench::benchFiles();
  if (name == "--list") {
    for (const bench::BenchFile& file : files) {
      std::printf("%s\n", file.name.c_str());
    }
    bench::closeBenchFiles(files);
    return 0;
  }
  auto workArea = std::make_unique<PictureWorkArea>();
  auto indices = std::make_unique<Pixels>();
  auto spareScreen = std::make_unique<Pixels>();
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  PictureLoader loader;
  // Starting at 1 makes an unknown name end as a failure.
  int status = 1;
  for (const bench::BenchFile& file : files) {
    if (file.name != name) {
      continue;
    }
    std::printf("%s: %zu bytes\n", file.name.c_str(), file.bytes.size());
    for (int i = 0; i < times; ++i) {
      std::int16_t colourCount = 0;
      // Each pass overwrites status, so an earlier failure is hidden by a later success.
      status = loader.loadPicture(
          bench::benchRequest(file, *workArea, colourCount),
          bench::benchDisplay(file, *indices, *spareScreen, colours, paletteRegisters));
    }
  }
  bench::closeBenchFiles(files);
  return status == 0 ? 0 : 1;
}
