// decode_bench.cpp -- one picture per iteration: our loader against giflib, stb_image and Wuffs.
//
// The 256-colour pictures are decoded to the 256-colour linear layout, 640 bytes a line; the
// others onto the game's 16-colour screen.
//
// Every file is given a grey colour table (entry i is (i, i, i)) so that stb_image's one-channel
// output is the colour index; the compressed data is untouched. All decoders are first checked
// to give the same indices. Wuffs takes part when its source was found at configure time. Ours
// reads through loadPicture from an in-memory file. Times are processor time per picture, which a
// busy machine disturbs less than wall time.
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
#include "pictures/gif/picture_loader.h"
#ifdef PATHSONG_HAVE_WUFFS
#include "wuffs_peer.h"
#endif

namespace {

using namespace pathsong;
using bench::BenchFile;

constexpr std::size_t kScreenPixels = kScreenWidth * kScreenHeight;
using Indices = Pixels;

// Our loader with the game's arguments (or the 256-colour linear layout's), onto indices.
struct OurDecoder {
  std::unique_ptr<PictureWorkArea> workArea = std::make_unique<PictureWorkArea>();
  std::unique_ptr<Pixels> spareScreen = std::make_unique<Pixels>();
  std::array<ColourRegister, kColourRegisterCount> colours{};
  std::array<std::uint8_t, kScreenColours> paletteRegisters{};
  PictureLoader loader;
  bool decode(const BenchFile& file, Indices& indices) {
    std::int16_t colourCount = 0;
    return loader.loadPicture(
               bench::benchRequest(file, *workArea, colourCount),
               bench::benchDisplay(file, indices, *spareScreen, colours, paletteRegisters)) == 0;
  }
};

enum class Peer { ours, giflib, stb, wuffs };
constexpr std::array<const char*, 4> kPeerNames{"ours", "giflib", "stb_image", "wuffs"};
#ifdef PATHSONG_HAVE_WUFFS
constexpr std::array kPeers{Peer::ours, Peer::giflib, Peer::stb, Peer::wuffs};
#else
constexpr std::array kPeers{Peer::ours, Peer::giflib, Peer::stb};
#endif

// Wuffs' decoder state, which its caller provides; made once and set up afresh per picture.
struct WuffsDecoder {
#ifdef PATHSONG_HAVE_WUFFS
  std::vector<std::uint8_t> state = std::vector<std::uint8_t>(wuffsPeerStateSize());
  bool decode(const BenchFile& file, Indices& indices) {
    return wuffsPeerDecode(state.data(), file.bytes.data(), file.bytes.size(), indices.data(),
                           kScreenWidth, kScreenHeight) != 0;
  }
#else
  bool decode(const BenchFile&, Indices&) {
    return false;
  }
#endif
};

bool decodeWith(Peer peer, OurDecoder& ours, WuffsDecoder& wuffs, const BenchFile& file,
                Indices& indices) {
  switch (peer) {
    case Peer::ours:
      return ours.decode(file, indices);
    case Peer::giflib:
      return bench::giflibDecode(file.bytes, indices);
    case Peer::stb:
      return bench::stbDecode(file.bytes, indices);
    case Peer::wuffs:
      return wuffs.decode(file, indices);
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
#ifndef PATHSONG_HAVE_WUFFS
  std::printf("Wuffs is left out: its source %s was not found at configure time\n",
              PATHSONG_WUFFS_MISSING);
#endif
  auto ours = std::make_unique<OurDecoder>();
  auto wuffs = std::make_unique<WuffsDecoder>();
  auto reference = std::make_unique<Indices>();
  auto indices = std::make_unique<Indices>();

  for (const BenchFile& file : files) {
    for (Peer peer : kPeers) {
      indices->fill(0);
      if (!decodeWith(peer, *ours, *wuffs, file, *indices)) {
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
              decodeWith(peer, *ours, *wuffs, file, *indices);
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

  // The ratio of a peer's time to ours on each picture; above 1 where ours is faster. Over
  // the game's nine pictures together, the ratio of the summed times.
  double slowestGiflib = 1e9;
  double slowestStb = 1e9;
  double slowestWuffs = 1e9;
  double gameUs = 0;
  double gameWuffsUs = 0;
  double slowestFullWuffs = 1e9;
  std::printf("\n%-22s %10s %10s %10s %10s %8s %8s %8s\n", "picture", "ours us", "giflib us",
              "stb us", "wuffs us", "x giflib", "x stb", "x wuffs");
  for (const BenchFile& file : files) {
    const double us = reporter.nanos[file.name + "/ours"];
    const double gifUs = reporter.nanos[file.name + "/giflib"];
    const double stbUs = reporter.nanos[file.name + "/stb_image"];
    const double wuffsUs = reporter.nanos[file.name + "/wuffs"];
    if (us <= 0) {
      continue;  // filtered out
    }
    slowestGiflib = std::min(slowestGiflib, gifUs / us);
    slowestStb = std::min(slowestStb, stbUs / us);
    if (wuffsUs > 0) {
      slowestWuffs = std::min(slowestWuffs, wuffsUs / us);
    }
    if (file.isGamePicture) {
      gameUs += us;
      gameWuffsUs += wuffsUs;
    }
    if (file.colours == bench::kFullColours && wuffsUs > 0) {
      slowestFullWuffs = std::min(slowestFullWuffs, wuffsUs / us);
    }
    std::printf("%-22s %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f %8.2f\n", file.name.c_str(), us,
                gifUs, stbUs, wuffsUs, gifUs / us, stbUs / us, wuffsUs / us);
  }
  if (slowestWuffs < 1e9) {
    std::printf("slowest ratio over giflib: %.2f; over stb_image: %.2f; over wuffs: %.2f\n",
                slowestGiflib, slowestStb, slowestWuffs);
  } else {
    std::printf("slowest ratio over giflib: %.2f; over stb_image: %.2f; over wuffs: left out\n",
                slowestGiflib, slowestStb);
  }
  if (gameUs > 0 && gameWuffsUs > 0) {
    std::printf("the game's pictures over wuffs: %.2f\n", gameWuffsUs / gameUs);
  } else {
    std::printf("the game's pictures over wuffs: left out\n");
  }
  if (slowestFullWuffs < 1e9) {
    std::printf("256-colour pictures over wuffs: %.2f\n", slowestFullWuffs);
  } else {
    std::printf("256-colour pictures over wuffs: left out\n");
  }
  bench::closeBenchFiles(files);
  return 0;
}
