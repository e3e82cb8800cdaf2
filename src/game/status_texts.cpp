// status_texts.cpp -- the few fixed texts and the beep of the game flow.
#include "game/status_texts.h"

#include "input/waits.h"
#include "run/run.h"

namespace pathsong {

void scoreLine(Run& run) {
  Screen& screen = run.platform.screen();
  run.game.score += kScorePerStep;
  screen.moveCursor(kScoreRow, kScoreColumn);
  // The line end only moves the cursor to row 28; the goal length is placed afresh.
  screen.printNumber(run.game.score, LineEnd::yes);
  screen.moveCursor(kScoreRow, kGoalLengthColumn);
  screen.printNumber(run.game.goalLength, LineEnd::no);
}

void gameOverFigures(Run& run) {
  Screen& screen = run.platform.screen();
  screen.moveCursor(kFiguresRow, kFiguresScoreColumn);
  screen.printNumber(run.game.score, LineEnd::yes);
  screen.moveCursor(kFiguresRow, kFiguresLevelColumn);
  screen.printNumber(run.game.level, LineEnd::no);
}

void continuePrompt(Run& run) {
  Screen& screen = run.platform.screen();
  screen.moveCursor(kPromptRow, kPromptColumn);
  screen.printString(kContinuePrompt, LineEnd::no);
  run.platform.announce(kContinuePrompt);
}

void errorBeep(Run& run) {
  // The tone plays on while the keys are flushed and whatever follows.
  run.platform.playTone(kErrorBeepHertz, kErrorBeepDuration);
  flushKeys(run, kErrorBeepFlushPolls);
}

}  // namespace pathsong
