// bench_files.cpp -- the benchmarks' pictures: the game's files and generated art.
#include "bench_files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "corpus.h"
#include "gif_writer/gif_writer.h"
#include "platform/host.h"

namespace pathsong::bench {
namespace {

// Where a GIF file keeps its global colour table: the screen descriptor's flags byte says
// whether there is one and its size; the table follows the 13 bytes of header and descriptor.
constexpr std::size_t kFlagsOffset = 10;
constexpr std::size_t kTableOffset = 13;
constexpr std::uint8_t kGlobalTableFlag = 0x80;
constexpr std::uint8_t kTableSizeBits = 0x07;
constexpr std::size_t kEntryBytes = 3;

// Replaces the global colour table with the grey ramp.
void greyTable(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kTableOffset || (bytes[kFlagsOffset] & kGlobalTableFlag) == 0) {
    return;
  }
  const std::size_t entries = std::size_t{2} << (bytes[kFlagsOffset] & kTableSizeBits);
  for (std::size_t i = 0; i < entries && kTableOffset + kEntryBytes * (i + 1) <= bytes.size();
       ++i) {
    for (std::size_t c = 0; c < kEntryBytes; ++c) {
      bytes[kTableOffset + kEntryBytes * i + c] = static_cast<std::uint8_t>(i);
    }
  }
}

}  // namespace

std::vector<BenchFile> benchFiles() {
  std::vector<BenchFile> files;
  std::vector<std::filesystem::path> assets;
  if (std::filesystem::is_directory(PATHSONG_ASSETS_DIR)) {
    for (const auto& entry : std::filesystem::directory_iterator(PATHSONG_ASSETS_DIR)) {
      assets.push_back(entry.path());
    }
  }
  std::sort(assets.begin(), assets.end());
  for (const auto& path : assets) {
    std::ifstream in(path, std::ios::binary);
    files.push_back({path.filename().string(),
                     {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  }
  std::vector<gif_writer::Rgb> palette(16);
  const std::pair<const char*, testing::Art> arts[] = {{"flat", testing::Art::flat},
                                                       {"dithered", testing::Art::dithered},
                                                       {"noise", testing::Art::noise}};
  for (const auto& [name, art] : arts) {
    const auto pixels = testing::makeArt(art, kScreenWidth, kScreenHeight, 16, 11);
    for (gif_writer::Interlace interlace :
         {gif_writer::Interlace::no, gif_writer::Interlace::yes}) {
      gif_writer::EncodeOptions options;
      options.interlace = interlace;
      files.push_back(
          {std::string(name) + (interlace == gif_writer::Interlace::yes ? "-interlaced" : ""),
           gif_writer::encode(kScreenWidth, kScreenHeight, pixels, palette, options)});
    }
  }
  for (BenchFile& file : files) {
    greyTable(file.bytes);
    file.descriptor = ::memfd_create(file.name.c_str(), MFD_CLOEXEC);
    if (file.descriptor < 0 || ::write(file.descriptor, file.bytes.data(), file.bytes.size()) !=
                                   static_cast<ssize_t>(file.bytes.size())) {
      std::cerr << "cannot make the in-memory file for " << file.name << '\n';
      std::exit(1);
    }
    file.path = "/proc/self/fd/" + std::to_string(file.descriptor);
  }
  return files;
}

void closeBenchFiles(const std::vector<BenchFile>& files) {
  for (const BenchFile& file : files) {
    ::close(file.descriptor);
  }
}

}  // namespace pathsong::bench
