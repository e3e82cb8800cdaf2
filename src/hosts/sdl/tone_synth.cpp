// tone_synth.cpp -- a band-limited square wave from a wave table of its odd harmonics.
#include "hosts/sdl/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "shell/sound_level.h"

namespace pathsong {

namespace {

// One period of (4 / pi) * sum of sin(2 pi k t) / k over the odd k with k * hertz below half
// the sample rate, scaled so its peak is 1 like the square it stands for.
std::vector<float> squareTable(double hertz, int sampleRate) {
  std::vector<double> wave(kToneTableSize, 0.0);
  const double nyquist = sampleRate / 2.0;
  for (int i = 0; i < kToneTableSize; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kToneTableSize;
    // sin(k angle) for k = 1, 3, 5, ... by rotation: two steps of the angle per harmonic.
    const std::complex<double> twoSteps = std::polar(1.0, 2.0 * angle);
    std::complex<double> turn = std::polar(1.0, angle);
    double sum = 0.0;
    for (int k = 1; k * hertz < nyquist; k += 2) {
      sum += turn.imag() / k;
      turn *= twoSteps;
    }
    wave[i] = sum;
  }
  double peak = 0.0;
  for (const double v : wave) {
    peak = std::max(peak, std::abs(v));
  }
  std::vector<float> table(kToneTableSize, 0.0F);
  if (peak > 0.0) {
    std::transform(wave.begin(), wave.end(), table.begin(),
                   [peak](double v) { return static_cast<float>(v / peak); });
  }
  return table;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate)
    : sampleRate_(sampleRate),
      gainStep_(1.0 / std::max(1.0, kToneFadeSeconds * sampleRate)),
      volumeStep_(1.0 / std::max(1.0, kVolumeRampSeconds * sampleRate)) {}

void ToneSynth::prepare(double hertz) {
  if (!tables_.contains(hertz)) {
    tables_.emplace(hertz, squareTable(hertz, sampleRate_));
  }
}

void ToneSynth::start(double hertz, double seconds) {
  prepare(hertz);
  table_ = &tables_.at(hertz);
  step_ = hertz / sampleRate_;
  level_ = kToneLevel * toneLoudnessFactor(hertz);
  remaining_ = std::lround(seconds * sampleRate_);
}

void ToneSynth::stop() {
  remaining_ = 0;
}

void ToneSynth::setVolume(double gain) {
  volumeTarget_ = std::clamp(gain, 0.0, 1.0);
}

void ToneSynth::render(std::span<float> out) {
  for (float& sample : out) {
    sample = nextSample();
  }
}

float ToneSynth::nextSample() {
  if (gain_ == 0.0) {
    volume_ = volumeTarget_;  // nothing is heard yet, so the new level needs no ramp
  }
  const bool sounding = remaining_ > 0;
  if (sounding) {
    --remaining_;
    gain_ = std::min(1.0, gain_ + gainStep_);
  } else {
    gain_ = std::max(0.0, gain_ - gainStep_);
  }
  if (gain_ == 0.0 || table_ == nullptr) {
    return 0.0F;
  }
  if (volume_ < volumeTarget_) {
    volume_ = std::min(volumeTarget_, volume_ + volumeStep_);
  } else if (volume_ > volumeTarget_) {
    volume_ = std::max(volumeTarget_, volume_ - volumeStep_);
  }
  // Read between two entries of the period, so the pitch is exact whatever the rate.
  const std::vector<float>& table = *table_;
  const double at = phase_ * kToneTableSize;
  const auto index = static_cast<std::size_t>(at);
  const double fraction = at - static_cast<double>(index);
  const float a = table[index % kToneTableSize];
  const float b = table[(index + 1) % kToneTableSize];
  const double value = a + (b - a) * fraction;
  phase_ += step_;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value * gain_ * volume_ * level_);
}

}  // namespace pathsong
