// wake_pacing_test.cpp -- every wait keeps its length in polls and in time, however the
// program wakes: on time, on a coarse timer, or late as on a busy machine.
//
// The program sleeps ahead of its polls and catches up on waking, so what is checked is the
// poll at which a wait ends (its deadline: where the game's flow stands), that no poll was
// skipped on the way, when the program really got there, and how seldom it woke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/response_clock.h"
#include "input/selection_screens.h"
#include "input/waits.h"
#include "input_fixture.h"

namespace pathsong::testing {
namespace {

constexpr Nanos kMs = 1'000'000;

struct Wakes {
  const char* name;
  Nanos granularity;  // timed wakes come at multiples of this (a coarse timer)
  Nanos lateness;     // and every wake this much after its moment (a busy machine)
};

constexpr Wakes kWakes[] = {
    {"on time", 0, 0},
    {"4 ms timer", 4 * kMs, 0},
    {"16 ms timer", 16 * kMs, 0},
    {"3 ms late", 0, 3 * kMs},
    {"20 ms late", 0, 20 * kMs},
    {"late on a coarse timer", 4 * kMs, 7 * kMs},
};

enum class Wait { hold, click, flush, delay, timeOut };

struct Row {
  const char* name;
  Wait wait;
  Nanos inputAt;   // when the button goes down (hold, click) or the first key comes
  Nanos length;    // from inputAt (or the start) to the poll or pass that ends the wait
  Nanos allowed;   // what the player may feel of it
  long mostWakes;  // when the wakes come on time
};

// The run's clock after the calibration, the wait's own start, and where it ended.
struct Outcome {
  Nanos start = 0;
  Nanos endedAt = 0;     // the deadline of the poll or pass that ended it
  Nanos returnedAt = 0;  // the clock when it returned
  long polls = 0;        // mouse reads during the wait
  long waits = 0;
  std::vector<std::string> keysAfter;  // what polls found once the wait was over
};

class WakePacing : public InputTest {
 protected:
  Outcome play(const Row& row) {
    Outcome out;
    ScriptedHost& h = host();
    Platform& platform = run().platform;
    const long readsBefore = mouseReads();
    const long waitsBefore = h.waits();
    out.start = h.monotonicNow();
    const Nanos at = out.start + row.inputAt;
    switch (row.wait) {
      case Wait::hold:
        h.setMouseAt(at, {320, 240, true, false});
        waitKeyOrClick(run());
        break;
      case Wait::click:
        h.setMouseAt(at, {300, 215, true, false});  // the first level button
        levelButtons(run());
        EXPECT_EQ(run().game.choice, "1");
        break;
      case Wait::flush:
        // Keys during the flush are thrown away; one that comes after its last poll stays.
        for (const Nanos key : {row.inputAt, 50 * kMs, 80 * kMs}) {
          h.pressKeyAt(out.start + key, "x");
        }
        h.pressKeyAt(out.start + 100 * kMs + kMs / 2, "k");
        flushKeys(run(), 100);
        break;
      case Wait::delay:
        platform.countedDelay(2 * platform.calibrationCount());
        break;
      case Wait::timeOut:
        // A key the pad choice does not take changes nothing; the fifth idle second ends it.
        h.pressKeyAt(at, "x");
        run().game.clockPaused = 0;
        platform.armClockEvent(1, [this] { ResponseClock(run()); });
        platform.enableClockEvent();
        padChoice(run());
        EXPECT_EQ(run().game.timeoutFlag, 1);
        break;
    }
    out.endedAt = platform.pollTime();
    out.returnedAt = h.monotonicNow();
    out.polls = mouseReads() - readsBefore;
    out.waits = h.waits() - waitsBefore;
    if (row.wait == Wait::flush) {
      for (int i = 0; i < 40; ++i) {
        const std::string key = platform.pollKey(40 - i);
        if (!key.empty()) {
          out.keysAfter.push_back(key);
        }
      }
    }
    return out;
  }
};

// The first whole-tick moment 5 x 18 ticks after `from`: the fifth run of the clock event.
Nanos fifthIdleSecond(Nanos from) {
  return afterTicks(from, 5LL * kTicksPerClockSecond);
}

TEST_F(WakePacing, EveryWaitKeepsItsLengthHoweverTheProgramWakes) {
  const Row rows[] = {
      // 201 polls with the button down, from the first poll after the press.
      {"hold", Wait::hold, 100 * kMs + kMs / 3, 201 * kMs, kMs, 0},
      // 21 polls with the button down select the button under the pointer.
      {"click", Wait::click, 30 * kMs + kMs / 3, 21 * kMs, kMs, 0},
      // Nothing wakes the program for its own sake: a flush wakes for each of its three
      // keys and for its end, a delay for its end, a pad choice about three times for each
      // clock second (the run, the poll that sees it, a key's poll).
      {"flush", Wait::flush, 10 * kMs, 100 * kMs, kMs, 4},
      {"delay", Wait::delay, 0, 1000 * kMs, kMs, 1},
      {"time-out", Wait::timeOut, 2000 * kMs, 0, kMs, 5 * 3 + 1},
  };
  for (const Wakes& wakes : kWakes) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + ", " + wakes.name);
      fresh();
      host().setWallClockStart({10, 0, 0, 0});
      run().platform.calibrateDelay();
      host().setWakeGranularity(wakes.granularity);
      host().setWakeLateness(wakes.lateness);
      // The game did something else first (drew a picture, say): the polls start afresh.
      host().advance(50 * kMs);
      const Outcome out = play(row);
      const Nanos from = out.start + row.inputAt;
      switch (row.wait) {
        case Wait::hold:
        case Wait::click:
          // The press goes to the first poll at or after it; the wait ends at the poll that
          // counts it the 201st (21st) time, every poll 1 ms after the one before.
          EXPECT_GE(out.endedAt - from, row.length - row.allowed);
          EXPECT_LT(out.endedAt - from, row.length);
          break;
        case Wait::flush:
          EXPECT_EQ(out.polls, 0);
          EXPECT_NEAR(out.returnedAt - out.start, row.length,
                      row.allowed + wakes.lateness + wakes.granularity);
          EXPECT_EQ(out.keysAfter, std::vector<std::string>{"k"});
          break;
        case Wait::delay:
          EXPECT_NEAR(out.endedAt - out.start, row.length, row.allowed);
          break;
        case Wait::timeOut: {
          const Nanos due = fifthIdleSecond(out.start);
          // The check point after the poll that reaches the tick runs the clock event; the
          // pass's own poll then sees the flag.
          EXPECT_GE(out.endedAt, due);
          EXPECT_LE(out.endedAt, due + row.allowed + kMs);
          break;
        }
      }
      // The program never gets ahead of the clock, and is late only as its wakes are.
      EXPECT_GE(out.returnedAt, out.endedAt);
      EXPECT_LE(out.returnedAt - out.endedAt, wakes.lateness + wakes.granularity + kMs);
      if (wakes.granularity == 0 && wakes.lateness == 0 && row.mostWakes > 0) {
        EXPECT_LE(out.waits, row.mostWakes) << "waiting costs a wake only when due";
      }
    }
  }
}

}  // namespace
}  // namespace pathsong::testing
