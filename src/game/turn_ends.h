// turn_ends.h -- what follows a repetition: the four ways a turn can end, and the win.
#pragma once

#include <string_view>

namespace pathsong {

struct Run;

inline constexpr std::string_view kTimeoutText = "Timeout!";
inline constexpr int kTimeoutRow = 30;
inline constexpr int kTimeoutColumn = 35;

// Where the flow goes after a turn's outcome.
enum class AfterTurn { nextTurn, newGame };

// True when turnCount has reached goalLength.
bool gameWon(const Run& run);
// The win picture over the play field, the prompt and a key-or-click wait.
void winEnd(Run& run);

// Carries out the first outcome that applies (wrong pad, restart, time-out, or the
// normal end with the pause between turns) and says where the flow goes next.
AfterTurn finishTurn(Run& run);

}  // namespace pathsong
