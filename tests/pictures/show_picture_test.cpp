// show_picture_test.cpp -- the game's showPicture on a scripted run.
#include "pictures/show_picture.h"

#include <unistd.h>

#include <filesystem>

#include "picture_fixture.h"
#include "support/scripted_run.h"

namespace pathsong::testing {
namespace {

// Pictures are opened by bare name, so the test runs inside its own directory.
class ShowPictureTest : public PictureTest {
 protected:
  ShowPictureTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
    scripted.screen().setGraphicsMode();
  }
  // This body runs before the base class's destructor, so the process has already left the test's
  // directory when the base is torn down.
  ~ShowPictureTest() override { std::filesystem::current_path(previous_); }

  ScriptedRun scripted;

 private:
  std::filesystem::path previous_;
};

TEST_F(ShowPictureTest, DrawsOverTheScreenAndFlushesKeys) {
  const auto image = diagonalImage(320, 200);
  writeFile(gif_writer::encode(320, 200, image, rampPalette(16)), "win.pic");
  Screen& screen = scripted.screen();
  screen.moveCursor(30, 1);
  screen.printString("X", LineEnd::no);  // something the picture does not cover
  // Row 470 lies far below the picture's 200 rows, so this pixel has to survive the drawing.
  const std::uint8_t textPixel = screen.pixel(3, 470);
  scripted.host.pressKeys("123");
  scripted.run.game.pictureName = "win.pic";
  showPicture(scripted.run);
  EXPECT_EQ(screen.pixel(0, 0), image[0]);
  EXPECT_EQ(screen.pixel(319, 199), image[320 * 200 - 1]);
  EXPECT_EQ(screen.pixel(3, 470), textPixel);
  EXPECT_EQ(screen.colourRegisters()[15], (ColourRegister{60, 3, 30}));
  // The keys 1, 2 and 3 were pressed before the call; an empty poll now shows that none of them is
  // left for the game to read.
  EXPECT_EQ(scripted.platform().pollKey(1), "");
}

TEST_F(ShowPictureTest, EmptyNameReportsAndDrawsNothing) {
  // A readable picture is present, so what fails here is the empty name and not a missing file.
  writeFile(gif_writer::encode(16, 4, diagonalImage(16, 4), rampPalette(16)), "win.pic");
  Screen& screen = scripted.screen();
  const Pixels before = screen.pixels();
  scripted.run.game.pictureName.clear();
  showPicture(scripted.run);
  EXPECT_NE(screen.pixels(), before);  // the message's text
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // Register 1 still at its default is the check that no picture's palette was loaded.
  EXPECT_EQ(screen.colourRegisters()[1], defaultPalette()[1]);
}

}  // namespace
}  // namespace pathsong::testing
