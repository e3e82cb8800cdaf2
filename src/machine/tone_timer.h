// tone_timer.h -- how long a tone lasts and whether it still sounds: kept here, once.
//
// The backends only start and stop the sound; the moment a tone ends is worked out from
// its duration units here and kept in the game's time (the platform's clock, which stands
// while the game is out of sight), so a backend with no device (or one that rounds its
// samples) still gives the game the same timing.
#pragma once

#include <cmath>  // llround

#include "machine/host.h"

namespace pathsong {

inline constexpr double kToneTimerHertz = 1193182.0 / 2048.0;  // about 582.6 Hz
inline constexpr int kMinToneHertz = 37;
inline constexpr int kMaxToneHertz = 32767;
inline constexpr int kMaxToneDuration = 65535;
// Duration units: n = d * 22 periods, N = n + n div 2 periods of the tone timer.
inline constexpr int kTonePeriodsPerUnit = 22;

// The seconds a tone of `duration` units sounds: N periods of the tone timer.
inline double toneSeconds(int duration) {
  const long n = static_cast<long>(duration) * kTonePeriodsPerUnit;
  const long periods = n + n / 2;
  return static_cast<double>(periods) / kToneTimerHertz;
}

// The end of the tone that sounds, if any.
class ToneTimer {
 public:
  // A tone of `seconds` started at `now`; it ends at the nanosecond nearest its length.
  void started(Nanos now, double seconds) {
    ends_ = now + static_cast<Nanos>(std::llround(seconds * kNanosPerSecond));
  }
  // The tone was cut off at `now`.
  void stopped(Nanos now) { ends_ = now < ends_ ? now : ends_; }
  bool sounding(Nanos now) const { return now < ends_; }
  Nanos endsAt() const { return ends_; }

 private:
  Nanos ends_ = 0;
};

}  // namespace pathsong
