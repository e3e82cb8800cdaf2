// turn_check_points_test.cpp -- a time-out that falls due as the pad choice returns is
// seen by the turn before it flashes the choice, at the check points between its steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/response_clock.h"
#include "game/turn.h"
#include "hosts/scripted/scripted_host.h"
#include "machine/platform.h"
#include "run/run.h"
#include "support/scripted_run.h"

namespace pathsong::testing {
namespace {

constexpr int kRightPad = 2;
constexpr double kRightPadHertz = 1000;

struct Step {
  bool flashed = false;  // the right pad's tone sounded
  int score = 0;
  int timeoutFlag = 0;
};

// One step of a repetition, as the first step of the first turn, with the right pad's key
// taken by the poll `pollsAfter` polls after P, the first poll at or after the fifth idle
// second: the check point of P's own pass runs before the second falls due, so at P the
// pad choice returns without having seen it.
Step repeatWithTheKeyTakenAt(int pollsAfter) {
  auto rig = std::make_unique<ScriptedRun>();
  ScriptedHost& host = rig->host;
  Run& run = rig->run;
  Platform& platform = run.platform;
  platform.screen().setGraphicsMode();
  platform.calibrateDelay();
  run.padSequence[0] = kRightPad;
  run.game.turnCount = 1;
  run.game.goalLength = 4;
  // As start-up leaves it: the response clock armed on the one-second clock event, paused
  // until the step's resume point.
  run.game.clockPaused = 1;
  platform.armClockEvent(1, [&run] { ResponseClock(run); });
  const Nanos fifthIdleSecond = afterTicks(host.monotonicNow(), 5LL * kTicksPerClockSecond);
  platform.enableClockEvent();

  bool pressed = false;
  host.setPlayer([&](ScriptedHost& h) {
    // The program woke for the poll due now; a key half a poll later is taken by the next.
    const Nanos next = h.monotonicNow() + pollInterval;
    const Nanos p = next - pollsAfter * pollInterval;
    if (!pressed && p - pollInterval < fifthIdleSecond && fifthIdleSecond <= p) {
      pressed = true;
      h.pressKeyAt(next - pollInterval / 2, std::to_string(kRightPad));
    }
  });
  repetition(run);
  EXPECT_TRUE(pressed);

  Step step;
  for (const ToneRecord& tone : host.tones()) {
    step.flashed = step.flashed || tone.hertz == kRightPadHertz;
  }
  step.score = run.game.score;
  step.timeoutFlag = run.game.timeoutFlag;
  return step;
}

TEST(TurnCheckPoints, AChoiceBackAsTheFifthIdleSecondFallsDueIsDiscardedUnflashed) {
  struct Case {
    const char* name;
    int pollsAfter;
    bool taken;  // flashed, judged right and scored; otherwise the step timed out
  };
  const Case cases[] = {
      // The flash starts the idle count afresh, so the second that falls due in it counts 1.
      {"taken the poll before", -1, true},
      // The turn's check point after the pad choice runs the second that fell due in its
      // last poll, and the test before the flash sees the time-out.
      {"taken as it falls due", 0, false},
      // The last pass's own check point ran it; the pad choice still returns the key.
      {"taken the poll after", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Step step = repeatWithTheKeyTakenAt(c.pollsAfter);
    EXPECT_EQ(step.flashed, c.taken);
    EXPECT_EQ(step.score, c.taken ? 5 : 0);
    EXPECT_EQ(step.timeoutFlag, c.taken ? 0 : 1);
  }
}

}  // namespace
}  // namespace pathsong::testing
