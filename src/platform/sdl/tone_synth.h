// tone_synth.h -- the square-wave generator behind the speaker: band-limited, faded, exact.
//
// Plain C++ so it can be tested without an audio device; the audio callback owns one.
#pragma once

#include <span>

namespace pathsong {

// Output level of a tone: a quarter of full scale is plainly audible and never harsh.
inline constexpr float kToneLevel = 0.25F;
// Start and end ramps, long enough to keep clicks away, short enough to keep the beat.
inline constexpr double kToneFadeSeconds = 0.0025;

class ToneSynth {
 public:
  explicit ToneSynth(int sampleRate);

  // Starts a tone of `hertz` for `seconds`; a sounding tone gives way to it without a
  // break in the wave.
  void start(double hertz, double seconds);
  // Fades the sounding tone out now.
  void stop();
  // Fills `out` with the next samples, mono, -1 to 1.
  void render(std::span<float> out);
  int sampleRate() const { return sampleRate_; }

 private:
  float nextSample();

  int sampleRate_;
  double phase_ = 0.0;     // 0 to 1 within one period
  double step_ = 0.0;      // period fraction per sample: hertz / sampleRate, not rounded
  long remaining_ = 0;     // samples still to sound at full level
  double gain_ = 0.0;      // 0 to 1, moved towards its target by the ramps
  double gainStep_ = 0.0;  // per sample
};

}  // namespace pathsong
