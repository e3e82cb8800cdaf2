// delays.cpp -- the delay calibration and counted delays.
//
// A pass of either loop is due at a deadline instead of spinning: the calibration's passes
// on the poll grid, so calibrationCount comes out near 1000 on any machine, and a delay's
// on a grid of its own, so a delay unit lasts a fixed delayUnit. The program sleeps through
// many passes at a time and then runs them back to back (poll_clock.cpp).
#include <algorithm>

#include "machine/platform.h"

namespace pathsong {

namespace {

constexpr double kCalibrationSpan = 1.0;  // seconds of the time of day

Nanos ticksToNanos(int ticks) {
  return static_cast<Nanos>(ticks * (kNanosPerSecond / kTicksPerSecond));
}

}  // namespace

void Platform::calibrateDelay() {
  screen_.printString("Setting Timing ... ", LineEnd::yes);
  presentIfChanged(Presentation::now);
  // The time of day falls back to 0 at midnight; the monotonic clock bounds the loop then.
  const Nanos bound = clock_.now() + ticksToNanos(kCalibrationBoundTicks);
  const double target = timeOfDay() + kCalibrationSpan;
  long count = 0;
  for (;;) {
    checkPoint();
    paceToNextPoll(std::min(bound, clock_.now() + kCalibrationLook));
    const double t = timeOfDay();
    ++count;
    if (t > target || clock_.flowTime() >= bound) {
      break;
    }
  }
  calibrationCount_ = count;
}

void Platform::countedDelay(long passes) {
  const Nanos start = clock_.now();
  const long count = std::max(calibrationCount_, 1L);
  const auto passEnds = [&](long pass) {
    return start + static_cast<Nanos>(static_cast<long double>(pass) / count * delayUnit);
  };
  const Nanos end = passEnds(passes);
  for (long pass = 1; pass <= passes; ++pass) {
    checkPoint();
    paceToPass(passEnds(pass), end);
  }
}

}  // namespace pathsong
