// poll_clock_test.cpp -- the poll clock: the grid of poll deadlines, late wakes, time spent
// elsewhere and stalls.
#include "machine/poll_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::ScriptedRun;

TEST(PollClock, PollsStayOnTheirGridAndOnlyAGapSpentElsewhereStartsItAfresh) {
  // Four polls; then either the program is late waking (the polls it slept past are
  // owed and run at once, on their deadlines) or the game was busy elsewhere for the
  // same time (no poll is owed for it: the grid starts afresh from the clock).
  const Nanos gap = 50 * pollInterval + pollInterval / 3;
  for (const bool busy : {false, true}) {
    ScriptedRun r;
    std::vector<Nanos> deadlines;
    // Each batch is a wait of so many polls, which tells the program when it ends.
    const auto poll = [&](long left) {
      r.platform().pollKey(left);
      deadlines.push_back(r.platform().pollTime());
    };
    for (int i = 0; i < 4; ++i) {
      poll(4 - i);
    }
    // The program slept ahead of its polls: the clock stands at its last wake.
    const Nanos lastWake = r.host.monotonicNow();
    if (busy) {
      r.host.advance(gap);
    } else {
      r.host.setWakeLateness(gap);
    }
    for (int i = 0; i < 3; ++i) {
      poll(3 - i);
    }
    const Nanos first = busy ? lastWake + gap : 4 * pollInterval;
    const std::vector<Nanos> expected{
        0,     pollInterval,         2 * pollInterval,        3 * pollInterval,
        first, first + pollInterval, first + 2 * pollInterval};
    EXPECT_EQ(deadlines, expected) << (busy ? "busy" : "late");
    EXPECT_GE(r.host.monotonicNow(), deadlines.back()) << "no poll runs before its deadline";
  }
}

// Polls until the clock reaches `until`, with one wake `lateness` late after `lateAt`; gives
// the deadlines of the polls run and the clock event's runs.
struct LateWake {
  std::vector<Nanos> deadlines;
  std::vector<Nanos> clockRuns;  // where the flow stood at each run
  Nanos endedAt = 0;             // the clock once done
};

LateWake pollThroughALateWake(Nanos lateAt, Nanos lateness, Nanos until) {
  ScriptedRun r;
  LateWake out;
  r.platform().armClockEvent(1, [&] { out.clockRuns.push_back(r.platform().pollTime()); });
  r.platform().enableClockEvent();
  bool late = false;
  r.host.setLookInterval(0);  // the hook looks only when the program wakes
  r.host.setPlayer([&](ScriptedHost& h) {
    // The pump after the late wake puts the wakes back on time.
    if (late) {
      h.setWakeLateness(0);
      late = false;
    }
  });
  while (r.host.monotonicNow() < until) {
    if (!late && r.host.monotonicNow() >= lateAt && lateAt >= 0) {
      r.host.setWakeLateness(lateness);
      late = true;
      lateAt = -1;
    }
    r.platform().checkPoint();
    r.platform().pollKey((until - r.host.monotonicNow()) / pollInterval + 1);
    out.deadlines.push_back(r.platform().pollTime());
  }
  out.endedAt = r.host.monotonicNow();
  return out;
}

TEST(PollClock, ALateWakeRunsEveryPollItOwesAndAStallIsNotReplayed) {
  constexpr Nanos kMs = 1'000'000;
  constexpr Nanos kLateAt = 1500 * kMs;
  constexpr Nanos kUntil = 6 * kNanosPerSecond;
  const struct {
    const char* name;
    Nanos lateness;
    bool stall;
  } cases[] = {
      {"3 ms late", 3 * kMs, false},
      {"40 ms late", 40 * kMs, false},
      {"just under the bound", 249 * kMs, false},
      {"just over the bound", 251 * kMs, true},
      {"stopped for 3 s", 3 * kNanosPerSecond, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LateWake out = pollThroughALateWake(kLateAt, c.lateness, kUntil);
    // Every poll on the grid ran, one after another, none twice and none skipped.
    for (std::size_t i = 1; i < out.deadlines.size(); ++i) {
      ASSERT_EQ(out.deadlines[i] - out.deadlines[i - 1], pollInterval) << "poll " << i;
    }
    // A late wake owes its polls: they all run and the game's time is the clock's. A stall
    // is time the game did not see: it owes nothing, and the game is behind the clock by it.
    // (The program may have slept ahead to the clock event's next run.)
    const Nanos unseen = out.endedAt - out.deadlines.back();
    const Nanos expected = c.stall ? c.lateness : 0;
    EXPECT_GE(unseen, expected - pollInterval);
    EXPECT_LE(unseen, expected + kNanosPerSecond);
    // The clock event counts only the seconds the game saw, each on its own tick.
    const long seen = static_cast<long>(ticksBetween(0, out.deadlines.back()) / 18);
    EXPECT_EQ(static_cast<long>(out.clockRuns.size()), seen);
    for (std::size_t i = 0; i < out.clockRuns.size(); ++i) {
      EXPECT_EQ(ticksBetween(0, out.clockRuns[i]), 18 * static_cast<long long>(i + 1))
          << "run " << i + 1;
    }
  }
}

}  // namespace
}  // namespace pathsong
