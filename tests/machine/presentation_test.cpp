// presentation_test.cpp -- what goes out to the window: only a screen that changed.
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::ScriptedRun;

// Writes one pixel, marks the screen changed and counts how often the scripted host receives a
// frame. Marking is not enough by itself: the picture must differ from the one last sent. The
// cases share one screen and depend on their order, since each is judged against the colour the
// case before it left there.
TEST(Presentation, AScreenWrittenOverWithWhatItShowedDoesNotGoOutAgain) {
  ScriptedRun r;
  r.screen().setGraphicsMode();
  const auto pollAWhile = [&r] {
    for (int i = 0; i < 40; ++i) {
      r.platform().checkPoint();
      r.platform().pollKey(40 - i);
    }
  };
  pollAWhile();
  const long first = r.host.presents();
  ASSERT_EQ(first, 1) << "the cleared screen goes out once";
  const struct {
    const char* name;
    std::uint8_t value;  // written at (3, 4)
    bool goesOut;
  } writes[] = {
      {"the same colour again", 0, false},
      {"a new colour", 9, true},
      {"that colour again", 9, false},
      {"back to black", 0, true},
  };
  long presents = first;
  for (const auto& w : writes) {
    SCOPED_TRACE(w.name);
    // Pixels are stored row by row, so (3, 4) lies at y * width + x.
    r.screen().pixelsForWriting()[4 * kScreenWidth + 3] = w.value;
    r.screen().markChanged();
    pollAWhile();
    EXPECT_EQ(r.host.presents() - presents, w.goesOut ? 1 : 0);
    EXPECT_EQ(r.host.frame()[4 * kScreenWidth + 3], w.value);
    presents = r.host.presents();
  }
  // A palette change alone is a change.
  r.screen().paletteRegisters()[0] = 1;
  r.screen().markChanged();
  pollAWhile();
  EXPECT_EQ(r.host.presents() - presents, 1);
}

}  // namespace
}  // namespace pathsong
