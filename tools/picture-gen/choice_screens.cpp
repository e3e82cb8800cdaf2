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

// The level buttons: the column and the bands of y in which a click selects each level,
// bounds exclusive. Only these strips take a click, so they are what is drawn bright.
constexpr int kButtonLeft = 200;
constexpr int kButtonRight = 410;
constexpr std::array<std::array<int, 2>, 3> kButtonBands{{{212, 219}, {241, 251}, {270, 276}}};
// The key and the name stand left of the strip, the goal right of it, outside the column.
constexpr int kKeyCapLeft = 112;
constexpr int kNameLeft = 136;
constexpr int kGoalLeft = 420;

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
  const auto& [above, below] = kButtonBands[i];
  const Rect strip{kButtonLeft + 1, above + 1, kButtonRight - 1, below - 1};
  // A dark groove round the strip; the strip itself lit in the level's colour.
  well(canvas, strip.inset(-3), black, 2);
  fill(canvas, strip, kColours[i]);
  fill(canvas, {strip.x1, strip.y1, strip.x2, strip.y1}, cream);
  fill(canvas, {strip.x1, strip.y2, strip.x2, strip.y2}, night);
  // The labels are centred on the strip.
  const int textTop = (above + below) / 2 - 7;
  panel(canvas, {kKeyCapLeft, textTop, kKeyCapLeft + 15, textTop + 15}, silver, white, ash, 1);
  TextStyle key;
  key.fill = black;
  key.fillBottom = black;
  text(canvas, kKeyCapLeft + 4, textTop, std::to_string(level), key);
  TextStyle name;
  name.shadow = 1;
  text(canvas, kNameLeft, textTop, kNames[i], name);
  TextStyle goal = name;
  goal.fill = kColours[i];
  goal.fillBottom = kColours[i];
  text(canvas, kGoalLeft, textTop, kGoals[i], goal);
}

// The pointer that the game captures, set in a small tile before the heading, as the
// heading's emblem: "point and click".
void headingPointer(Canvas& canvas) {
  const Rect tile{kPointerX - 6, kPointerY - 6, kPointerX + 23, kPointerY + 24};
  panel(canvas, tile, gold, cream, orange, 2);
  fill(canvas, tile.inset(3), black);
  pointerArrow(canvas, kPointerX, kPointerY);
}

}  // namespace

void iconChoiceScreen(Canvas& canvas) {
  background(canvas);
  headingPointer(canvas);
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
  panel(canvas, {96, 196, 543, 293}, navy, slate, night, 2);
  for (int level = 1; level <= 3; ++level) {
    levelButton(canvas, level);
  }
  caption(canvas, 316, "Click a bright bar or press 1, 2 or 3");
  caption(canvas, 340, "Each round adds one pad to the sequence.", ash);
}

}  // namespace pathsong::art
