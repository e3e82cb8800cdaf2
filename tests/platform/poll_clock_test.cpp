// poll_clock_test.cpp -- the poll clock: the grid of poll deadlines, late wakes and time
// spent elsewhere.
#include "platform/poll_clock.h"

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
    const auto poll = [&] {
      r.platform().pollKey();
      deadlines.push_back(r.platform().pollTime());
    };
    for (int i = 0; i < 4; ++i) {
      poll();
    }
    // The program slept ahead of its polls: the clock stands at its last wake.
    const Nanos lastWake = r.host.monotonicNow();
    if (busy) {
      r.host.advance(gap);
    } else {
      r.host.setWakeLateness(gap);
    }
    for (int i = 0; i < 3; ++i) {
      poll();
    }
    const Nanos first = busy ? lastWake + gap : 4 * pollInterval;
    const std::vector<Nanos> expected{
        0,     pollInterval,         2 * pollInterval,        3 * pollInterval,
        first, first + pollInterval, first + 2 * pollInterval};
    EXPECT_EQ(deadlines, expected) << (busy ? "busy" : "late");
    EXPECT_GE(r.host.monotonicNow(), deadlines.back()) << "no poll runs before its deadline";
  }
}

}  // namespace
}  // namespace pathsong
