// new_game.h -- the set-up of every game: intro, choices, a fresh sequence, the play field.
#pragma once

namespace pathsong {

struct Run;

inline constexpr int kStartGoalLength = 6;
inline constexpr int kStartScore = -5;  // the first score line raises it to 0
inline constexpr int kNewGameFlushPolls = 70;
inline constexpr int kCornerIconX = 555;
inline constexpr int kCornerIconY = 5;

// Fills PadSequence[0] to [goalLength] with fresh random pads: pad 6 for the lowest
// sixth of each draw, pads 1 to 5 for the others in increasing order.
void fillPadSequence(Run& run);

// Intro, icon and level choice, a fresh sequence, the play field with the corner icon
// and the score line, then the 6-unit pause before the first turn.
void newGame(Run& run);

}  // namespace pathsong
