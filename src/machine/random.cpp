// random.cpp -- the uniform generator behind nextRandom, seeded from the time of day.
#include <cstdint>
#include <cstring>

#include "machine/platform.h"

namespace pathsong {

namespace {

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;
constexpr int kMantissaBits = 53;
constexpr double kUnitScale = 1.0 / static_cast<double>(1ULL << kMantissaBits);

// One step of a 64-bit mixing function: nearby seeds give unrelated sequences.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void Random::seedRandom(double seed) {
  // The seed's bits as they are (memcpy rather than std::bit_cast, which older standard
  // libraries such as the browser build's lack).
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  state_ = mix(bits + kGoldenGamma);
}

double Random::nextRandom() {
  state_ += kGoldenGamma;
  // The top 53 bits scaled by 2^-53: at most (2^53 - 1) / 2^53, so never 1.
  return static_cast<double>(mix(state_) >> (64 - kMantissaBits)) * kUnitScale;
}

}  // namespace pathsong
