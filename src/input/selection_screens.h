// selection_screens.h -- the icon grid, the level buttons and the pad choice.
#pragma once

namespace pathsong {

struct Run;

// The game's error beep, handed down to the icon screen that sounds it.
using ErrorBeep = void (*)(Run&);

// Shows "choosed.pic", runs the grid until an offered icon is chosen, fills FlashIcon.
void iconScreen(Run& run, ErrorBeep errorBeep);
// Shows "level.pic", runs the buttons, sets level and goalLength.
void levelScreen(Run& run);

// The three selection loops; each leaves its result in choice.
void iconGrid(Run& run);
void levelButtons(Run& run);
void padChoice(Run& run);

}  // namespace pathsong
