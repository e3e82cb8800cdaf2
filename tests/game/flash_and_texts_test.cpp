// flash_and_texts_test.cpp -- pad flashes and the status texts on a drawn screen.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "game/pads.h"
#include "game/status_texts.h"
#include "game_runner.h"
#include "hosts/scripted/scripted_host.h"
#include "input/selection_screens.h"
#include "run/run.h"
#include "screen_reading.h"

namespace pathsong {
namespace {

using testing::areasEqual;
using testing::numberAt;
using testing::padHertz;
using testing::textAt;

// What the player reads and hears, written out rather than taken from the game's constants,
// so that a wrong constant fails.
constexpr std::string_view kPromptText = "Press Any Key Or Left Mouse Button To Continue";
constexpr int kBeepHertz = 50;

// A run whose screen shows a striped field and whose flash icon is a solid block.
class FlashRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen& screen = run_.platform.screen();
    screen.setGraphicsMode();
    Pixels& pixels = screen.pixelsForWriting();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
      pixels[i] = static_cast<std::uint8_t>((i / kScreenWidth + i) % 7 + 1);
    }
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 40; ++x) {
        pixels[y * kScreenWidth + x] = kIconColour;
      }
    }
    screen.markChanged();
    screen.captureBlock(0, 0, 39, 49, run_.flashIcon.words);
    run_.platform.calibrateDelay();  // prints on row 1, away from the pads
    before_ = screen.pixels();
    // While the icon shows, note which pads carry it.
    host_.setPlayer([this](ScriptedHost&) {
      for (std::size_t i = 0; i < kPads.size(); ++i) {
        if (run_.platform.screen().pixel(kPads[i].area.left + 20, kPads[i].area.top + 25) ==
            kIconColour) {
          litPads_.insert(static_cast<int>(i) + 1);
        }
      }
    });
  }

  static constexpr std::uint8_t kIconColour = 12;
  ScriptedHost host_;
  pathsong::Run run_{host_};
  Pixels before_{};
  std::set<int> litPads_;
};

TEST_F(FlashRun, EachPadFlashesWithItsToneAndIsRestoredExactly) {
  for (const Pad& pad : kPads) {
    SCOPED_TRACE(pad.number);
    litPads_.clear();
    const std::size_t tones = host_.tones().size();
    const Nanos start = host_.monotonicNow();
    run_.game.chosenPad = pad.number;
    run_.game.idleSeconds = 3;
    playerFlash(run_);
    EXPECT_EQ(run_.game.idleSeconds, 0);
    EXPECT_EQ(litPads_, std::set<int>{pad.number});
    ASSERT_EQ(host_.tones().size(), tones + 1);
    EXPECT_EQ(host_.tones().back().hertz, padHertz(pad.number));
    EXPECT_NEAR(host_.tones().back().seconds, 99 / 582.6, 0.005);
    EXPECT_NEAR(static_cast<double>(host_.monotonicNow() - start) / kNanosPerSecond, 0.5, 0.02)
        << "the icon stays for one delay unit";
    EXPECT_TRUE(run_.platform.screen().pixels() == before_);
  }
}

TEST_F(FlashRun, ThePointerGoesAndThePadLightsInOneFrame) {
  // A key answers the pad choice; the pointer's erasing and the flash reach the window in
  // one present, not the erased pointer first and the flash a frame later.
  host_.setMouse(600, 440);
  const Nanos keyAt = host_.monotonicNow() + 300 * pollInterval;
  long presentsAtKey = -1;
  long presentsAtFlash = -1;
  host_.setPlayer([&](ScriptedHost& h) {
    if (presentsAtKey < 0 && h.monotonicNow() >= keyAt) {
      presentsAtKey = h.presents();
      h.pressKey("3");
    }
    const Rect& pad = kPads[2].area;
    if (presentsAtFlash < 0 &&
        h.frame()[(pad.top + 25) * kScreenWidth + pad.left + 20] == kIconColour) {
      presentsAtFlash = h.presents();
    }
  });
  padChoice(run_);
  ASSERT_EQ(run_.game.choice, "3");
  // The turn's check points between the choice and the flash.
  run_.platform.checkPoint();
  run_.platform.checkPoint();
  run_.game.chosenPad = 3;
  playerFlash(run_);
  ASSERT_GE(presentsAtKey, 1) << "the pointer was shown before the key";
  EXPECT_EQ(presentsAtFlash, presentsAtKey + 1);
}

TEST_F(FlashRun, PadsOutsideOneToSixFlashNothing) {
  for (int p : {0, 7, 9}) {
    const Nanos start = host_.monotonicNow();
    run_.game.chosenPad = p;
    playerFlash(run_);
    run_.padSequence[0] = p;
    run_.game.stepIdx = 0;
    demoFlash(run_);
    EXPECT_TRUE(litPads_.empty());
    EXPECT_TRUE(host_.tones().empty());
    EXPECT_EQ(host_.monotonicNow(), start) << "no delay either";
  }
}

TEST_F(FlashRun, StatusTextsStandInTheirCells) {
  const Pixels& frame = run_.platform.screen().pixels();
  run_.game.score = -5;
  run_.game.goalLength = 8;
  scoreLine(run_);
  EXPECT_EQ(run_.game.score, 0);
  EXPECT_EQ(textAt(frame, 27, 11, 3), " 0 ");
  EXPECT_EQ(textAt(frame, 27, 75, 3), " 8 ");
  scoreLine(run_);
  scoreLine(run_);
  EXPECT_EQ(numberAt(frame, 27, 11), 10);

  run_.game.score = 105;
  run_.game.level = 2;
  gameOverFigures(run_);
  EXPECT_EQ(textAt(frame, 26, 36, 5), " 105 ");
  EXPECT_EQ(textAt(frame, 26, 58, 3), " 2 ");

  Screen& screen = run_.platform.screen();
  screen.moveCursor(30, 35);
  screen.printString("Timeout!", LineEnd::no);
  continuePrompt(run_);
  EXPECT_EQ(textAt(frame, 30, 20, 46), kPromptText) << "the prompt covers Timeout!";
  // Nothing beyond column 65 was touched.
  EXPECT_TRUE(areasEqual(frame, before_, Rect{65 * 8, 29 * 16, kScreenWidth - 1, 479}));
}

TEST_F(FlashRun, ErrorBeepSoundsLowAndDiscardsWaitingKeys) {
  host_.pressKeys("123");
  errorBeep(run_);
  ASSERT_EQ(host_.tones().size(), 1u);
  EXPECT_EQ(host_.tones()[0].hertz, kBeepHertz);
  EXPECT_EQ(run_.platform.pollKey(1), "");
}

}  // namespace
}  // namespace pathsong
