// choice_screens.h -- the icon choice and level choice screens: a picture, a loop, a record set.
#pragma once

namespace pathsong {

struct Run;

// The game's error beep, handed to the icon screen that sounds it.
using ErrorBeep = void (*)(Run&);

// Shows "choosed.pic", runs the grid until an offered icon is chosen, fills FlashIcon.
void iconScreen(Run& run, ErrorBeep errorBeep);
// Shows "level.pic", runs the buttons, sets level and goalLength.
void levelScreen(Run& run);

}  // namespace pathsong
