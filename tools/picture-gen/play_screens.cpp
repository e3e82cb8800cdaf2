// play_screens.cpp -- the play field and the three pictures that end a game.
#include <array>
#include <cmath>

#include "game/status_texts.h"
#include "screens.h"

namespace pathsong::art {
namespace {

// The six pads: the rectangles that the game saves and restores around a flash.
constexpr std::array<Rect, 6> kPads{{{130, 140, 210, 210},
                                     {280, 140, 350, 210},
                                     {450, 140, 530, 210},
                                     {130, 270, 210, 340},
                                     {280, 270, 350, 340},
                                     {450, 270, 530, 340}}};
// A flash draws the chosen icon at the pad's corner. The two large icons are at least 66 x 65
// pixels, so a face of that size from the corner disappears under either of them; the
// music note covers the top-left 40 x 50, so the digit stands there.
constexpr int kFaceWidth = 66;
constexpr int kFaceHeight = 65;
constexpr int kDigitAreaWidth = 40;
constexpr int kDigitAreaHeight = 50;
// Where the game draws the chosen icon in the corner of the play field.
constexpr Rect kCornerIcon{555, 5, 621, 70};

// The prompt's rows at the foot of the pictures that end a game.
constexpr int kPromptFirstRow = 29;
constexpr int kPromptLastRow = 30;

// Three arcs rising from the face's bottom-right corner towards the digit: the pad sings.
// They lie outside the music note's corner, so they keep the face alive around that icon.
void soundWaves(Canvas& canvas, Rect face) {
  constexpr std::array<double, 3> kRadii{7.5, 13.5, 19.5};
  constexpr double kThickness = 1.6;
  constexpr int kInset = 6;
  const double cx = face.x2 - kInset;
  const double cy = face.y2 - kInset;
  for (int y = face.y1; y <= face.y2; ++y) {
    for (int x = face.x1; x <= face.x2; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double r = std::sqrt(dx * dx + dy * dy);
      const bool upLeft = dx < -1 && dy < -1;
      for (const double radius : kRadii) {
        if (upLeft && std::abs(r - radius) < kThickness) {
          canvas.set(x, y, cream);
        }
      }
    }
  }
}

// A pad of the play field: a face of the pad's colour in the corner of its rectangle, where
// every icon covers it, with the digit in the part that even the smallest icon covers, set
// in a bezel that fills the rest of the rectangle and reaches as far beyond its other two
// sides, so that the face sits in the middle of it.
void fieldPad(Canvas& canvas, Rect r, int number) {
  const Rect face{r.x1, r.y1, r.x1 + kFaceWidth - 1, r.y1 + kFaceHeight - 1};
  const int rimX = r.x2 - face.x2;
  const int rimY = r.y2 - face.y2;
  const Rect bezel{r.x1 - rimX, r.y1 - rimY, r.x2, r.y2};
  well(canvas, bezel.inset(-3), black, 2);
  panel(canvas, bezel, slate, cream, night, 1);
  fill(canvas, bezel.inset(1), steel);
  fill(canvas, face.inset(-1), black);
  const std::uint8_t colour = kPadColours[static_cast<std::size_t>(number - 1)];
  fill(canvas, face, colour);
  bevel(canvas, face, white, night, 1);
  bevel(canvas, face.inset(1), cream, colour, 1);
  padDigit(canvas, face.x1 + kDigitAreaWidth / 2, face.y1 + kDigitAreaHeight / 2, number);
  soundWaves(canvas, face);
}

void star(Canvas& canvas, int cx, int cy, int radius, std::uint8_t colour) {
  shape(canvas, {cx - radius, cy - radius, cx + radius, cy + radius}, colour,
        [](double u, double v) {
          // A four-pointed sparkle: the points lie on the axes.
          const double r = std::sqrt(u * u + v * v);
          const double angle = std::atan2(v, u);
          return r <= 0.15 + 0.85 * std::pow(std::abs(std::cos(2 * angle)), 6);
        });
}

void sparkles(Canvas& canvas) {
  constexpr std::array<std::array<int, 3>, 8> kSparkles{{{70, 80, 12},
                                                         {565, 70, 10},
                                                         {110, 250, 8},
                                                         {530, 230, 12},
                                                         {40, 360, 9},
                                                         {600, 330, 8},
                                                         {200, 380, 7},
                                                         {450, 390, 9}}};
  for (const auto& [x, y, radius] : kSparkles) {
    star(canvas, x, y, radius, gold);
    star(canvas, x, y, radius / 2, white);
  }
}

}  // namespace

void playFieldScreen(Canvas& canvas) {
  background(canvas);
  TextStyle name;
  name.scale = 3;
  name.fill = gold;
  name.fillBottom = orange;
  name.outline = 2;
  name.outlineColour = night;
  name.shadow = 3;
  text(canvas, 24, 24, "PATHSONG", name);
  well(canvas, kCornerIcon.inset(-4), night, 2);
  fill(canvas, kCornerIcon.inset(-2), black);
  fill(canvas, kCornerIcon, navy);
  TextStyle label;
  label.shadow = 1;
  text(canvas, 470, 30, "Your icon", label);

  panel(canvas, {100, 112, 560, 368}, steel, slate, night, 3);
  for (std::size_t i = 0; i < kPads.size(); ++i) {
    fieldPad(canvas, kPads[i], static_cast<int>(i) + 1);
  }
  caption(canvas, 84, "Watch the pads, then repeat them", cream);
  caption(canvas, 380, "Click a pad or press its number", silver);

  textStrip(canvas, 27, 30);
  gridText(canvas, 27, 5, "Score:");
  gridText(canvas, 27, 63, "Goal length:");
  caption(canvas, 448, "1-6 pads    D redraw    R restart    Esc quit", silver);
}

void winScreen(Canvas& canvas) {
  background(canvas);
  sparkles(canvas);
  title(canvas, 110, "You win!", 5, gold, orange);
  caption(canvas, 220, "You repeated the whole sequence.", white);
  caption(canvas, 244, "Well played!", gold);
  caption(canvas, 300, "Play again, at this level or another.", silver);
  textStrip(canvas, kPromptFirstRow, kPromptLastRow);
}

// A small row of the six pads, all dimmed: the game has ended, and the picture is the same
// whichever pad was wrong, so it points at none of them.
void dimmedPads(Canvas& canvas) {
  constexpr int kSide = 44;
  constexpr int kGap = 16;
  constexpr int kTop = 290;
  const int count = static_cast<int>(kPadColours.size());
  const int left = (kWidth - (count * kSide + (count - 1) * kGap)) / 2;
  for (int i = 0; i < count; ++i) {
    const int x = left + i * (kSide + kGap);
    const Rect face{x, kTop, x + kSide - 1, kTop + kSide - 1};
    well(canvas, face.inset(-4), black, 2);
    fill(canvas, face.inset(-2), black);
    pad(canvas, face, i + 1);
    // Every other pixel in the darkest navy: the pad's light is out.
    for (int y = face.y1; y <= face.y2; ++y) {
      for (int px = face.x1 + (y & 1); px <= face.x2; px += 2) {
        canvas.set(px, y, night);
      }
    }
  }
}

void gameOverScreen(Canvas& canvas) {
  background(canvas);
  title(canvas, 110, "Game over", 5, red, orange);
  caption(canvas, 220, "That was not the next pad.", white);
  caption(canvas, 244, "Watch closely and try again!", silver);
  dimmedPads(canvas);
  textStrip(canvas, 26, 26);
  gridText(canvas, 26, 25, "Your score:");
  gridText(canvas, 26, 52, "Level:");
  textStrip(canvas, kPromptFirstRow, kPromptLastRow);
}

void timeoutScreen(Canvas& canvas) {
  background(canvas);
  title(canvas, 110, "Time's up!", 5, sky, white);
  caption(canvas, 220, "Five seconds went by without a move.", white);
  caption(canvas, 244, "Be quicker next time!", silver);
  textStrip(canvas, kPromptFirstRow, kPromptLastRow);
  // The game prints no prompt on this picture, so it carries the game's own, where the
  // game prints it on the others.
  gridText(canvas, kPromptRow, kPromptColumn, kContinuePrompt);
}

}  // namespace pathsong::art
