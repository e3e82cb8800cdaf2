// level_buttons.cpp -- the level buttons: three buttons stacked in one column.
#include <array>

#include "input/selection_loop.h"
#include "input/selection_screens.h"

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

}  // namespace

void levelButtons(Run& run) {
  selectionLoop(run, kLevelButtons);
}

}  // namespace pathsong
