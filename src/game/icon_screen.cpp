// icon_screen.cpp -- the icon choice screen: shows the grid's picture and fills FlashIcon.
#include <array>
#include <optional>
#include <string_view>

#include "game/choice_screens.h"
#include "input/pointer.h"
#include "input/selection_screens.h"
#include "machine/rect.h"
#include "pictures/show_picture.h"
#include "run/run.h"

namespace pathsong {

namespace {

// The icons that can be flashed: the top row of the grid, each as the rectangle of its
// picture on the icon choice screen.
struct IconRectangle {
  std::string_view choice;
  Rect area;
};

constexpr std::array<IconRectangle, 3> kFlashIcons{{
    {"1", {161, 115, 200, 164}},  // 40 x 50
    {"2", {272, 108, 338, 173}},  // 67 x 66
    {"3", {417, 113, 482, 177}},  // 66 x 65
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
      const Rect& area = icon->area;
      run.platform.screen().captureBlock(area.left, area.top, area.right, area.bottom,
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
