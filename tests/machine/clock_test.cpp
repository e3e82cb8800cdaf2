// clock_test.cpp -- the clock event at check points, and the time of day.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::exitStatusOf;
using testing::ScriptedRun;

// Nanoseconds of n ticks.
Nanos ticks(int n) {
  // Rounding up gives the first whole nanosecond by which n ticks have passed; rounding down could
  // name a moment just before the tick.
  return static_cast<Nanos>(std::ceil(n * kNanosPerSecond / kTicksPerSecond));
}

// The event is armed here but left disabled, so each test chooses the moment its intervals count
// from. The callback holds `this`, so a Fixture must stay where it was built.
struct Fixture {
  ScriptedRun r;
  std::vector<Nanos> runs;
  Fixture() {
    r.platform().armClockEvent(1, [this] { runs.push_back(r.host.monotonicNow()); });
  }
  // Check points every millisecond until `until`.
  void checkEveryMillisecond(Nanos until) {
    while (r.host.monotonicNow() < until) {
      r.host.advance(pollInterval);
      r.platform().checkPoint();
    }
  }
};

TEST(Clock, FirstRunComesEighteenTicksAfterEnabling) {
  Fixture f;
  f.checkEveryMillisecond(3 * kNanosPerSecond);
  EXPECT_TRUE(f.runs.empty()) << "armed but not enabled";
  const Nanos enabled = f.r.host.monotonicNow();
  f.r.platform().enableClockEvent();
  f.checkEveryMillisecond(enabled + 3 * kNanosPerSecond);
  ASSERT_EQ(f.runs.size(), 3U);
  for (int i = 0; i < 3; ++i) {
    // Due times count from the enabling, not from the run before, so lateness must not add up: 18,
    // 36, then 54 ticks.
    const Nanos due = enabled + ticks(18 * (i + 1));
    EXPECT_GE(f.runs[i], due);
    EXPECT_LT(f.runs[i], due + pollInterval);
  }
}

TEST(Clock, IntervalsWithoutACheckPointMergeIntoOneRun) {
  Fixture f;
  f.r.platform().enableClockEvent();
  f.r.host.advance(10 * kNanosPerSecond);  // a long picture decode, say
  f.r.platform().checkPoint();
  // The clock has not moved since the last check point, so a second run here would mean the missed
  // intervals were queued.
  f.r.platform().checkPoint();
  EXPECT_EQ(f.runs.size(), 1U);
  // The next run keeps to the grid of intervals from the enabling.
  f.checkEveryMillisecond(ticks(18 * 11) + pollInterval);
  ASSERT_EQ(f.runs.size(), 2U);
  EXPECT_LT(f.runs[1] - ticks(18 * 11), pollInterval);
}

TEST(Clock, FallingDueDuringItsOwnRunRunsAgainAtTheNextCheckPoint) {
  ScriptedRun r;
  int depth = 0;
  int maxDepth = 0;
  int runs = 0;
  r.platform().armClockEvent(1, [&] {
    ++runs;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (runs == 1) {
      // Another interval passes while the callback is still running, so the inner check point
      // finds the event due; a nested run would take depth to 2.
      r.host.advance(2 * kNanosPerSecond);
      r.platform().checkPoint();  // not nested in itself
    }
    --depth;
  });
  r.platform().enableClockEvent();
  r.host.advance(kNanosPerSecond);
  r.platform().checkPoint();
  EXPECT_EQ(runs, 1);
  r.platform().checkPoint();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(maxDepth, 1);
}

TEST(Clock, IntervalOutsideItsLimitsIsFatal) {
  for (const int seconds : {0, -1, kMaxClockSeconds + 1}) {
    ScriptedRun r;
    r.host.setPlayer([](ScriptedHost& host) { host.pressKey(" "); });
    EXPECT_EQ(exitStatusOf([&] { r.platform().armClockEvent(seconds, [] {}); }),
              ExitStatus::failure);
  }
}

TEST(Clock, TimeOfDayQuantisedToTicksInHundredths) {
  ScriptedRun r;
  r.host.setWallClockStart({9, 30, 15, 0});
  const double start = r.platform().timeOfDay();
  EXPECT_NEAR(start, 9 * 3600 + 30 * 60 + 15, 0.06);
  std::set<long> steps;
  double previous = start;
  for (int i = 0; i < 3000; ++i) {
    r.host.advance(pollInterval);
    const double t = r.platform().timeOfDay();
    if (t != previous) {
      // A tick is about 5.5 hundredths of a second, so readings cut to hundredths must step by 5
      // and 6 in turn; steps of one size alone would drift from the clock.
      steps.insert(std::lround((t - previous) * 100));
      EXPECT_DOUBLE_EQ(t * 100, std::round(t * 100));
      previous = t;
    }
  }
  EXPECT_EQ(steps, (std::set<long>{5, 6}));
}

TEST(Clock, TimeOfDayFallsBackToZeroAtMidnight) {
  ScriptedRun r;
  r.host.setWallClockStart({23, 59, 59, 80});
  EXPECT_GT(r.platform().timeOfDay(), 86399.7);
  // From 23:59:59.80, half a second leads to 0.30 past midnight; both bounds leave about a tick
  // for the quantising.
  r.host.advance(kNanosPerSecond / 2);
  EXPECT_LT(r.platform().timeOfDay(), 0.4);
}

}  // namespace
}  // namespace pathsong
