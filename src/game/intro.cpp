// intro.cpp -- the intro: title, credits and the third picture, each with its wait.
#include "game/intro.h"

#include "game/flow.h"
#include "game/screen_words.h"
#include "game/status_texts.h"
#include "input/waits.h"
#include "pictures/show_picture.h"

namespace pathsong {

namespace {

void showCleared(Run& run, const char* name) {
  run.platform.screen().clearScreen();
  run.game.pictureName = name;
  showPicture(run);
}

}  // namespace

void intro(Run& run) {
  Screen& screen = run.platform.screen();
  showCleared(run, "titled.pic");
  sayTitle(run);
  checkPoint(run);
  continuePrompt(run);
  checkPoint(run);
  screen.moveCursor(kBannerRow, kBannerColumn);
  screen.printString(kProductBanner, LineEnd::no);
  checkPoint(run);
  waitKeyOrClick(run);
  checkPoint(run);
  // The credits picture stands alone: no prompt is printed over it.
  showCleared(run, "credits.pic");
  sayCredits(run);
  checkPoint(run);
  waitKeyOrClick(run);
  checkPoint(run);
  showCleared(run, "reg.pic");
  sayHelp(run);
  checkPoint(run);
  continuePrompt(run);
  checkPoint(run);
  waitKeyOrClick(run);
}

}  // namespace pathsong
