// show_picture_test.cpp -- the game's showPicture on a scripted run.
#include "pictures/show_picture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "support/screen_text.h"
#include "support/scripted_run.h"

namespace pathsong::testing {
namespace {

// The next allocation of exactly this many bytes fails, as on a machine without the memory.
std::size_t failingSize = 0;

}  // namespace
}  // namespace pathsong::testing

// AddressSanitizer keeps its own operator new, whose memory only its operator delete frees.
#if defined(__SANITIZE_ADDRESS__)
#define PATHSONG_FAILING_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PATHSONG_FAILING_NEW 0
#endif
#endif
#ifndef PATHSONG_FAILING_NEW
#define PATHSONG_FAILING_NEW 1

// This program's allocations, of which the one of `failingSize` bytes fails. They come from
// malloc, as the library's own do, so the library's operator delete frees them.
void* operator new(std::size_t size) {
  if (size != 0 && size == pathsong::testing::failingSize) {
    pathsong::testing::failingSize = 0;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size != 0 ? size : 1)) {
    return memory;
  }
  throw std::bad_alloc();
}
#endif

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

TEST_F(ShowPictureTest, NoMemoryForTheWorkAreaGivesTheFatalReport) {
  if (!PATHSONG_FAILING_NEW) {
    GTEST_SKIP() << "the sanitizer's operator new cannot be made to fail";
  }
  writeFile(gif_writer::encode(16, 4, diagonalImage(16, 4), rampPalette(16)), "win.pic");
  // The report waits for a new key after its pause: a key comes now and then.
  scripted.host.setPlayer([](ScriptedHost& host) {
    if (host.monotonicNow() % (kNanosPerSecond / 2) < pollInterval) {
      host.pressKey("x");
    }
  });
  scripted.run.game.pictureName = "win.pic";
  failingSize = sizeof(PictureWorkArea);
  EXPECT_EQ(exitStatusOf([&] { showPicture(scripted.run); }), ExitStatus::failure);
  EXPECT_EQ(failingSize, 0U) << "the work area was never asked for";
  EXPECT_EQ(scripted.host.terminalLines(),
            std::vector<std::string>{"pathsong: Out of memory in showPicture"});
  bool shown = false;
  for (int row = 1; row <= kTextRows; ++row) {
    shown = shown || rowText(scripted.host.frame(), row) == "Out of memory in showPicture";
  }
  EXPECT_TRUE(shown);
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
