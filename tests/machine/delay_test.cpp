// delay_test.cpp -- the delay calibration and counted delays.
#include <gtest/gtest.h>

#include <cmath>

#include "support/screen_text.h"
#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::rowText;
using testing::ScriptedRun;

struct Calibrated {
  ScriptedRun r;
  explicit Calibrated(WallClock start = {12, 0, 0, 0}) {
    r.host.setWallClockStart(start);
    r.screen().setGraphicsMode();
    r.platform().calibrateDelay();
  }
};

TEST(Delay, CalibrationPrintsItsTextAndCountsOneSecondOfPasses) {
  Calibrated c;
  EXPECT_EQ(rowText(c.r.host.frame(), 1), "Setting Timing ...");
  EXPECT_EQ(c.r.screen().cursorRow(), 2);
  EXPECT_EQ(c.r.screen().cursorColumn(), 1);
  // One pass per millisecond for 18 to 19 ticks.
  EXPECT_GE(c.r.platform().calibrationCount(), 985);
  EXPECT_LE(c.r.platform().calibrationCount(), 1045);
  EXPECT_LE(c.r.host.monotonicNow(), std::llround(19 * kNanosPerSecond / kTicksPerSecond));
}

TEST(Delay, CalibrationEndsAfterAboutOneSecondAcrossMidnight) {
  for (const WallClock start :
       {WallClock{23, 59, 59, 50}, WallClock{23, 59, 59, 99}, WallClock{23, 59, 58, 99}}) {
    Calibrated c(start);
    EXPECT_LE(c.r.host.monotonicNow(), kNanosPerSecond * 11 / 10)
        << start.seconds << "." << start.hundredths;
    EXPECT_GE(c.r.platform().calibrationCount(), 985);
  }
}

TEST(Delay, CountedDelayLastsItsShareOfAUnitAndSleepsThroughItsPasses) {
  Calibrated c;
  const long count = c.r.platform().calibrationCount();
  for (const long passes : {0L, 1L, count / 2, 6 * count}) {
    const Nanos start = c.r.host.monotonicNow();
    const long waits = c.r.host.waits();
    c.r.platform().countedDelay(passes);
    const double expected = static_cast<double>(passes) * delayUnit / count;
    EXPECT_NEAR(static_cast<double>(c.r.host.monotonicNow() - start), expected, 1.0) << passes;
    // With nothing to wake for but the delay's end, the whole delay is one sleep (and one
    // more for the calibration's text, held back to the next display frame).
    EXPECT_LE(c.r.host.waits() - waits, 2) << passes;
  }
}

TEST(Delay, CountedDelayTheClockEventRunsInsideADelayOncePerInterval) {
  Calibrated c;
  int runs = 0;
  c.r.platform().armClockEvent(1, [&] { ++runs; });
  c.r.platform().enableClockEvent();
  c.r.platform().countedDelay(4 * c.r.platform().calibrationCount());  // two seconds
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace pathsong
