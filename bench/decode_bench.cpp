// decode_bench.cpp -- one picture per iteration: our loader against giflib and stb_image.
//
// Every file is given a grey colour table (entry i is (i, i, i)) so that stb_image's one-channel
// output is the colour index; the compressed data is untouched. All three decoders are first
// checked to give the same indices. Ours reads through loadPicture from an in-memory file.
// Times are processor time per picture, which a busy machine disturbs less than wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "peers.h"
#include "pictures/picture_loader.h"

namespace {

using namespace pathsong;
using bench::BenchFile;

constexpr std::size_t kScreenPixels = kScreenWidth * kScreenHeight;
using Indices = std::array<std::uint8_t, kScreenPixels>;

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

// Collects each benchmark's time per picture, keyed by its name: the least over its
// repetitions, the run that the other work on a shared machine disturbed least (run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true to spread them).
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        const auto [at, added] = nanos.try_emplace(run.benchmark_name(), run.GetAdjustedCPUTime());
        at->second = std::min(at->second, run.GetAdjustedCPUTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<BenchFile> files = bench::benchFiles();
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
  bench::closeBenchFiles(files);
  return 0;
}
