// choice_screens.cpp -- the icon choice and the level choice pictures.
#include <array>
#include <string>

#include "icons.h"
#include "screens.h"

namespace pathsong::art {
namespace {

// The pointer picture that the game captures from the icon choice screen.
constexpr int kPointerX = 161;
constexpr int kPointerY = 37;

// The click cells of the icon grid, x and y bounds exclusive; the panels sit inside them.
constexpr std::array<std::array<int, 2>, 3> kGridColumns{{{121, 219}, {237, 355}, {374, 511}}};
constexpr std::array<std::array<int, 2>, 3> kGridRows{{{96, 169}, {187, 287}, {304, 390}}};
// The panels of the top row reach a little below their cells, to hold the tallest icon.
constexpr int kTopRowPanelBottom = 181;

// The three icons the player can choose, each exactly the rectangle that the game captures.
constexpr std::array<Rect, 3> kOffered{
    {{161, 115, 200, 164}, {272, 108, 338, 173}, {417, 113, 482, 177}}};
constexpr std::array<Emblem, 3> kEmblems{Emblem::note, Emblem::star, Emblem::heart};
constexpr std::array<Silhouette, 6> kLocked{Silhouette::moon, Silhouette::diamond,
                                            Silhouette::drop, Silhouette::clover,
                                            Silhouette::bolt, Silhouette::ring};

// The level buttons' column and the bands of y in which a click selects each of them.
constexpr int kButtonLeft = 200;
constexpr int kButtonRight = 410;
constexpr std::array<std::array<int, 2>, 3> kButtonBands{{{212, 219}, {241, 251}, {270, 276}}};
// Each button reaches this far above and below its band, leaving gaps between them.
constexpr std::array<std::array<int, 2>, 3> kButtonFaces{{{205, 226}, {235, 257}, {262, 284}}};

Rect gridPanel(int row, int column) {
  const auto& [left, right] = kGridColumns[static_cast<std::size_t>(column)];
  const auto& [top, bottom] = kGridRows[static_cast<std::size_t>(row)];
  return {left + 1, top + 1, right - 1, row == 0 ? kTopRowPanelBottom : bottom - 1};
}

void keyNumber(Canvas& canvas, Rect r, int number, std::uint8_t colour) {
  TextStyle style;
  style.fill = colour;
  style.fillBottom = colour;
  style.shadow = 1;
  text(canvas, r.x1 + 5, r.y1 + 3, std::to_string(number), style);
}

void offeredCell(Canvas& canvas, int column) {
  const Rect r = gridPanel(0, column);
  panel(canvas, r, night, gold, black, 2);
  const Rect icon = kOffered[static_cast<std::size_t>(column)];
  // A halo of gold round the icon so that it reads as lit from within.
  // A dark hairline keeps the icon's own edge crisp against it.
  bevel(canvas, icon.inset(-3), gold, orange, 2);
  bevel(canvas, icon.inset(-1), night, night, 1);
  litIcon(canvas, icon, kEmblems[static_cast<std::size_t>(column)]);
  keyNumber(canvas, r, column + 1, white);
}

void lockedCell(Canvas& canvas, int row, int column) {
  const Rect r = gridPanel(row, column);
  panel(canvas, r, steel, slate, night, 2);
  const int index = (row - 1) * 3 + column;
  lockedIcon(canvas, r.inset(6), kLocked[static_cast<std::size_t>(index)]);
  keyNumber(canvas, r, row * 3 + column + 1, ash);
}

void levelButton(Canvas& canvas, int level) {
  constexpr std::array<std::string_view, 3> kNames{"Easy", "Steady", "Master"};
  constexpr std::array<std::string_view, 3> kGoals{"4 pads", "6 pads", "8 pads"};
  constexpr std::array<std::uint8_t, 3> kColours{green, gold, red};
  const auto i = static_cast<std::size_t>(level - 1);
  const Rect face{kButtonLeft, kButtonFaces[i][0], kButtonRight, kButtonFaces[i][1]};
  panel(canvas, face, steel, slate, night, 2);
  fill(canvas, {face.x1 + 2, face.y1 + 2, face.x1 + 6, face.y2 - 2}, kColours[i]);
  // Text centred on the band in which the click counts.
  const int textTop = (kButtonBands[i][0] + kButtonBands[i][1]) / 2 - 7;
  panel(canvas, {face.x1 + 14, textTop, face.x1 + 29, textTop + 15}, silver, white, ash, 1);
  TextStyle key;
  key.fill = black;
  key.fillBottom = black;
  text(canvas, face.x1 + 18, textTop, std::to_string(level), key);
  TextStyle name;
  name.shadow = 1;
  text(canvas, face.x1 + 40, textTop, kNames[i], name);
  TextStyle goal = name;
  goal.fill = kColours[i];
  goal.fillBottom = kColours[i];
  text(canvas, face.x2 - 8 - textWidth(kGoals[i], 1), textTop, kGoals[i], goal);
}

}  // namespace

void iconChoiceScreen(Canvas& canvas) {
  background(canvas);
  pointerArrow(canvas, kPointerX, kPointerY);
  TextStyle heading;
  heading.scale = 2;
  heading.fill = white;
  heading.fillBottom = cream;
  heading.outline = 2;
  heading.outlineColour = night;
  heading.shadow = 2;
  text(canvas, 192, 30, "Choose your flash icon", heading);
  caption(canvas, 72, "Click an icon or press 1, 2 or 3", cream);
  panel(canvas, {104, 88, 528, 398}, navy, slate, night, 2);
  for (int column = 0; column < 3; ++column) {
    offeredCell(canvas, column);
  }
  for (int row = 1; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      lockedCell(canvas, row, column);
    }
  }
  caption(canvas, 416, "Your icon lights up the pads as the game plays.");
  caption(canvas, 440, "Icons 4 to 9 are locked.", ash);
}

void levelChoiceScreen(Canvas& canvas) {
  background(canvas);
  title(canvas, 36, "Choose a level", 3, white, cream);
  const Rect label = cells(9, 22, 20);
  well(canvas, label.inset(-4), black, 2);
  fill(canvas, label, black);
  gridText(canvas, 9, 24, "Chosen level: ");
  caption(canvas, 176, "How many pads must you repeat to win?", cream);
  panel(canvas, {184, 196, 425, 293}, navy, slate, night, 2);
  for (int level = 1; level <= 3; ++level) {
    levelButton(canvas, level);
  }
  caption(canvas, 316, "Click a level or press its key: 1, 2 or 3");
  caption(canvas, 340, "Each round adds one pad to the sequence.", ash);
}

}  // namespace pathsong::art
