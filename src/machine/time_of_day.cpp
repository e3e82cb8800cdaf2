// time_of_day.cpp -- the time of day, as the system clock shows it in ticks.
#include <cmath>

#include "machine/platform.h"

namespace pathsong {

namespace {

constexpr double kHundredths = 100.0;
constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

double Platform::timeOfDay() {
  const WallClock clock = host_.wallClock();
  double seconds =
      (clock.hours * 60.0 + clock.minutes) * 60.0 + clock.seconds + clock.hundredths / kHundredths;
  // Just after a wake the flow stands behind the clock by the passes it is catching up, and
  // the time of day is read where the flow stands; time the game did not see (hidden, a
  // stall) is left out too, so a calibration measures only time that counted.
  const double behind = static_cast<double>(clock_.behind()) / kNanosPerSecond;
  seconds = seconds >= behind ? seconds - behind : seconds - behind + kSecondsPerDay;
  // The clock advances once per tick, so readings grow in steps of 5 or 6 hundredths.
  const double ticks = std::floor(seconds * kTicksPerSecond);
  return std::floor(ticks / kTicksPerSecond * kHundredths) / kHundredths;
}

}  // namespace pathsong
