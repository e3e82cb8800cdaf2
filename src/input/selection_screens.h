// selection_screens.h -- the icon grid, the level buttons and the pad choice.
#pragma once

#include <string_view>

namespace pathsong {

struct Run;

// Said as the game takes the player's answers; again at a later step of a repetition once
// the player has been silent for this many seconds of the response clock (padChoice).
inline constexpr std::string_view kYourTurn = "Your turn.";
inline constexpr int kSilenceBeforeReminder = 3;

// The three selection loops; each leaves its result in choice.
void iconGrid(Run& run);
void levelButtons(Run& run);
// At every step after the first it says kYourTurn once the player has been silent a while.
void padChoice(Run& run);

}  // namespace pathsong
