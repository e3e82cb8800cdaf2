// screens.h -- one drawing function for each of the game's nine pictures.
#pragma once

#include <array>
#include <string_view>

#include "canvas.h"

namespace pathsong::art {

void titleScreen(Canvas& canvas);
void creditsScreen(Canvas& canvas);
void howToPlayScreen(Canvas& canvas);
void iconChoiceScreen(Canvas& canvas);
void levelChoiceScreen(Canvas& canvas);
void playFieldScreen(Canvas& canvas);
void winScreen(Canvas& canvas);
void gameOverScreen(Canvas& canvas);
void timeoutScreen(Canvas& canvas);

// What every screen shares: the background, the title lettering, the pads.
void background(Canvas& canvas);
// A title in the large lettering: outlined, with a drop shadow, centred on the screen.
void title(Canvas& canvas, int y, std::string_view words, int scale, std::uint8_t fill,
           std::uint8_t fillBottom);
// Plain text centred on the screen, in the given colour, with a soft shadow.
void caption(Canvas& canvas, int y, std::string_view words, std::uint8_t colour = silver);
// A pad's number in large outlined digits, centred on (cx, cy).
void padDigit(Canvas& canvas, int cx, int cy, int number);
// A pad of the play field: its colour, a bevel and its number, filling `r` exactly.
void pad(Canvas& canvas, Rect r, int number);
// The black strip behind whole text rows where the game prints, framed so it looks meant.
void textStrip(Canvas& canvas, int firstRow, int lastRow);

inline constexpr std::array<std::uint8_t, 6> kPadColours{red, gold, green, sky, violet, orange};

}  // namespace pathsong::art
