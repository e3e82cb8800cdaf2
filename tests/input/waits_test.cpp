// waits_test.cpp -- the key-or-click wait and the key flush.
#include "input/waits.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input_fixture.h"

namespace pathsong::testing {
namespace {

using WaitTest = InputTest;

const std::string kEsc(1, kEscape);

// One wait from start to end. Read numbers count from 1 in a fresh run, and both ends of a
// downReads range are included.
struct WaitCase {
  const char* name;
  int holdBefore;
  std::vector<std::string> pending;                // typed before the wait began
  std::vector<std::pair<long, long>> downReads;    // reads with the left button down
  std::vector<std::pair<long, std::string>> keys;  // keys typed during the wait
  bool endsProgram;
  long reads;  // mouse reads when the wait ended
  std::string choice;
  int holdAfter;
};

// The button ends the wait at the 201st poll that finds it down, and the polls need not be
// consecutive. In "presses add up" reads 1 to 150 give 150, the gap adds nothing, and reads 181 to
// 231 give the other 51. A range up to 100000 simply outlasts the wait.
TEST_F(WaitTest, EndsOnAFreshKeyOrTwoHundredAndOnePollsOfTheButton) {
  const std::string arrowDown{'\0', 80};
  const std::vector<WaitCase> cases = {
      {"keys typed before do not count", 0, {"a", "b"}, {{1, 100000}}, {}, false, 201, "", 0},
      {"a fresh key ends it", 0, {"a"}, {}, {{2, "q"}}, false, 2, "q", 0},
      {"a count from before starts again", 150, {}, {{1, 100000}}, {}, false, 201, "", 0},
      {"presses add up", 0, {}, {{1, 150}, {181, 100000}}, {}, false, 231, "", 0},
      {"an arrow key ends it", 0, {}, {{1, 5}}, {{10, arrowDown}}, false, 10, arrowDown, 5},
      {"Escape ends the program", 0, {}, {}, {{5, kEsc}}, true, 5, kEsc, 0},
      {"Escape in the button's pass", 0, {}, {{1, 100000}}, {{201, kEsc}}, true, 201, kEsc, 0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // With 150 left over, a wait that kept the count would end at read 51; the expected 201 shows
    // that it starts from 0.
    run().mouse.leftHold = c.holdBefore;
    // These keys are queued before the wait starts, unlike those of keysAtRead, which arrive
    // during it. They must neither end the wait nor become the choice.
    for (const std::string& key : c.pending) {
      host().pressKey(key);
    }
    const std::vector<std::pair<long, long>> down = c.downReads;
    scriptMouse(
        [down](long read) {
          bool left = false;
          for (const auto& [first, last] : down) {
            left = left || (first <= read && read <= last);
          }
          return MouseReport{400, 300, left, false};
        },
        keysAtRead(c.keys));
    const std::optional<ExitStatus> status = exitStatusOf([&] { waitKeyOrClick(run()); });
    EXPECT_EQ(status, c.endsProgram ? std::optional(ExitStatus::success) : std::nullopt);
    EXPECT_EQ(mouseReads(), c.reads);
    EXPECT_EQ(run().game.choice, c.choice);
    // A key that ends the wait leaves the count as it stands, 5 in the arrow row, while reaching
    // 201 sets it back to 0, even when Escape comes in that same pass.
    EXPECT_EQ(run().mouse.leftHold, c.holdAfter);
  }
}

TEST_F(WaitTest, FlushTakesExactlyItsPollsOfKeys) {
  struct Case {
    int pending;
    int polls;
    std::string next;  // what the next poll returns
  };
  const std::string typed = "abcdefghijklmno";  // as many as the buffer holds
  // Each poll takes at most one key: with 15 pending, 10 polls take a to j and leave k. Polls on
  // an empty buffer do no harm, and 0 polls take nothing.
  for (const Case& c : {Case{15, 10, "k"}, Case{5, 5, ""}, Case{0, 100, ""}, Case{15, 0, "a"}}) {
    SCOPED_TRACE(::testing::Message() << c.pending << " pending, " << c.polls << " polls");
    fresh();
    host().pressKeys(typed.substr(0, c.pending));
    // The choice and the mouse get recognisable values so that a flush that stored a key or polled
    // the mouse would show.
    run().game.choice = "kept";
    run().mouse = MouseState{7, 8, 9};
    flushKeys(run(), c.polls);
    EXPECT_EQ(run().platform.pollKey(1), c.next);
    EXPECT_EQ(run().game.choice, "kept");
    EXPECT_EQ(run().mouse.leftHold, 9);
    EXPECT_EQ(mouseReads(), 0);
  }
}

}  // namespace
}  // namespace pathsong::testing
