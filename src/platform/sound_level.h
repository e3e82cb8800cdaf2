// sound_level.h -- the volume and the mute: the keys that change them and the gain they give.
//
// The keys carry a modifier, as the full-screen toggle does, so the game never sees them;
// both backends read them with this table's meaning and step the volume alike.
#pragma once

#include <algorithm>

#include "platform/settings.h"

namespace pathsong {

// The step of one press of a volume key.
inline constexpr int kVolumeStep = 10;
// How long a change of volume or mute takes to reach its level: short enough to be at once,
// long enough that the wave never jumps (a click).
inline constexpr double kVolumeRampSeconds = 0.005;

enum class SoundKey { none, muteToggle, quieter, louder };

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

// The factor on a tone's full level: the square of the volume's share, so equal steps sound
// about equally large; 0 when muted. (The page's sound_controls.js computes the same.)
inline double volumeGain(const Settings& settings) {
  if (settings.muted) {
    return 0.0;
  }
  const double share = static_cast<double>(settings.volume) / kMaxVolume;
  return share * share;
}

}  // namespace pathsong
