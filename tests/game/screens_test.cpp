// screens_test.cpp -- the icon choice and level choice screens around their loops.
#include <algorithm>
#include <string>
#include <vector>

#include "game/choice_screens.h"
#include "input/input_fixture.h"
#include "input/waits.h"
#include "machine/rect.h"
#include "support/screen_text.h"

namespace pathsong::testing {
namespace {

// The game's error beep as the icon screen expects it: a low tone, then a key flush.
void testBeep(Run& run) {
  run.platform.playTone(50, 10);
  flushKeys(run, 100);
}

class ScreensTest : public InputTest {
 protected:
  // The picture appears while the screen is being shown, after the screen was cleared:
  // the first event pump paints it, as the decoder would.
  std::function<void(ScriptedHost&)> pictureThen(std::function<void(ScriptedHost&)> then) {
    return [this, then](ScriptedHost& h) {
      if (!painted) {
        painted = true;
        paintPicture();
        picture = run().platform.screen().pixels();
      }
      if (then) {
        then(h);
      }
    };
  }

  long beeps() {
    const std::vector<ToneRecord>& tones = host().tones();
    return std::count_if(tones.begin(), tones.end(),
                         [](const ToneRecord& t) { return t.hertz == 50; });
  }

  bool painted = false;
  Pixels picture{};
};

TEST_F(ScreensTest, OfferedIconsFillTheFlashIcon) {
  struct Case {
    std::string key;
    Rect icon;
  };
  const std::vector<Case> cases = {
      {"1", {161, 115, 200, 164}}, {"2", {272, 108, 338, 173}}, {"3", {417, 113, 482, 177}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("icon " + c.key);
    fresh();
    painted = false;
    holdAt(180, 140, 0, -1, pictureThen(keysAtRead({{3, c.key}})));
    EXPECT_FALSE(exitStatusOf([&] { iconScreen(run(), testBeep); }));
    EXPECT_EQ(run().game.choice, c.key);
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(run().platform.screen().pixels(), picture) << "the pointer is erased";
    ImageBlock<kFlashIconWords> expected;
    run().platform.screen().captureBlock(c.icon.left, c.icon.top, c.icon.right, c.icon.bottom,
                                         expected.words);
    EXPECT_EQ(run().flashIcon.words, expected.words);
  }
}

// A refused icon beeps and runs the grid again without forcing the pointer back: it shows
// again only once the mouse moves.
TEST_F(ScreensTest, RefusedIconLeavesThePointerHiddenUntilTheMouseMoves) {
  struct Seen {
    long reads;
    long beeps;
    bool atRest;
    bool moved;
  };
  std::vector<Seen> seen;
  auto watch = [&](ScriptedHost&) {
    seen.push_back({mouseReads(), beeps(), pointerShownAt(300, 420), pointerShownAt(310, 425)});
  };
  auto keys = keysAtRead({{3, "7"}, {30, "2"}});
  scriptMouse(
      [](long read) {
        return read < 21 ? MouseReport{300, 420} : MouseReport{310, 425};
      },
      pictureThen([&](ScriptedHost& h) {
        watch(h);
        keys(h);
      }));
  EXPECT_FALSE(exitStatusOf([&] { iconScreen(run(), testBeep); }));
  EXPECT_EQ(run().game.choice, "2");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(run().platform.screen().pixels(), picture);
  bool shownBefore = false;
  bool hiddenWhileStill = true;
  bool shownAfterMove = true;
  long stillPumps = 0;
  for (const Seen& s : seen) {
    if (s.beeps == 0 && s.reads == 2) {
      shownBefore = shownBefore || s.atRest;
    }
    if (s.beeps == 1 && s.reads >= 4 && s.reads < 21) {
      ++stillPumps;
      hiddenWhileStill = hiddenWhileStill && !s.atRest;
    }
    if (s.reads >= 21 && s.reads < 30) {
      shownAfterMove = shownAfterMove && s.moved;
    }
  }
  EXPECT_TRUE(shownBefore) << "the first grid draws the pointer at once";
  EXPECT_GT(stillPumps, 0);
  EXPECT_TRUE(hiddenWhileStill);
  EXPECT_TRUE(shownAfterMove);
}

// The sequence that used to end in a fatal error: an icon refused while the mouse rests
// at the right edge, then an offered one chosen before the mouse moves.
TEST_F(ScreensTest, RefusedIconWithTheMouseAtTheEdge) {
  holdAt(639, 300, 0, -1, pictureThen(keysAtRead({{3, "7"}, {10, "1"}})));
  EXPECT_FALSE(exitStatusOf([&] { iconScreen(run(), testBeep); }));
  EXPECT_EQ(run().game.choice, "1");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(run().platform.screen().pixels(), picture);
}

TEST_F(ScreensTest, LevelSetsTheGoalLengthAndShowsTheDigit) {
  struct Case {
    std::string key;
    int level;
    int goalLength;
  };
  for (const Case& c : {Case{"1", 1, 4}, Case{"2", 2, 6}, Case{"3", 3, 8}}) {
    SCOPED_TRACE("level " + c.key);
    fresh();
    run().platform.calibrateDelay();
    Nanos digitShown = -1;
    auto keys = keysAtRead({{3, c.key}});
    holdAt(100, 100, 0, -1, [&](ScriptedHost& h) {
      keys(h);
      if (digitShown < 0 && cellCharacter(run().platform.screen().pixels(), 9, 38) == c.key[0]) {
        digitShown = h.monotonicNow();
      }
    });
    EXPECT_FALSE(exitStatusOf([&] { levelScreen(run()); }));
    EXPECT_EQ(run().game.choice, c.key);
    EXPECT_EQ(run().game.level, c.level);
    EXPECT_EQ(run().game.goalLength, c.goalLength);
    EXPECT_TRUE(cellCharacter(run().platform.screen().pixels(), 9, 38) == c.key[0]);
    // The digit stays for two delay units of the run's (virtual) clock before the return.
    ASSERT_GE(digitShown, 0);
    const double units =
        static_cast<double>(host().monotonicNow() - digitShown) / static_cast<double>(delayUnit);
    EXPECT_NEAR(units, 2.0, 0.05);
  }
}

}  // namespace
}  // namespace pathsong::testing
