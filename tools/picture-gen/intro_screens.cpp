// intro_screens.cpp -- the title, the credits and the how-to-play pictures.
#include <array>
#include <string_view>

#include "game/status_texts.h"
#include "screens.h"

namespace pathsong::art {
namespace {

// A keyboard key drawn as a small raised cap with its label in black.
void keyCap(Canvas& canvas, int x, int y, std::string_view label) {
  // Four pixels of margin on each side of the label, matching the x + 4 below. "Esc" in 8-pixel
  // letters takes 24 + 8 = 32 pixels.
  const int width = textWidth(label, 1) + 8;
  // The cap is 18 rows tall, one more than the 16-row letters above and below. A cap therefore
  // goes one pixel higher than the text beside it, as with 204 and 205 in howToPlayScreen.
  panel(canvas, {x, y, x + width - 1, y + 17}, silver, white, ash, 1);
  TextStyle ink;
  ink.fill = black;
  ink.fillBottom = black;
  text(canvas, x + 4, y + 1, label, ink);
}

// The left-aligned counterpart of caption: x is the left edge of the first letter.
void line(Canvas& canvas, int x, int y, std::string_view words, std::uint8_t colour = white) {
  TextStyle style;
  style.fill = colour;
  style.fillBottom = colour;
  style.shadow = 1;
  text(canvas, x, y, words, style);
}

// The prompt of a picture on which the game prints none: the game's own words, where and as
// the game prints them on the others.
void ownHint(Canvas& canvas) {
  // The strip has to come first, because it fills its rows with black and would wipe out the
  // prompt.
  textStrip(canvas, 29, 30);
  gridText(canvas, kPromptRow, kPromptColumn, kContinuePrompt);
}

// Six small pads in the play field's arrangement, as the title's emblem.
void miniField(Canvas& canvas, Rect r) {
  panel(canvas, r, steel, slate, night, 2);
  // Three pads need four gaps of 14 across, and two rows need three gaps down. For the title's 280
  // by 226 field that gives pads of 74 by 92; the 2 pixels lost in the division by 3 widen the
  // right margin to 16.
  const int padWidth = (r.width() - 4 * 14) / 3;
  const int padHeight = (r.height() - 3 * 14) / 2;
  for (int i = 0; i < 6; ++i) {
    const int x = r.x1 + 14 + (i % 3) * (padWidth + 14);
    const int y = r.y1 + 14 + (i / 3) * (padHeight + 14);
    const Rect face{x, y, x + padWidth - 1, y + padHeight - 1};
    well(canvas, face.inset(-3), black, 2);
    pad(canvas, face, i + 1);
  }
}

}  // namespace

// The background goes first because it paints the whole canvas. The strip at the foot stays empty
// here, unlike the one ownHint fills on the credits.
void titleScreen(Canvas& canvas) {
  background(canvas);
  title(canvas, 44, "PATHSONG", 5, gold, orange);
  caption(canvas, 142, "a game of memory, light and tone", cream);
  miniField(canvas, {180, 180, 459, 405});
  textStrip(canvas, 29, 30);
}

void creditsScreen(Canvas& canvas) {
  background(canvas);
  title(canvas, 28, "Credits", 4, white, cream);
  panel(canvas, {72, 112, 567, 420}, steel, slate, night, 2);
  title(canvas, 132, "PATHSONG", 2, gold, orange);
  caption(canvas, 176, "A six-pad memory game", cream);
  caption(canvas, 216, "Made by the Pathsong team", white);
  caption(canvas, 236, "game flow, input, pictures, sound and art");
  caption(canvas, 276, "Plays in a window or a web browser", white);
  caption(canvas, 296, "Pictures drawn by the game's own generator");
  caption(canvas, 316, "in the game's own 8x16 lettering");
  caption(canvas, 372, "Thank you for playing!", gold);
  ownHint(canvas);
}

void howToPlayScreen(Canvas& canvas) {
  background(canvas);
  title(canvas, 22, "How to play", 4, white, cream);
  panel(canvas, {24, 100, 615, 428}, steel, slate, night, 2);
  constexpr int kLeft = 44;
  line(canvas, kLeft, 116, "Watch:", gold);
  line(canvas, kLeft + 64, 116, "the pads light up in turn, each with its tone.");
  line(canvas, kLeft, 140, "Repeat:", gold);
  line(canvas, kLeft + 64, 140, "click them in the same order, or press");
  // The words before it are 38 letters long, so column 39 leaves one space, and the 4 evens out
  // the gaps: the cap covers 424 to 439, "to" starts at 448 and the next cap at 472. Rewording the
  // sentence means changing 39, 42 and 45.
  keyCap(canvas, kLeft + 64 + 39 * 8 + 4, 139, "1");
  line(canvas, kLeft + 64 + 42 * 8 + 4, 140, "to");
  keyCap(canvas, kLeft + 64 + 45 * 8 + 4, 139, "6");
  line(canvas, kLeft, 164, "Grow:", gold);
  line(canvas, kLeft + 64, 164, "every round the sequence is one pad longer.");

  keyCap(canvas, kLeft, 204, "D");
  line(canvas, kLeft + 24, 205, "redraws the field");
  keyCap(canvas, kLeft + 200, 204, "R");
  line(canvas, kLeft + 224, 205, "restarts");
  keyCap(canvas, kLeft + 340, 204, "Esc");
  line(canvas, kLeft + 380, 205, "quits the game");
  line(canvas, kLeft, 236, "Five idle seconds while it is your turn end the game.", silver);

  caption(canvas, 276, "Reach your level's goal length to win:", cream);
  // The names and colours are paired by index. The goals and colours also appear in levelButton,
  // so a change to a level must be made in both places.
  constexpr std::array<std::string_view, 3> kLevels{"Level 1: 4 pads", "Level 2: 6 pads",
                                                    "Level 3: 8 pads"};
  constexpr std::array<std::uint8_t, 3> kLevelColours{green, gold, red};
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    // Boxes 168 wide at a step of 184 leave gaps of 16. They run from 52 to 587, which is 28
    // pixels from either side of the large panel.
    const int x = 52 + static_cast<int>(i) * 184;
    panel(canvas, {x, 304, x + 167, 335}, night, slate, black, 2);
    // A swatch of the level's colour, as tall as the letters next to it.
    fill(canvas, {x + 8, 312, x + 15, 327}, kLevelColours[i]);
    line(canvas, x + 24, 312, kLevels[i]);
  }
  caption(canvas, 368, "Your turn begins when the pointer appears.", silver);
  caption(canvas, 392, "Good luck!", gold);
  textStrip(canvas, 29, 30);
}

}  // namespace pathsong::art
