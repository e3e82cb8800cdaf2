// icon_grid.cpp -- the icon grid: a 3 x 3 grid of icons on the icon choice picture.
#include <array>

#include "input/selection_loop.h"
#include "input/selection_screens.h"

namespace pathsong {

namespace {

constexpr std::array<Cell, kCellsPerBand> kTopIcons{
    {{{121, 219}, '1'}, {{237, 355}, '2'}, {{374, 511}, '3'}}};
constexpr std::array<Cell, kCellsPerBand> kMiddleIcons{
    {{{121, 219}, '4'}, {{237, 355}, '5'}, {{374, 511}, '6'}}};
constexpr std::array<Cell, kCellsPerBand> kBottomIcons{
    {{{121, 219}, '7'}, {{237, 355}, '8'}, {{374, 511}, '9'}}};

// The three rows of the 3 x 3 grid, banded on y.
constexpr std::array<Band, 3> kIconBands{{
    {{96, 169}, kTopIcons},
    {{187, 287}, kMiddleIcons},
    {{304, 390}, kBottomIcons},
}};

constexpr std::array<KeyRule, 10> kIconKeys{{
    {kEscapeKey, KeyAction::endsProgram},
    {"1", KeyAction::returns},
    {"2", KeyAction::returns},
    {"3", KeyAction::returns},
    {"4", KeyAction::returns},
    {"5", KeyAction::returns},
    {"6", KeyAction::returns},
    {"7", KeyAction::returns},
    {"8", KeyAction::returns},
    {"9", KeyAction::returns},
}};

constexpr SelectionTable kIconGrid{BandAxis::y, kIconBands, kIconKeys, TimeOut::ignored};

}  // namespace

void iconGrid(Run& run) {
  selectionLoop(run, kIconGrid);
}

}  // namespace pathsong
