// turn.h -- the turns of one game: demonstration, repetition and how a game ends.
#pragma once

namespace pathsong {

struct Run;

inline constexpr int kStepFlushPolls = 50;

// Plays turns from the win test on until the game ends by a win, a wrong pad, the
// restart key or a time-out, then returns to the new-game loop. Escape at a pad choice
// ends the program.
void turnHead(Run& run);

// Flashes PadSequence[0] to [turnCount], each followed by a one-unit pause.
void demonstration(Run& run);

// The player repeats PadSequence[0] to [turnCount - 1]; leaves outcome set to wrongPad
// or restart when the repetition was cut short by them.
void repetition(Run& run);

}  // namespace pathsong
