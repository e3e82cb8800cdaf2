// sound_level.h -- the volume and the mute: the keys that change them and the gain they give.
//
// The keys carry a modifier, as the full-screen toggle does, so the game never sees them;
// both backends read them with this table's meaning and step the volume alike.
#pragma once

#include <algorithm>

#include "shell/settings.h"

namespace pathsong {

// The step of one press of a volume key.
inline constexpr int kVolumeStep = 10;
// How long a change of volume or mute takes to reach its level: short enough to be at once,
// long enough that the wave never jumps (a click).
inline constexpr double kVolumeRampSeconds = 0.005;

// The page (sound.js) is handed these numbers.
enum class SoundKey { none = 0, muteToggle = 1, quieter = 2, louder = 3 };

// The sound settings after one press of `key`.
inline Settings afterSoundKey(Settings settings, SoundKey key) {
  switch (key) {
    case SoundKey::muteToggle:
      settings.muted = !settings.muted;
      break;
    case SoundKey::quieter:
      settings.volume = std::max(kMinVolume, settings.volume - kVolumeStep);
      break;
    case SoundKey::louder:
      settings.volume = std::min(kMaxVolume, settings.volume + kVolumeStep);
      break;
    case SoundKey::none:
      break;
  }
  return settings;
}

// The ear (and the K-weighting of a loudness meter) hears little of a 50 Hz buzz: at the
// pads' peak level the error beep measured 5 LU under them. Tones below the pads are
// played this much higher, so the beep sounds a little louder than a pad, as a warning
// should (bench/tone_loudness.py).
inline constexpr double kLowestPadHertz = 500.0;
inline constexpr double kLowToneBoost = 2.0;  // +6 dB

// The factor on the level of a tone of `hertz`, for its loudness.
inline double toneLoudnessFactor(double hertz) {
  return hertz < kLowestPadHertz ? kLowToneBoost : 1.0;
}

// The factor on a tone's full level: the square of the volume's share, so equal steps sound
// about equally large; 0 when muted. (The page's sound.js computes the same.)
inline double volumeGain(const Settings& settings) {
  if (settings.muted) {
    return 0.0;
  }
  const double share = static_cast<double>(settings.volume) / kMaxVolume;
  return share * share;
}

}  // namespace pathsong
