// web_touch_test.cpp -- the first finger is the left button; a tap stays down for a click.
#include "hosts/web/web_touch.h"

#include <gtest/gtest.h>

#include <vector>

namespace pathsong {
namespace {

constexpr Nanos kMs = 1'000'000;

using Kind = FingerAction::Kind;

struct Step {
  TouchChange change;
  std::vector<WebTouch> touches;
  Nanos now;
  Kind kind;
  Nanos at;  // when the change counts
  bool tap;
};

void play(const std::vector<Step>& steps) {
  FingerPointer finger;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const FingerAction action = finger.onTouch(step.change, step.touches, step.now);
    SCOPED_TRACE(i);
    EXPECT_EQ(action.kind, step.kind);
    if (step.kind != Kind::none) {
      EXPECT_EQ(action.at, step.at);
      EXPECT_EQ(action.tap, step.tap);
      const WebTouch& touch = step.touches.front();
      EXPECT_EQ(action.clientX, touch.clientX);
      EXPECT_EQ(action.clientY, touch.clientY);
    }
  }
}

TEST(WebTouch, AQuickTapIsHeldDownUntilAClickHasBeenSeenAndGivesTheTapKey) {
  play({{TouchChange::start, {{7, 100, 50, true}}, 1000 * kMs, Kind::down, 1000 * kMs, false},
        {TouchChange::end, {{7, 100, 50, true}}, 1003 * kMs, Kind::up, 1025 * kMs, true}});
}

TEST(WebTouch, LongerTouchesLiftWhenLiftedAndOnlyShortOnesAreTaps) {
  const struct {
    Nanos held;
    bool tap;
  } cases[] = {{25 * kMs, true},
               {120 * kMs, true},
               {200 * kMs, true},
               {201 * kMs, false},
               {1500 * kMs, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    play({{TouchChange::start, {{1, 5, 6, true}}, 0, Kind::down, 0, false},
          {TouchChange::end, {{1, 5, 6, true}}, c.held, Kind::up, c.held, c.tap}});
  }
}

TEST(WebTouch, AFingerSlidingMovesThePointerAndACancelLiftsItAtOnceWithoutATap) {
  play({{TouchChange::start, {{3, 10, 10, true}}, 0, Kind::down, 0, false},
        {TouchChange::move, {{3, 40, 12, true}}, 5 * kMs, Kind::move, 5 * kMs, false},
        {TouchChange::cancel, {{3, 40, 12, true}}, 8 * kMs, Kind::up, 8 * kMs, false},
        // Nothing is left down: the next finger is the pointer again.
        {TouchChange::start, {{4, 1, 2, true}}, 9 * kMs, Kind::down, 9 * kMs, false}});
}

TEST(WebTouch, OnlyTheFirstFingerIsThePointer) {
  // Touches list every finger on the screen; only the changed ones are news.
  play(
      {{TouchChange::start, {{1, 10, 10, true}}, 0, Kind::down, 0, false},
       {TouchChange::start, {{2, 90, 90, true}, {1, 10, 10, false}}, 2 * kMs, Kind::none, 0, false},
       {TouchChange::move, {{2, 95, 95, true}, {1, 10, 10, false}}, 3 * kMs, Kind::none, 0, false},
       {TouchChange::end, {{2, 95, 95, true}, {1, 10, 10, false}}, 4 * kMs, Kind::none, 0, false},
       {TouchChange::end, {{1, 12, 10, true}}, 50 * kMs, Kind::up, 50 * kMs, true},
       // A second finger still resting from before is not taken up when it moves.
       {TouchChange::move, {{5, 1, 1, true}}, 60 * kMs, Kind::none, 0, false}});
}

}  // namespace
}  // namespace pathsong
