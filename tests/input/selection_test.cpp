// selection_test.cpp -- the selection loop: click regions, hold counts, keys and time-out.
#include <optional>
#include <string>
#include <vector>

#include "input/selection_loop.h"
#include "input/selection_screens.h"
#include "input_fixture.h"

namespace pathsong::testing {
namespace {

enum class Loop { icon, level, pad };

const char* loopName(Loop loop) {
  switch (loop) {
    case Loop::icon:
      return "icon grid";
    case Loop::level:
      return "level buttons";
    case Loop::pad:
      return "pad choice";
  }
  return "";
}

const std::string kEsc(1, kEscape);

class SelectionTest : public InputTest {
 protected:
  // Runs a loop to its end: the choice it returned, or nullopt when it ended the program.
  std::optional<std::string> runLoop(Loop loop) {
    const std::optional<ExitStatus> status = exitStatusOf([&] {
      switch (loop) {
        case Loop::icon:
          iconGrid(run());
          break;
        case Loop::level:
          levelButtons(run());
          break;
        case Loop::pad:
          padChoice(run());
          break;
      }
    });
    if (status) {
      EXPECT_EQ(*status, ExitStatus::success);
      return std::nullopt;
    }
    return run().game.choice;
  }
};

struct ClickCase {
  Loop loop;
  int x;
  int y;
  const char* selected;  // nullptr: the press selects nothing
  int holdAfter;         // 0 once a press inside a band was taken
};

// A press of 21 polls at (x, y), then Escape: a loop that the press did not end ends on
// Escape (the icon and level screens end the program, the pad choice returns it).
TEST_F(SelectionTest, PressesSelectOnlyInsideTheOpenIntervals) {
  const std::vector<ClickCase> cases = {
      {Loop::icon, 122, 96, nullptr, 21},  {Loop::icon, 122, 169, nullptr, 21},
      {Loop::icon, 122, 97, "1", 0},       {Loop::icon, 219, 120, nullptr, 0},
      {Loop::icon, 218, 168, "1", 0},      {Loop::icon, 355, 200, nullptr, 0},
      {Loop::icon, 354, 286, "5", 0},      {Loop::icon, 510, 389, "9", 0},
      {Loop::icon, 300, 178, nullptr, 21}, {Loop::level, 300, 230, nullptr, 0},
      {Loop::level, 300, 215, "1", 0},     {Loop::level, 200, 215, nullptr, 21},
      {Loop::level, 409, 250, "2", 0},     {Loop::level, 300, 275, "3", 0},
      {Loop::level, 300, 276, nullptr, 0}, {Loop::pad, 86, 115, "1", 0},
      {Loop::pad, 555, 342, "6", 0},       {Loop::pad, 400, 217, "3", 0},
      {Loop::pad, 374, 300, "5", 0},       {Loop::pad, 300, 229, nullptr, 21},
      {Loop::pad, 214, 150, nullptr, 0},   {Loop::pad, 375, 300, nullptr, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << loopName(c.loop) << " at " << c.x << ", " << c.y);
    fresh();
    holdAt(c.x, c.y, 1, 21, keysAtRead({{40, kEsc}}));
    const std::optional<std::string> result = runLoop(c.loop);
    if (c.selected != nullptr) {
      EXPECT_EQ(result, c.selected);
      EXPECT_EQ(mouseReads(), 21) << "taken at the pass that counts 21";
    } else {
      EXPECT_EQ(result, c.loop == Loop::pad ? std::optional(kEsc) : std::nullopt);
    }
    EXPECT_EQ(run().mouse.leftHold, c.holdAfter);
  }
}

struct KeyCase {
  Loop loop;
  std::vector<std::string> keys;  // pending when the loop starts, one taken a pass
  int timeoutFlag;
  std::optional<std::string> returned;  // nullopt: the program ends
};

TEST_F(SelectionTest, KeysReturnEndOrPassByTheirTable) {
  const std::string arrowUp{'\0', 72};
  const std::vector<KeyCase> cases = {
      {Loop::icon, {"a", "0", arrowUp, "4"}, 0, "4"},
      {Loop::icon, {"z", "3"}, 1, "3"},  // the icon grid reads no time-out
      {Loop::icon, {"X", kEsc}, 0, std::nullopt},
      {Loop::level, {"4", "9", "2"}, 0, "2"},
      {Loop::level, {kEsc}, 0, std::nullopt},
      {Loop::pad, {"7", "0", "5"}, 0, "5"},
      {Loop::pad, {"R"}, 0, "r"},
      {Loop::pad, {"D"}, 0, "d"},
      {Loop::pad, {kEsc}, 0, kEsc},
      {Loop::pad, {}, 1, ""},
      {Loop::pad, {"X"}, 1, "x"},  // a key no test takes stays the key of the last pass
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << loopName(c.loop) << ", " << c.keys.size()
                                      << " keys, timeoutFlag " << c.timeoutFlag);
    fresh();
    for (const std::string& key : c.keys) {
      host().pressKey(key);
    }
    run().game.timeoutFlag = c.timeoutFlag;
    EXPECT_EQ(runLoop(c.loop), c.returned);
  }
}

// The count a wait left behind carries over: the first pass selects at once.
TEST_F(SelectionTest, CountLeftByAWaitSelectsAtTheFirstPass) {
  run().mouse.leftHold = 22;
  holdAt(300, 200);
  EXPECT_EQ(runLoop(Loop::icon), "5");
  EXPECT_EQ(mouseReads(), 2) << "the start's poll and one pass";
  EXPECT_EQ(run().mouse.leftHold, 0);
}

// Where a lifted finger leaves the pointer, the same count selects nothing on any screen: the
// loop goes on to the key, and the count waits for the next press.
TEST_F(SelectionTest, CountLeftOverSelectsNothingWithThePointerAtRest) {
  for (const Loop loop : {Loop::icon, Loop::level, Loop::pad}) {
    SCOPED_TRACE(loopName(loop));
    fresh();
    run().mouse.leftHold = 22;
    holdAt(kPointerAtRest.x, kPointerAtRest.y, 1, 0, keysAtRead({{30, kEsc}}));
    EXPECT_EQ(runLoop(loop), loop == Loop::pad ? std::optional(kEsc) : std::nullopt);
    EXPECT_EQ(run().mouse.leftHold, 22);
  }
}

// Held outside the bands the count falls to 0 at the pass that would make it 26, so a
// press then moved onto a pad selects when the count reaches 21 again.
TEST_F(SelectionTest, HoldOutsideTheBandsStartsTheCountAgain) {
  scriptMouse([](long read) {
    return read <= 30 ? MouseReport{50, 50, true, false} : MouseReport{300, 150, true, false};
  });
  EXPECT_EQ(runLoop(Loop::pad), "2");
  EXPECT_EQ(mouseReads(), 26 + 21);
}

// A press taken between two cells ends its pass: the key of that pass is dropped. Outside every
// band the same key is taken.
TEST_F(SelectionTest, PressBetweenCellsDropsTheKeyOfItsPass) {
  struct Case {
    int x;
    int y;
    std::string returned;
  };
  for (const Case& c : {Case{225, 150, kEsc}, Case{300, 229, "3"}}) {
    SCOPED_TRACE(::testing::Message() << "press at " << c.x << ", " << c.y);
    fresh();
    holdAt(c.x, c.y, 1, 21, keysAtRead({{21, "3"}, {40, kEsc}}));
    EXPECT_EQ(runLoop(Loop::pad), c.returned);
  }
}

// The pointer is held to (616, 459) before the click tests of the pass look at it.
TEST_F(SelectionTest, ClickTestsUseTheHeldPosition) {
  const std::array<Cell, kCellsPerBand> cells{{{{600, 630}, 'e'}, {{0, 0}, 0}, {{0, 0}, 0}}};
  const std::array<Band, 1> bands{{{{450, 470}, cells}}};
  const std::array<KeyRule, 1> keys{{{kEscapeKey, KeyAction::endsProgram}}};
  const SelectionTable edge{BandAxis::y, bands, keys, TimeOut::ignored};
  holdAt(639, 479, 1, 21, keysAtRead({{40, kEsc}}));
  EXPECT_FALSE(exitStatusOf([&] { selectionLoop(run(), edge); }));
  EXPECT_EQ(run().game.choice, "e");
  EXPECT_EQ(run().mouse.x, 616);
  EXPECT_EQ(run().mouse.y, 459);
}

}  // namespace
}  // namespace pathsong::testing
