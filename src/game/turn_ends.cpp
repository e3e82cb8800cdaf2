// turn_ends.cpp -- the win, the wrong pad, the restart key, the time-out, the next turn.
#include "game/turn_ends.h"

#include "game/flow.h"
#include "game/screen_words.h"
#include "game/status_texts.h"
#include "input/waits.h"
#include "pictures/show_picture.h"

namespace pathsong {

namespace {

void wrongPadEnd(Run& run) {
  run.game.outcome = TurnOutcome::none;
  checkPoint(run);
  run.platform.screen().clearScreen();
  checkPoint(run);
  run.game.pictureName = "gameover.pic";
  showPicture(run);
  checkPoint(run);
  gameOverFigures(run);
  sayGameOver(run);
  checkPoint(run);
  continuePrompt(run);
  checkPoint(run);
  waitKeyOrClick(run);
}

void restartEnd(Run& run) {
  run.game.outcome = TurnOutcome::none;
  checkPoint(run);
  run.platform.screen().clearScreen();
  sayRestart(run);
}

void timeoutEnd(Run& run) {
  Screen& screen = run.platform.screen();
  run.game.clockPaused = 1;
  checkPoint(run);
  // The prompt is printed over this at once; both lie on row 30.
  screen.moveCursor(kTimeoutRow, kTimeoutColumn);
  screen.printString(kTimeoutText, LineEnd::no);
  sayTimeout(run);
  checkPoint(run);
  continuePrompt(run);
  checkPoint(run);
  errorBeep(run);
  checkPoint(run);
  run.platform.waitUnits(kTimeoutPauseUnits);
  checkPoint(run);
  run.game.pictureName = "timeout.pic";
  screen.clearScreen();
  showPicture(run);
  sayTimeoutPicture(run);
  checkPoint(run);
  waitKeyOrClick(run);
}

}  // namespace

bool gameWon(const Run& run) {
  return run.game.turnCount > run.game.goalLength - 1;
}

void winEnd(Run& run) {
  // Drawn over the play field: the screen is not cleared first.
  run.game.pictureName = "win.pic";
  showPicture(run);
  sayWin(run);
  checkPoint(run);
  continuePrompt(run);
  checkPoint(run);
  waitKeyOrClick(run);
}

AfterTurn finishTurn(Run& run) {
  if (run.game.outcome == TurnOutcome::wrongPad) {
    wrongPadEnd(run);
    return AfterTurn::newGame;
  }
  if (run.game.outcome == TurnOutcome::restart) {
    restartEnd(run);
    return AfterTurn::newGame;
  }
  if (run.game.timeoutFlag == 1) {
    timeoutEnd(run);
    return AfterTurn::newGame;
  }
  run.platform.waitUnits(kTurnPauseUnits);
  return AfterTurn::nextTurn;
}

}  // namespace pathsong
