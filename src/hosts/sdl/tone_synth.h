// tone_synth.h -- the square-wave generator behind the speaker: band-limited, faded, exact.
//
// Plain C++ so it can be tested without an audio device; the audio callback owns one.
#pragma once

#include <map>
#include <span>
#include <vector>

namespace pathsong {

// Output level of a tone at full volume: a quarter of full scale at its peak. The volume
// (sound_level.h) scales it down from there.
inline constexpr float kToneLevel = 0.25F;
// Start and end ramps, long enough to keep clicks away, short enough to keep the beat.
inline constexpr double kToneFadeSeconds = 0.0025;
// Samples in one period of a tone's wave table: enough that reading between two entries
// leaves no audible trace even for the 50 Hz beep with its hundreds of harmonics.
inline constexpr int kToneTableSize = 4096;

class ToneSynth {
 public:
  explicit ToneSynth(int sampleRate);

  // Builds the wave table of a tone of `hertz` if it has none yet. It may run while the
  // audio callback renders, so start() under the audio lock then only looks the table up.
  void prepare(double hertz);
  // Starts a tone of `hertz` for `seconds`; a sounding tone gives way to it without a
  // break in the wave.
  void start(double hertz, double seconds);
  // Fades the sounding tone out now.
  void stop();
  // Sets the factor on the tone's level (volumeGain); a sounding tone goes there in a ramp
  // of kVolumeRampSeconds, so the wave never jumps, and keeps its pitch and its length.
  void setVolume(double gain);
  // True once the last tone has ended and faded out.
  bool silent() const { return remaining_ == 0 && gain_ == 0.0; }
  // Fills `out` with the next samples, mono, -1 to 1.
  void render(std::span<float> out);
  int sampleRate() const { return sampleRate_; }

 private:
  float nextSample();

  int sampleRate_;
  // One period of each tone played so far: the square wave's odd harmonics below half the
  // sample rate and nothing else, so no harmonic folds back as an inharmonic whistle.
  std::map<double, std::vector<float>> tables_;
  const std::vector<float>* table_ = nullptr;
  double phase_ = 0.0;     // 0 to 1 within one period
  double step_ = 0.0;      // period fraction per sample: hertz / sampleRate, not rounded
  long remaining_ = 0;     // samples still to sound at full level
  double gain_ = 0.0;      // 0 to 1, moved towards its target by the ramps
  double gainStep_ = 0.0;  // per sample
  double level_ = kToneLevel;  // the sounding tone's own level (toneLoudnessFactor)
  double volume_ = 1.0;        // the factor heard now
  double volumeTarget_ = 1.0;
  double volumeStep_ = 0.0;  // per sample
};

}  // namespace pathsong
