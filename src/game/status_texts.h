// status_texts.h -- the score line, the game-over figures, the continue prompt, the beep.
#pragma once

#include <string_view>

namespace pathsong {

struct Run;

inline constexpr int kScorePerStep = 5;
inline constexpr int kScoreRow = 27;
inline constexpr int kScoreColumn = 11;
inline constexpr int kGoalLengthColumn = 75;
inline constexpr int kFiguresRow = 26;
inline constexpr int kFiguresScoreColumn = 36;
inline constexpr int kFiguresLevelColumn = 58;
inline constexpr int kPromptRow = 30;
inline constexpr int kPromptColumn = 20;
inline constexpr std::string_view kContinuePrompt =
    "Press Any Key Or Left Mouse Button To Continue";
inline constexpr int kErrorBeepHertz = 50;
inline constexpr int kErrorBeepDuration = 10;
inline constexpr int kErrorBeepFlushPolls = 100;

// Raises score by 5 and prints score and goal length on row 27.
void scoreLine(Run& run);
// Prints score and level on row 26 of the game-over picture.
void gameOverFigures(Run& run);
// Prints the continue prompt on row 30, columns 20 to 65.
void continuePrompt(Run& run);
// Starts the low error tone and discards every waiting key while it sounds.
void errorBeep(Run& run);

}  // namespace pathsong
