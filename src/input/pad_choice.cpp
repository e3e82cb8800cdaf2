// pad_choice.cpp -- the pad choice of a repetition: six pads, the restart and redraw keys.
#include <array>
#include <string_view>

#include "input/selection_loop.h"
#include "input/selection_screens.h"
#include "run/run.h"

namespace pathsong {

namespace {

constexpr std::array<Cell, kCellsPerBand> kUpperPads{
    {{{85, 214}, '1'}, {{236, 375}, '2'}, {{398, 556}, '3'}}};
constexpr std::array<Cell, kCellsPerBand> kLowerPads{
    {{{85, 214}, '4'}, {{236, 375}, '5'}, {{398, 556}, '6'}}};

// The play field's two rows of three pads, banded on y.
constexpr std::array<Band, 2> kPadBands{{
    {{114, 218}, kUpperPads},
    {{240, 343}, kLowerPads},
}};

// Escape is handed back: the turn ends the program.
constexpr std::array<KeyRule, 9> kPadKeys{{
    {"r", KeyAction::returns},
    {kEscapeKey, KeyAction::returns},
    {"d", KeyAction::returns},
    {"1", KeyAction::returns},
    {"2", KeyAction::returns},
    {"3", KeyAction::returns},
    {"4", KeyAction::returns},
    {"5", KeyAction::returns},
    {"6", KeyAction::returns},
}};

constexpr SelectionTable kPadChoice{BandAxis::y, kPadBands, kPadKeys, TimeOut::returns};

}  // namespace

void padChoice(Run& run) {
  // The first step's turn is said as the pointer appears (the turn); later ones follow the
  // player's own answers, whose tones say the rest.
  if (run.game.stepIdx > 0) {
    selectionLoop(run, kPadChoice, {kSilenceBeforeReminder, kYourTurn});
  } else {
    selectionLoop(run, kPadChoice);
  }
}

}  // namespace pathsong
