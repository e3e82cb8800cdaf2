// hidden_test.cpp -- a hidden window pauses the game's time: polls, the clock event, delays,
// the calibration and tones count only time in sight, and input made out of sight is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::ScriptedRun;

constexpr Nanos kMs = 1'000'000;
constexpr Nanos kSecond = kNanosPerSecond;

// What a selection loop would have seen: the clock event's runs (on the host's clock), the
// keys polled and whether a click came.
struct Seen {
  std::vector<Nanos> clockRuns;
  std::string keys;
  bool clicked = false;
};

// A loop that polls the keys and the mouse, as the selection screens do, until `until`.
void pollUntil(ScriptedRun& r, Nanos until, Seen& seen) {
  while (r.host.monotonicNow() < until) {
    r.platform().checkPoint();
    seen.keys += r.platform().pollKey(1);  // each poll a wait of its own
    seen.clicked = r.platform().readMouse().left || seen.clicked;
  }
}

// The whole ticks from 0 to `at`, less a span [from, to) taken out of them.
long long ticksInSight(Nanos at, Nanos from, Nanos to) {
  return ticksBetween(0, at > to ? at - (to - from) : std::min(at, from));
}

TEST(Hidden, TheClockEventCountsOnlySecondsInSightAndInputOutOfSightIsDropped) {
  const struct {
    const char* name;
    Nanos hideAt;
    Nanos showAt;
  } cases[] = {
      {"never hidden", 0, 0},
      {"a minute hidden", 500 * kMs, 60 * kSecond + 500 * kMs},
      {"hidden on a tick", afterTicks(0, 18), 8 * kSecond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRun r;
    Seen seen;
    r.platform().armClockEvent(1, [&] { seen.clockRuns.push_back(r.host.monotonicNow()); });
    r.platform().enableClockEvent();
    const bool hides = c.showAt > c.hideAt;
    if (hides) {
      r.host.hideAt(c.hideAt);
      r.host.showAt(c.showAt);
    }
    // Out of sight: a key and a whole click. In sight again: a key that counts.
    const Nanos shown = hides ? c.showAt : 0;
    if (hides) {
      r.host.pressKeyAt(c.hideAt + kMs, "x");
      r.host.setMouseAt(c.hideAt + 2 * kMs, {10, 10, true, false});
      r.host.setMouseAt(c.hideAt + 3 * kMs, {12, 14, false, false});
    }
    r.host.pressKeyAt(shown + 2 * kSecond, "k");
    const Nanos until = shown + 4 * kSecond;
    pollUntil(r, until, seen);
    EXPECT_EQ(seen.keys, "k");
    EXPECT_FALSE(seen.clicked);
    // Each run comes at its whole-second tick of the time in sight.
    const long long inSight =
        hides ? ticksInSight(until, c.hideAt, c.showAt) : ticksBetween(0, until);
    ASSERT_EQ(static_cast<long long>(seen.clockRuns.size()), inSight / 18);
    for (std::size_t i = 0; i < seen.clockRuns.size(); ++i) {
      const Nanos run = seen.clockRuns[i];
      const long long counted =
          hides ? ticksInSight(run, c.hideAt, c.showAt) : ticksBetween(0, run);
      EXPECT_EQ(counted, 18 * static_cast<long long>(i + 1)) << "run " << i + 1;
    }
  }
}

TEST(Hidden, ASoundingToneStopsForGoodAndTheNextNeedNotWaitForIt) {
  ScriptedRun r;
  r.host.hideAt(200 * kMs);
  r.host.showAt(5 * kSecond);
  r.platform().playTone(500, 18);  // about 1.02 s
  Seen seen;
  pollUntil(r, 5 * kSecond, seen);
  // In sight again at 0.2 s of the game's time: the tone, cut, does not hold the next one
  // back for the 0.82 s it had left.
  r.platform().playTone(1000, 1);
  const std::vector<ToneRecord>& tones = r.host.tones();
  ASSERT_EQ(tones.size(), 2U);
  EXPECT_EQ(tones[0].hertz, 500);
  EXPECT_NEAR(tones[0].sounded, 0.2, 0.001) << "cut when the window went out of sight";
  EXPECT_EQ(tones[1].hertz, 1000);
  EXPECT_GE(tones[1].start, 5 * kSecond);
  EXPECT_LT(tones[1].start, 5 * kSecond + 10 * kMs);
}

TEST(Hidden, DelaysAndTheCalibrationCountOnlyTimeInSight) {
  // Calibrated in sight, the count to compare with.
  ScriptedRun plain;
  plain.screen().setGraphicsMode();
  plain.platform().calibrateDelay();
  const long count = plain.platform().calibrationCount();
  const struct {
    const char* name;
    Nanos hideAt;
    Nanos hidden;
    Nanos stall;  // or one wake this late instead
  } cases[] = {
      {"hidden 5 s", 300 * kMs, 5 * kSecond, 0},
      {"hidden at the start", 0, 2 * kSecond, 0},
      {"hidden 1 ms", 700 * kMs, kMs, 0},
      {"stalled 3 s", 0, 0, 3 * kSecond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool calibration : {true, false}) {
      SCOPED_TRACE(calibration ? "calibration" : "delay");
      ScriptedRun r;
      r.screen().setGraphicsMode();
      r.host.setLookInterval(0);
      if (!calibration) {
        r.platform().calibrateDelay();  // in sight
      }
      const Nanos start = r.host.monotonicNow();
      if (c.hidden > 0) {
        r.host.hideAt(start + c.hideAt);
        r.host.showAt(start + c.hideAt + c.hidden);
      }
      // A stall: the first wake comes after the process was stopped for a while.
      r.host.setWakeLateness(c.stall);
      r.host.setPlayer([](ScriptedHost& h) { h.setWakeLateness(0); });
      if (calibration) {
        r.platform().calibrateDelay();
        // The time of day has hundredths only, so time taken out of it can move the count
        // by one pass across a reading's step; hidden seconds would add a thousand each.
        EXPECT_NEAR(r.platform().calibrationCount(), count, 1);
      } else {
        r.platform().countedDelay(2 * r.platform().calibrationCount());  // two delay units
        const Nanos took = r.host.monotonicNow() - start - c.hidden - c.stall;
        EXPECT_GE(took, 2 * delayUnit - kMs);
        EXPECT_LE(took, 2 * delayUnit + kMs);
      }
    }
  }
}

TEST(Hidden, HiddenAndShownAHundredTimesWithinMillisecondsLosesAndGainsNothing) {
  // Polled in sight for 3 s, and again with the window flickering out of sight and back a
  // hundred times: the clock event runs the same ticks of the time in sight, every key in
  // sight counts, and the game's time ends behind the clock by just the hidden spans.
  const auto play = [](bool flicker) {
    ScriptedRun r;
    Seen seen;
    std::vector<Nanos> flowAtRuns;
    r.platform().armClockEvent(1, [&] { flowAtRuns.push_back(r.platform().pollTime()); });
    r.platform().enableClockEvent();
    Nanos hidden = 0;
    if (flicker) {
      for (int i = 0; i < 100; ++i) {
        const Nanos at = 400 * kMs + i * 7 * kMs + i % 3 * kMs / 4;
        const Nanos span = (i % 4 + 1) * kMs / 5;  // 0.2 to 0.8 ms
        r.host.hideAt(at);
        r.host.showAt(at + span);
        hidden += span;
      }
    }
    // Keys between the flickers, each in sight.
    for (int i = 0; i < 10; ++i) {
      r.host.pressKeyAt(400 * kMs + i * 70 * kMs + 3 * kMs, std::string(1, 'a' + i));
    }
    pollUntil(r, 3 * kSecond + hidden, seen);
    EXPECT_EQ(seen.keys, "abcdefghij");
    // The last poll stands where 3 s in sight end.
    EXPECT_GE(r.platform().pollTime(), 3 * kSecond - kMs);
    EXPECT_LE(r.platform().pollTime(), 3 * kSecond);
    return flowAtRuns;
  };
  EXPECT_EQ(play(true), play(false)) << "the clock event counts the same time";
}

TEST(Hidden, HidingWhileAPictureIsDrawnPausesAtTheNextWait) {
  // The window goes out of sight while the game draws (check points, no wait): the drawing
  // goes on and counts, and the game's time stops at the next wait until shown.
  ScriptedRun r;
  r.screen().setGraphicsMode();
  r.platform().armClockEvent(1, [] {});
  r.platform().pollKey(1);
  const Nanos drawStart = r.host.monotonicNow();
  r.host.hideAt(drawStart + 10 * kMs);
  r.host.showAt(drawStart + 10 * kSecond);
  for (int row = 0; row < 480; ++row) {
    r.screen().pixelsForWriting()[row * kScreenWidth] = 7;
    r.screen().markChanged();
    r.platform().checkPoint();
    r.host.advance(kMs / 4);  // 120 ms of drawing
  }
  const Nanos drawn = r.host.monotonicNow();
  r.host.pressKeyAt(drawn + kMs, "x");  // out of sight
  r.host.pressKeyAt(10 * kSecond + 5 * kMs, "y");
  std::string keys;
  std::vector<Nanos> deadlines;
  while (r.host.monotonicNow() < 10 * kSecond + 50 * kMs) {
    keys +=
        r.platform().pollKey((10 * kSecond + 50 * kMs - r.host.monotonicNow()) / pollInterval + 1);
    deadlines.push_back(r.platform().pollTime());
  }
  EXPECT_EQ(keys, "y");
  EXPECT_EQ(r.host.frame()[479 * kScreenWidth], 7) << "the whole picture went out";
  // The polls stand on one grid with no gap: none was owed for the time out of sight.
  for (std::size_t i = 1; i < deadlines.size(); ++i) {
    ASSERT_EQ(deadlines[i] - deadlines[i - 1], pollInterval) << "poll " << i;
  }
}

}  // namespace
}  // namespace pathsong
