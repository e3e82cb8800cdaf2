// program_end_test.cpp -- the orderly end, the fatal report, and the presentation.
#include <gtest/gtest.h>

#include "support/screen_text.h"
#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::exitStatusOf;
using testing::rowText;
using testing::ScriptedRun;

// Drives the platform to its end in different ways and reads from the scripted host what is left
// behind: the exit status, the tone, the last frame and the mode. An orderly end and a closed
// window give success, while a fatal error gives failure even if the window closes during its
// report. The last test moves the host's clock by hand to bound how often a changing screen is
// presented.
TEST(ProgramEnd, SilencesTheToneAndRestoresTheScreen) {
  ScriptedRun r;
  r.screen().setGraphicsMode();
  r.platform().checkPoint();
  EXPECT_TRUE(r.host.graphics());
  r.platform().playTone(1000, 10);
  EXPECT_EQ(exitStatusOf([&] { r.platform().endProgram(); }), ExitStatus::success);
  EXPECT_FALSE(r.platform().toneSounding());
  EXPECT_FALSE(r.host.graphics());
  EXPECT_FALSE(r.screen().graphicsModeSet());
  // The tone was cut off, so it sounded for less than the length it was given.
  EXPECT_LT(r.host.tones().back().sounded, r.host.tones().back().seconds);
}

TEST(ProgramEnd, AClosedWindowEndsAtTheNextCheckPointWithSuccess) {
  ScriptedRun r;
  r.host.requestQuit();
  EXPECT_EQ(exitStatusOf([&] { r.platform().checkPoint(); }), ExitStatus::success);
}

TEST(ProgramEnd, FatalErrorReportsWaitsForANewKeyAndFails) {
  ScriptedRun r;
  r.screen().setGraphicsMode();
  r.screen().moveCursor(4, 10);
  r.screen().printString("score", LineEnd::no);
  r.platform().playTone(500, 10);
  r.host.pressKey("a");  // pressed before the report: flushed, it does not end the wait
  // The key comes well after the pause, so ending there shows that the report was waiting for it.
  const Nanos keyAt = kFatalPause + 200 * pollInterval;
  r.host.setPlayer([&](ScriptedHost& host) {
    // A window one poll interval wide keeps the player from pressing the key at every later call.
    if (host.monotonicNow() >= keyAt && host.monotonicNow() < keyAt + pollInterval) {
      host.pressKey("b");
    }
  });
  ImageBlock<16> block;
  // The coordinate -1 is refused, which starts the report.
  EXPECT_EQ(exitStatusOf([&] { r.screen().drawBlock(-1, 0, block.words); }), ExitStatus::failure);
  EXPECT_GE(r.host.monotonicNow(), keyAt);
  EXPECT_LT(r.host.monotonicNow(), keyAt + 3 * pollInterval);
  // Printing began at column 10, so nine blanks come first; the report leaves this row alone and
  // starts on the next.
  EXPECT_EQ(rowText(r.host.frame(), 4), "         score");
  EXPECT_EQ(rowText(r.host.frame(), 5), "Illegal function call in drawBlock");
  EXPECT_EQ(rowText(r.host.frame(), 6), "Hit any key to return to system");
  EXPECT_FALSE(r.platform().toneSounding());
  EXPECT_LT(r.host.tones().back().sounded, r.host.tones().back().seconds);
  EXPECT_FALSE(r.host.graphics());
}

TEST(ProgramEnd, FatalErrorClosingTheWindowDuringTheReportStillFails) {
  ScriptedRun r;
  r.host.setPlayer([](ScriptedHost& host) {
    if (host.monotonicNow() > kFatalPause) {
      host.requestQuit();
    }
  });
  // A closed window gives success at a checkPoint, but here the failure already under way decides
  // the status.
  EXPECT_EQ(exitStatusOf([&] { r.platform().fatalError("Out of memory", "loadPicture"); }),
            ExitStatus::failure);
  EXPECT_EQ(rowText(r.host.frame(), 1), "Out of memory in loadPicture");
}

TEST(ProgramEnd, PresentationChangedScreenIsPresentedAtMostSixtyTimesASecond) {
  ScriptedRun r;
  r.platform().checkPoint();
  EXPECT_EQ(r.host.presents(), 0) << "nothing is shown before the mode set";
  r.screen().setGraphicsMode();
  long changes = 0;
  for (int ms = 0; ms < 1000; ++ms) {
    r.screen().moveCursor(1, 1);
    r.screen().printNumber(ms, LineEnd::no);
    ++changes;
    r.platform().checkPoint();
    r.host.advance(pollInterval);
  }
  // Work that does not sleep shows its progress once a frame after its first frame.
  EXPECT_GE(r.host.presents(), 58);
  EXPECT_LE(r.host.presents(), 61);
  // The last number may still be held back by the frame limit; a full interval lets it out.
  r.host.advance(kFrameInterval);
  r.platform().checkPoint();
  EXPECT_EQ(rowText(r.host.frame(), 1), " 999");
  const long presents = r.host.presents();
  r.host.advance(kFrameInterval);
  r.platform().checkPoint();
  EXPECT_EQ(r.host.presents(), presents) << "an unchanged screen is not presented again";
  EXPECT_GT(changes, r.host.presents());
}

}  // namespace
}  // namespace pathsong
