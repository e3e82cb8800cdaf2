// tone_synth.cpp -- a band-limited square wave with PolyBLEP edges and short ramps.
#include "platform/sdl/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace pathsong {

namespace {

constexpr double kHalfPeriod = 0.5;

// The polynomial band-limited step: smooths a jump of the naive square wave over the
// samples either side of it, so high tones do not alias into whistles.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate)
    : sampleRate_(sampleRate), gainStep_(1.0 / std::max(1.0, kToneFadeSeconds * sampleRate)) {}

void ToneSynth::start(double hertz, double seconds) {
  step_ = hertz / sampleRate_;
  remaining_ = std::lround(seconds * sampleRate_);
}

void ToneSynth::stop() {
  remaining_ = 0;
}

void ToneSynth::render(std::span<float> out) {
  for (float& sample : out) {
    sample = nextSample();
  }
}

float ToneSynth::nextSample() {
  const bool sounding = remaining_ > 0;
  if (sounding) {
    --remaining_;
    gain_ = std::min(1.0, gain_ + gainStep_);
  } else {
    gain_ = std::max(0.0, gain_ - gainStep_);
  }
  if (gain_ == 0.0) {
    return 0.0F;
  }
  // A square wave above half the sample rate has no harmonic that can be played.
  double value = 0.0;
  if (step_ < kHalfPeriod) {
    value = phase_ < kHalfPeriod ? 1.0 : -1.0;
    value += polyBlep(phase_, step_);
    value -= polyBlep(std::fmod(phase_ + kHalfPeriod, 1.0), step_);
  }
  phase_ += step_;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value * gain_ * kToneLevel);
}

}  // namespace pathsong
