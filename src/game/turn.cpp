// turn.cpp -- one turn after another: the win test, the demonstration, the repetition.
#include "game/turn.h"

#include <string>

#include "game/flow.h"
#include "game/pads.h"
#include "game/status_texts.h"
#include "game/turn_ends.h"
#include "input/selection_screens.h"
#include "input/waits.h"
#include "machine/key_strings.h"
#include "pictures/show_picture.h"

namespace pathsong {

namespace {

enum class AfterStep { nextStep, leaveRepetition };

// Sub-steps from the resume point to the pad choice; "d" shows the bare play field and
// asks the same step again without a second key flush.
enum class Asked { yes, timedOut };

Asked askForPad(Run& run) {
  GameState& game = run.game;
  while (true) {
    game.clockPaused = 0;
    checkPoint(run);
    if (game.timeoutFlag == 1) {
      return Asked::timedOut;
    }
    checkPoint(run);
    run.pointer.pointerDrawn = 0;
    padChoice(run);
    checkPoint(run);
    if (isEscape(game.choice)) {
      run.platform.quit();
    }
    checkPoint(run);
    game.choice = lowerCase(game.choice);
    checkPoint(run);
    if (game.choice != "d") {
      return Asked::yes;
    }
    // The corner icon and the score line are not drawn again here.
    game.idleSeconds = 0;
    run.platform.screen().clearScreen();
    checkPoint(run);
    game.pictureName = "playfld.pic";
    showPicture(run);
    checkPoint(run);
  }
}

AfterStep repetitionStep(Run& run) {
  GameState& game = run.game;
  flushKeys(run, kStepFlushPolls);
  checkPoint(run);
  if (askForPad(run) == Asked::timedOut) {
    return AfterStep::nextStep;
  }
  game.chosenPad = static_cast<int>(numericValue(game.choice));
  checkPoint(run);
  // A choice that comes back just as the fifth idle second falls due is discarded.
  if (game.timeoutFlag == 1) {
    return AfterStep::nextStep;
  }
  checkPoint(run);
  if (game.chosenPad >= 1 && game.chosenPad <= kPadCount) {
    playerFlash(run);
  }
  checkPoint(run);
  if (game.choice == "r") {
    game.outcome = TurnOutcome::restart;
    return AfterStep::leaveRepetition;
  }
  checkPoint(run);
  if (game.chosenPad != run.padSequence[game.stepIdx]) {
    errorBeep(run);
    game.outcome = TurnOutcome::wrongPad;
  }
  checkPoint(run);
  if (game.outcome == TurnOutcome::wrongPad) {
    return AfterStep::leaveRepetition;
  }
  checkPoint(run);
  scoreLine(run);
  checkPoint(run);
  run.platform.stepDelay();
  return AfterStep::nextStep;
}

}  // namespace

void demonstration(Run& run) {
  GameState& game = run.game;
  const int last = game.turnCount;
  for (game.stepIdx = 0; game.stepIdx <= last; ++game.stepIdx) {
    demoFlash(run);
    checkPoint(run);
    run.platform.waitUnits(kDemoPauseUnits);
    checkPoint(run);
  }
}

void repetition(Run& run) {
  GameState& game = run.game;
  const int last = game.turnCount - 1;
  for (game.stepIdx = 0; game.stepIdx <= last; ++game.stepIdx) {
    if (repetitionStep(run) == AfterStep::leaveRepetition) {
      return;
    }
    checkPoint(run);
  }
}

void turnHead(Run& run) {
  GameState& game = run.game;
  while (true) {
    if (gameWon(run)) {
      winEnd(run);
      return;
    }
    checkPoint(run);
    game.clockPaused = 1;
    game.idleSeconds = 0;
    checkPoint(run);
    demonstration(run);
    ++game.turnCount;
    checkPoint(run);
    repetition(run);
    checkPoint(run);
    if (finishTurn(run) == AfterTurn::newGame) {
      return;
    }
    checkPoint(run);
  }
}

}  // namespace pathsong
