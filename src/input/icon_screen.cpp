// icon_screen.cpp -- the icon grid and the icon choice screen that fills FlashIcon.
#include <array>
#include <optional>
#include <string_view>

#include "game/run.h"
#include "input/pointer.h"
#include "input/selection_loop.h"
#include "input/selection_screens.h"
#include "pictures/show_picture.h"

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

// The icons that can be flashed: the top row of the grid, each as the rectangle of its
// picture on the icon choice screen.
struct IconRectangle {
  std::string_view choice;
  int left;
  int top;
  int right;
  int bottom;
};

constexpr std::array<IconRectangle, 3> kFlashIcons{{
    {"1", 161, 115, 200, 164},  // 40 x 50
    {"2", 272, 108, 338, 173},  // 67 x 66
    {"3", 417, 113, 482, 177},  // 66 x 65
}};

std::optional<IconRectangle> offeredIcon(std::string_view choice) {
  for (const IconRectangle& icon : kFlashIcons) {
    if (icon.choice == choice) {
      return icon;
    }
  }
  return std::nullopt;
}

}  // namespace

void iconGrid(Run& run) {
  selectionLoop(run, kIconGrid);
}

void iconScreen(Run& run, ErrorBeep errorBeep) {
  run.game.pictureName = "choosed.pic";
  run.platform.screen().clearScreen();
  run.pointer.pointerDrawn = 0;
  showPicture(run);
  capturePointerImage(run);
  for (;;) {
    iconGrid(run);
    run.game.choice = lowerCase(run.game.choice);
    if (const std::optional<IconRectangle> icon = offeredIcon(run.game.choice)) {
      // The pointer was erased when the grid returned, so it is not part of the icon.
      run.platform.screen().captureBlock(icon->left, icon->top, icon->right, icon->bottom,
                                         run.flashIcon.words);
      return;
    }
    // Icons 4 to 9 are not offered. The pointer is not forced back: it shows again once
    // the mouse moves.
    errorBeep(run);
    run.game.choice.clear();
  }
}

}  // namespace pathsong
