// fuzz_replay.cpp -- every fuzz input once in each display layout, one line of what it drew:
//
//   fuzz_replay FILE_OR_FOLDER...
//
// Each input's request (its first 24 bytes, as the fuzz target takes them) is decoded with
// the layout set to each of the three in turn, onto a screen and a display memory that start
// out filled with a pattern. The line gives the input's name, the layout, the status, the
// colour count, and a hash of the screen, the display memory, the colour and palette
// registers and the colour table buffer. Run through two builds of the decoder, the lines
// are the same when the two draw the same. Inputs in a folder go in the order of their names.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz_request.h"
#include "pictures/gif/picture_loader.h"

namespace {

using namespace pathsong;

constexpr std::array kLayouts{DisplayMode::planar16, DisplayMode::linear256,
                              DisplayMode::planar256};
constexpr std::uint8_t kScreenPattern = 0xA5;
constexpr std::uint8_t kMemoryPattern = 0x5A;

// FNV-1a over bytes.
std::uint64_t hashOf(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (const std::uint8_t byte : bytes) {
    hash = (hash ^ byte) * 0x100000001B3u;
  }
  return hash;
}

template <class T>
std::uint64_t hashOfObject(const T& object) {
  return hashOf({reinterpret_cast<const std::uint8_t*>(&object), sizeof(object)});
}

void replay(const std::string& name, const std::vector<std::uint8_t>& input) {
  if (input.size() < fuzz::kRequestBytes) {
    std::printf("%s: shorter than a request\n", name.c_str());
    return;
  }
  fuzz::MemoryFile file;
  const std::string path =
      file.write(input.data() + fuzz::kRequestBytes, input.size() - fuzz::kRequestBytes);
  for (const DisplayMode layout : kLayouts) {
    auto area = std::make_unique<PictureWorkArea>();
    auto screen = std::make_unique<Pixels>();
    screen->fill(kScreenPattern);
    auto colours = std::make_unique<std::array<ColourRegister, kColourRegisterCount>>();
    auto palette = std::make_unique<std::array<std::uint8_t, kScreenColours>>();
    std::vector<std::uint8_t> memory(fuzz::kDisplayMemoryBytes, kMemoryPattern);
    std::vector<std::uint8_t> table(input[fuzz::kRequestBytes - 1]);
    std::int16_t colourCount = 0;
    PictureRequest request = fuzz::requestFrom(input.data(), *area, path, colourCount);
    request.displayMode = layout;
    request.colourTableOut = table;
    PictureLoader loader;
    const int status =
        loader.loadPicture(request, PictureDisplay{*screen, *colours, *palette, memory});
    std::printf(
        "%s layout %d: status %d colours %d screen %016llx memory %016llx registers "
        "%016llx palette %016llx table %016llx\n",
        name.c_str(), static_cast<int>(layout), status, colourCount,
        static_cast<unsigned long long>(hashOf(*screen)),
        static_cast<unsigned long long>(hashOf(memory)),
        static_cast<unsigned long long>(hashOfObject(*colours)),
        static_cast<unsigned long long>(hashOf(*palette)),
        static_cast<unsigned long long>(hashOf(table)));
  }
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_replay FILE_OR_FOLDER...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::directory_iterator(given)) {
        inputs.push_back(entry.path());
      }
      std::sort(inputs.begin(), inputs.end());
    } else {
      inputs.push_back(given);
    }
    for (const auto& input : inputs) {
      replay(input.filename().string(), readAll(input));
    }
  }
  return 0;
}
