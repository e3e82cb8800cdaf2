// local_wall_clock.cpp -- the local time of day from the system clock, for the real hosts.
#include <ctime>

#include "machine/host.h"

namespace pathsong {

WallClock localWallClock() {
  constexpr long kNanosPerHundredth = 10'000'000;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(now.tv_nsec / kNanosPerHundredth)};
}

}  // namespace pathsong
