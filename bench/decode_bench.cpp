// decode_bench.cpp -- one picture per iteration: our loader against giflib and stb_image.
//
// Every file is given a grey colour table (entry i is (i, i, i)) so that stb_image's one-channel
// output is the colour index; the compressed data is untouched. All three decoders are first
// checked to give the same indices. Ours reads through loadPicture from an in-memory file.
// Times are processor time per picture, which a busy machine disturbs less than wall time.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corpus.h"
#include "gif_encode.h"
#include "peers.h"
#include "pictures/picture_loader.h"

namespace {

using namespace pathsong;

constexpr std::size_t kScreenPixels = kScreenWidth * kScreenHeight;
using Indices = std::array<std::uint8_t, kScreenPixels>;

struct BenchFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
  int descriptor = -1;  // the in-memory file our loader opens
  std::string path;
};

// Replaces the global colour table with the grey ramp.
void greyTable(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 13 || (bytes[10] & 0x80) == 0) {
    return;
  }
  const std::size_t entries = std::size_t{2} << (bytes[10] & 7);
  for (std::size_t i = 0; i < entries && 13 + 3 * i + 2 < bytes.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      bytes[13 + 3 * i + c] = static_cast<std::uint8_t>(i);
    }
  }
}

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
  std::vector<gif::Rgb> palette(16);
  const std::pair<const char*, testing::Art> arts[] = {{"flat", testing::Art::flat},
                                                       {"dithered", testing::Art::dithered},
                                                       {"noise", testing::Art::noise}};
  for (const auto& [name, art] : arts) {
    const auto pixels = testing::makeArt(art, kScreenWidth, kScreenHeight, 16, 11);
    for (gif::Interlace interlace : {gif::Interlace::no, gif::Interlace::yes}) {
      gif::EncodeOptions options;
      options.interlace = interlace;
      files.push_back({std::string(name) + (interlace == gif::Interlace::yes ? "-interlaced" : ""),
                       gif::encode(kScreenWidth, kScreenHeight, pixels, palette, options)});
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

// Our loader with the game's arguments, onto a screen of indices.
struct OurDecoder {
  std::unique_ptr<PictureWorkArea> workArea = std::make_unique<PictureWorkArea>();
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  PictureLoader loader;
  bool decode(const BenchFile& file, Indices& indices) {
    std::int16_t colourCount = 0;
    return loader.loadPicture(gameRequest(*workArea, file.path, colourCount),
                              PictureDisplay{indices, colours, paletteRegisters, {}}) == 0;
  }
};

enum class Peer { ours, giflib, stb };
constexpr std::array<const char*, 3> kPeerNames{"ours", "giflib", "stb_image"};

bool decodeWith(Peer peer, OurDecoder& ours, const BenchFile& file, Indices& indices) {
  switch (peer) {
    case Peer::ours:
      return ours.decode(file, indices);
    case Peer::giflib:
      return bench::giflibDecode(file.bytes, indices);
    case Peer::stb:
      return bench::stbDecode(file.bytes, indices);
  }
  return false;
}

// Collects each run's time per picture, keyed by its name.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        nanos[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<BenchFile> files = benchFiles();
  auto ours = std::make_unique<OurDecoder>();
  auto reference = std::make_unique<Indices>();
  auto indices = std::make_unique<Indices>();

  for (const BenchFile& file : files) {
    for (Peer peer : {Peer::ours, Peer::giflib, Peer::stb}) {
      indices->fill(0);
      if (!decodeWith(peer, *ours, file, *indices)) {
        std::cerr << kPeerNames[static_cast<int>(peer)] << " cannot decode " << file.name << '\n';
        return 1;
      }
      if (peer == Peer::ours) {
        *reference = *indices;
      } else if (*indices != *reference) {
        std::cerr << kPeerNames[static_cast<int>(peer)] << " decodes " << file.name
                  << " differently\n";
        return 1;
      }
      benchmark::RegisterBenchmark(
          (file.name + "/" + kPeerNames[static_cast<int>(peer)]).c_str(),
          [&, peer](benchmark::State& state) {
            for (auto _ : state) {
              decodeWith(peer, *ours, file, *indices);
              benchmark::DoNotOptimize(indices->data());
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(kScreenPixels));
          })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  double slowestGiflib = 1e9;
  double slowestStb = 1e9;
  std::printf("\n%-22s %10s %10s %10s %8s %8s\n", "picture", "ours us", "giflib us", "stb us",
              "x giflib", "x stb");
  for (const BenchFile& file : files) {
    const double us = reporter.nanos[file.name + "/ours"];
    const double gifUs = reporter.nanos[file.name + "/giflib"];
    const double stbUs = reporter.nanos[file.name + "/stb_image"];
    if (us <= 0) {
      continue;  // filtered out
    }
    slowestGiflib = std::min(slowestGiflib, gifUs / us);
    slowestStb = std::min(slowestStb, stbUs / us);
    std::printf("%-22s %10.1f %10.1f %10.1f %8.2f %8.2f\n", file.name.c_str(), us, gifUs, stbUs,
                gifUs / us, stbUs / us);
  }
  std::printf("slowest ratio over giflib: %.2f; over stb_image: %.2f\n", slowestGiflib, slowestStb);
  for (const BenchFile& file : files) {
    ::close(file.descriptor);
  }
  return 0;
}
