// new_game.cpp -- the steps that open every game, from the intro to the first turn.
#include "game/new_game.h"

#include "game/choice_screens.h"
#include "game/flow.h"
#include "game/intro.h"
#include "game/pads.h"
#include "game/status_texts.h"
#include "input/waits.h"
#include "pictures/show_picture.h"

namespace pathsong {

void fillPadSequence(Run& run) {
  for (int i = 0; i <= run.game.goalLength; ++i) {
    const int v = static_cast<int>(kPadCount * run.platform.random().nextRandom());
    run.padSequence[i] = v == 0 ? kPadCount : v;
  }
}

void newGame(Run& run) {
  GameState& game = run.game;
  Screen& screen = run.platform.screen();
  game.goalLength = kStartGoalLength;
  checkPoint(run);
  game.clockPaused = 1;
  checkPoint(run);
  intro(run);
  checkPoint(run);
  iconScreen(run, errorBeep);
  checkPoint(run);
  levelScreen(run);
  checkPoint(run);
  screen.clearScreen();
  checkPoint(run);
  fillPadSequence(run);
  checkPoint(run);
  flushKeys(run, kNewGameFlushPolls);
  checkPoint(run);
  screen.clearScreen();
  game.pictureName = "playfld.pic";
  showPicture(run);
  checkPoint(run);
  // This corner copy of the icon stays until the play field is shown again.
  screen.drawBlock(kCornerIconX, kCornerIconY, run.flashIcon.words);
  checkPoint(run);
  game.turnCount = 0;
  game.score = kStartScore;
  checkPoint(run);
  scoreLine(run);
  checkPoint(run);
  run.platform.waitUnits(kSetUpDelayUnits);
}

}  // namespace pathsong
