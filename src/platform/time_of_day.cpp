// time_of_day.cpp -- the time of day, as the system clock shows it in ticks.
#include <cmath>

#include "platform/platform.h"

namespace pathsong {

namespace {

constexpr double kHundredths = 100.0;

}  // namespace

double Platform::timeOfDay() {
  const WallClock clock = host_.wallClock();
  const double seconds =
      (clock.hours * 60.0 + clock.minutes) * 60.0 + clock.seconds + clock.hundredths / kHundredths;
  // The clock advances once per tick, so readings grow in steps of 5 or 6 hundredths.
  const double ticks = std::floor(seconds * kTicksPerSecond);
  return std::floor(ticks / kTicksPerSecond * kHundredths) / kHundredths;
}

}  // namespace pathsong
