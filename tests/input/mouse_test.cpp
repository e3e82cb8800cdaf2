// mouse_test.cpp -- the driver calls, the start-up mouse check and the leftHold count.
#include "input/mouse.h"

#include <cstdint>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "machine/mouse_driver.h"
#include "support/screen_text.h"

namespace pathsong::testing {
namespace {

using MouseTest = InputTest;

// One call to the driver: the mouse state given to the host, the function number passed in ax, and
// the four registers expected back. The other three registers go in as 7, so a 7 in the expected
// values means the call left that register alone.
struct DriverCase {
  const char* name;
  bool present;
  MouseReport report;
  std::int16_t function;
  std::array<std::int16_t, 4> expected;  // ax, bx, cx, dx after the call
};

TEST_F(MouseTest, DriverAnswersPresenceButtonsAndPosition) {
  // In a query's bx the left button counts 1 and the right 2, so both together give 3. Reset
  // answers in ax: -1 with a mouse, 0 without.
  const std::vector<DriverCase> cases = {
      {"reset with a mouse", true, {}, 0, {-1, 2, 7, 7}},
      {"reset without a mouse", false, {}, 0, {0, 7, 7, 7}},
      {"query left", true, {639, 479, true, false}, 3, {3, 1, 639, 479}},
      {"query right", true, {12, 34, false, true}, 3, {3, 2, 12, 34}},
      {"query both", true, {0, 0, true, true}, 3, {3, 3, 0, 0}},
      {"query none", true, {320, 240, false, false}, 3, {3, 0, 320, 240}},
      {"hide cursor", true, {5, 5, true, true}, 2, {2, 7, 7, 7}},
      {"unknown function", true, {5, 5, true, true}, 9, {9, 7, 7, 7}},
  };
  for (const DriverCase& c : cases) {
    SCOPED_TRACE(c.name);
    host().setPointerPresent(c.present);
    host().setMouse(c.report.x, c.report.y, c.report.left, c.report.right);
    // ax carries the function number in and any status out, so hiding the cursor still shows 2
    // afterwards and the unknown function 9.
    std::int16_t ax = c.function;
    std::int16_t bx = 7;
    std::int16_t cx = 7;
    std::int16_t dx = 7;
    mouseCall(run(), ax, bx, cx, dx);
    EXPECT_EQ((std::array<std::int16_t, 4>{ax, bx, cx, dx}), c.expected);
  }
}

TEST_F(MouseTest, EveryPollHidesTheSystemCursorBeforeReading) {
  host().setMouse(100, 200);
  // Hides are compared as a difference, so any made before this point do not count.
  const long hides = host().cursorHides();
  for (int i = 0; i < 3; ++i) {
    pollMouse(run());
  }
  EXPECT_EQ(host().cursorHides() - hides, 3);
  // This is an absolute count: it holds because the fixture's new run has not polled the mouse
  // yet.
  EXPECT_EQ(mouseReads(), 3);
  EXPECT_EQ(run().mouse.x, 100);
  EXPECT_EQ(run().mouse.y, 200);
}

// A run of polls with the same buttons.
struct Polls {
  int count;
  bool left;
  bool right;
};

struct HoldCase {
  const char* name;
  int startHold;
  std::vector<Polls> polls;
  int expectedHold;
};

// The count goes up by one for each poll that finds the left button down, and nothing else moves
// it: 10 polls down, 1 up and 10 down give 20, while 37 stays 37 through 503 polls without the
// left button.
TEST_F(MouseTest, LeftHoldCountsPollsWithTheLeftButtonDown) {
  const std::vector<HoldCase> cases = {
      {"a release does not reset",
       0,
       {{10, true, false}, {1, false, false}, {10, true, false}},
       20},
      {"both buttons count once", 0, {{4, true, true}}, 4},
      {"right alone counts nothing", 0, {{6, false, true}}, 0},
      {"never falls by polling", 37, {{500, false, false}, {3, false, true}}, 37},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one run and polling never lowers the count, so each case must set its own
    // start; otherwise the second would begin at 20.
    run().mouse.leftHold = c.startHold;
    for (const Polls& p : c.polls) {
      host().setMouse(50, 60, p.left, p.right);
      for (int i = 0; i < p.count; ++i) {
        pollMouse(run());
      }
    }
    EXPECT_EQ(run().mouse.leftHold, c.expectedHold);
  }
}

TEST_F(MouseTest, CheckWithAMouseShowsNothing) {
  // Text already on the screen makes a clear visible as a difference, which a blank screen would
  // hide.
  run().platform.screen().printString("untouched", LineEnd::no);
  // A copy, so that later drawing cannot change what the screen is compared with.
  const Pixels before = run().platform.screen().pixels();
  EXPECT_FALSE(exitStatusOf([&] { mouseCheck(run()); }));
  EXPECT_EQ(run().platform.screen().pixels(), before);
}

TEST_F(MouseTest, CheckWithoutAMouseShowsTheErrorAndEndsAfterEnter) {
  host().setPointerPresent(false);
  run().platform.screen().printString("left over", LineEnd::no);
  // The line typed before Enter is read and thrown away.
  host().pressKeys("xyz");
  // The keys are queued beforehand because mouseCheck runs to its end within the single call
  // below.
  host().pressKey(std::string(1, kEnter));
  EXPECT_EQ(exitStatusOf([&] { mouseCheck(run()); }), ExitStatus::failure);
  const Pixels& pixels = run().platform.screen().pixels();
  // Entry 0 is screen row 7, so the heading stands on row 8 and the prompt, with the typed letters
  // echoed after it, on row 12.
  const std::vector<std::string> rows = {
      "", std::string(24, ' ') + "*** ERROR ***",
      "", "Mouse not installed ! Install Your MouseDriver And RERUN Pathsong !",
      "", "Press Enter ? xyz",
  };
  EXPECT_EQ(rowText(pixels, 1), "") << "the screen is cleared first";
  for (int row = 7; row <= 12; ++row) {
    EXPECT_EQ(rowText(pixels, row), rows[row - 7]) << "row " << row;
  }
}

// No Enter is queued here: the quit request ends the prompt, and the status must be the same
// failure as after Enter.
TEST_F(MouseTest, ClosingTheWindowAtTheMouseErrorStillEndsWithAFailure) {
  host().setPointerPresent(false);
  host().requestQuit();
  EXPECT_EQ(exitStatusOf([&] { mouseCheck(run()); }), ExitStatus::failure);
}

}  // namespace
}  // namespace pathsong::testing
