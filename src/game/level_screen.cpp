// level_screen.cpp -- the level choice screen: shows its picture, sets level and goalLength.
#include <array>
#include <string_view>

#include "game/choice_screens.h"
#include "input/selection_screens.h"
#include "pictures/show_picture.h"
#include "run/run.h"

namespace pathsong {

namespace {

// Where the chosen digit shows on the level picture.
constexpr int kLevelDigitRow = 9;
constexpr int kLevelDigitColumn = 38;

// Delay units the chosen digit stays on the screen.
constexpr int kLevelShownUnits = 2;

// Sequence length to win for levels 1, 2 and 3.
constexpr std::array<int, 3> kGoalLengths{4, 6, 8};

}  // namespace

void levelScreen(Run& run) {
  run.platform.screen().clearScreen();
  run.game.pictureName = "level.pic";
  showPicture(run);
  run.pointer.pointerDrawn = 0;
  levelButtons(run);
  run.game.choice = lowerCase(run.game.choice);
  run.game.level = static_cast<int>(numericValue(run.game.choice));
  Screen& screen = run.platform.screen();
  screen.moveCursor(kLevelDigitRow, kLevelDigitColumn);
  screen.printString(run.game.choice, LineEnd::no);
  run.platform.waitUnits(kLevelShownUnits);
  // The buttons return only "1", "2" or "3", so the level indexes the table.
  run.game.goalLength = kGoalLengths[run.game.level - 1];
}

}  // namespace pathsong
