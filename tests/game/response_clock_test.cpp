// response_clock_test.cpp -- idle seconds and the time-out flag, tick by tick.
#include "game/response_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "run/run.h"

namespace pathsong {
namespace {

struct Tick {
  int paused;        // clockPaused at the tick
  int idleAfter;     // idleSeconds after it
  int timeoutAfter;  // timeoutFlag after it
};

struct Case {
  const char* name;
  int idleBefore;
  int timeoutBefore;
  std::vector<Tick> ticks;
};

TEST(ResponseClock, CountsIdleSecondsAndRaisesTheTimeoutAfterTheFifth) {
  const Case cases[] = {
      {"five running ticks raise the flag and start afresh",
       0,
       0,
       {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 0, 1}, {0, 1, 1}}},
      {"a paused tick keeps idleSeconds and clears the flag",
       3,
       1,
       {{1, 3, 0}, {1, 3, 0}, {0, 4, 0}, {0, 0, 1}}},
      {"pausing alone leaves the flag until a paused tick", 4, 0, {{0, 0, 1}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    pathsong::Run run(host);
    run.game.idleSeconds = c.idleBefore;
    run.game.timeoutFlag = c.timeoutBefore;
    for (const Tick& tick : c.ticks) {
      run.game.clockPaused = tick.paused;
      ResponseClock(run);
      EXPECT_EQ(run.game.idleSeconds, tick.idleAfter);
      EXPECT_EQ(run.game.timeoutFlag, tick.timeoutAfter);
    }
  }
}

TEST(ResponseClock, RunsOnlyAtCheckPointsOncePerInterval) {
  ScriptedHost host;
  pathsong::Run run(host);
  run.platform.armClockEvent(1, [&run] { ResponseClock(run); });
  run.platform.enableClockEvent();
  // Five clock seconds pass without a check point: they are counted as one.
  host.waitUntil(host.monotonicNow() + 5 * kNanosPerSecond);
  EXPECT_EQ(run.game.idleSeconds, 0);
  run.platform.checkPoint();
  EXPECT_EQ(run.game.idleSeconds, 1);
  run.platform.checkPoint();
  EXPECT_EQ(run.game.idleSeconds, 1);
}

}  // namespace
}  // namespace pathsong
