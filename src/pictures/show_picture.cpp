// show_picture.cpp -- the game's one way of showing a picture file: the whole screen, its colours.
#include "pictures/show_picture.h"

#include <memory>
#include <new>

#include "input/waits.h"
#include "run/run.h"

namespace pathsong {
namespace {

constexpr int kFlushPolls = 50;

}  // namespace

PictureDisplay screenDisplay(Screen& screen, std::span<std::uint8_t> displayMemory) {
  return PictureDisplay{
      std::span<std::uint8_t, kScreenWidth * kScreenHeight>(screen.pixelsForWriting()),
      screen.colourRegisters(), screen.paletteRegisters(), displayMemory};
}

void showPicture(Run& run) {
  flushKeys(run, kFlushPolls);
  const std::string name = run.game.pictureName;
  Screen& screen = run.platform.screen();
  if (name.empty()) {
    screen.printString("File Not Found!", LineEnd::yes);
    return;
  }
  screen.setGraphicsMode();
  // The work area lives for this call only; the outcome is not looked at. Without the
  // memory for it the program stops with the fatal report.
  std::unique_ptr<PictureWorkArea> workArea;
  try {
    workArea = std::make_unique<PictureWorkArea>();
  } catch (const std::bad_alloc&) {
    run.platform.fatalError(kOutOfMemory, "showPicture");
  }
  std::int16_t colourCount = 0;
  PictureLoader loader;
  loader.loadPicture(gameRequest(*workArea, name, colourCount), screenDisplay(screen));
}

}  // namespace pathsong
