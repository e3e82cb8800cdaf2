// pointer_test.cpp -- the software pointer: its forced first draw, its moves and its limits.
#include "input/pointer.h"

#include <vector>

#include "input/selection_screens.h"
#include "input_fixture.h"

namespace pathsong::testing {
namespace {

class PointerTest : public InputTest {
 protected:
  PointerTest() {
    paintPicture();
    capturePointerImage(run());
    picture = run().platform.screen().pixels();
  }

  Pixels picture{};
};

TEST_F(PointerTest, FirstPassOnAFreshScreenDrawsThoughTheMouseStaysPut) {
  host().setMouse(300, 200);
  run().pointer.pointerDrawn = 0;
  startPointer(run());
  EXPECT_EQ(run().platform.screen().pixels(), picture) << "starting draws nothing";
  redrawPointer(run());
  EXPECT_TRUE(pointerShownAt(300, 200));
  EXPECT_EQ(run().pointer.pointerDrawn, 1);

  // A pass that finds the mouse where it was draws nothing: a mark inside the saved area
  // but outside the pointer's picture would be painted over by a restore.
  Pixels& pixels = run().platform.screen().pixelsForWriting();
  pixels[220 * kScreenWidth + 320] = 15;
  redrawPointer(run());
  EXPECT_EQ(run().platform.screen().pixel(320, 220), 15);

  erasePointer(run());
  EXPECT_EQ(run().platform.screen().pixels(), picture);
}

TEST_F(PointerTest, CrossingThePictureLeavesItUnchanged) {
  struct Step {
    int x;
    int y;
    int shownX;  // where the pointer's corner ends up
    int shownY;
  };
  const std::vector<Step> path = {
      {100, 100, 100, 100}, {105, 103, 105, 103}, {105, 103, 105, 103}, {90, 110, 90, 110},
      {639, 479, 616, 459}, {630, 300, 616, 300}, {300, 470, 300, 459}, {0, 0, 0, 0},
  };
  host().setMouse(path.front().x, path.front().y);
  run().pointer.pointerDrawn = 0;
  startPointer(run());
  for (const Step& step : path) {
    SCOPED_TRACE(::testing::Message() << "mouse at " << step.x << ", " << step.y);
    host().setMouse(step.x, step.y);
    redrawPointer(run());
    EXPECT_EQ(run().mouse.x, step.shownX);
    EXPECT_EQ(run().mouse.y, step.shownY);
    EXPECT_TRUE(pointerShownAt(step.shownX, step.shownY));
  }
  erasePointer(run());
  EXPECT_EQ(run().platform.screen().pixels(), picture);
}

// A loop may start while the mouse rests past the pointer's limits, and end before the
// mouse moves: the area saved at the start must be the one put back, inside the screen.
TEST_F(PointerTest, LoopStartingAtTheEdgeEndsWithoutLeavingTheScreen) {
  struct Rest {
    int x;
    int y;
    int pointerDrawn;
  };
  const std::vector<Rest> rests = {
      {639, 300, 1}, {620, 100, 1}, {300, 479, 1}, {639, 479, 1}, {619, 459, 1}, {639, 479, 0},
  };
  for (const Rest& rest : rests) {
    SCOPED_TRACE(::testing::Message() << "resting at " << rest.x << ", " << rest.y
                                      << " pointerDrawn " << rest.pointerDrawn);
    host().setMouse(rest.x, rest.y);
    host().pressKey("r");
    run().pointer.pointerDrawn = rest.pointerDrawn;
    EXPECT_FALSE(exitStatusOf([&] { padChoice(run()); }));
    EXPECT_EQ(run().game.choice, "r");
    EXPECT_EQ(run().platform.screen().pixels(), picture);
  }
}

}  // namespace
}  // namespace pathsong::testing
