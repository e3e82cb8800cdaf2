// selection_screens.h -- the icon grid, the level buttons and the pad choice.
#pragma once

namespace pathsong {

struct Run;

// The three selection loops; each leaves its result in choice.
void iconGrid(Run& run);
void levelButtons(Run& run);
void padChoice(Run& run);

}  // namespace pathsong
