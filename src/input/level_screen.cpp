// level_screen.cpp -- the level buttons and the level choice screen that sets goalLength.
#include <array>
#include <string_view>

#include "game/run.h"
#include "input/selection_loop.h"
#include "input/selection_screens.h"
#include "pictures/show_picture.h"

namespace pathsong {

namespace {

// Three buttons stacked in one column: the band is on x, the cells on y.
constexpr std::array<Cell, kCellsPerBand> kLevelCells{
    {{{212, 219}, '1'}, {{241, 251}, '2'}, {{270, 276}, '3'}}};
constexpr std::array<Band, 1> kLevelBands{{{{200, 410}, kLevelCells}}};

constexpr std::array<KeyRule, 4> kLevelKeys{{
    {kEscapeKey, KeyAction::endsProgram},
    {"1", KeyAction::returns},
    {"2", KeyAction::returns},
    {"3", KeyAction::returns},
}};

constexpr SelectionTable kLevelButtons{BandAxis::x, kLevelBands, kLevelKeys, TimeOut::ignored};

// Where the chosen digit shows on the level picture.
constexpr int kLevelDigitRow = 9;
constexpr int kLevelDigitColumn = 38;

// Delay units the chosen digit stays on the screen.
constexpr long kLevelShownUnits = 2;

// Sequence length to win for levels 1, 2 and 3.
constexpr std::array<int, 3> kGoalLengths{4, 6, 8};

}  // namespace

void levelButtons(Run& run) {
  selectionLoop(run, kLevelButtons);
}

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
  run.platform.countedDelay(run.platform.calibrationCount() * kLevelShownUnits);
  run.game.goalLength = kGoalLengths.at(run.game.level - 1);
}

}  // namespace pathsong
