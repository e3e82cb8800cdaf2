// game_state.h -- the game-wide records: GameState, PadSequence and TurnOutcome.
//
// Plain data: the game, input and pictures layers read and write these fields directly.
#pragma once

#include <array>
#include <string>

namespace pathsong {

// How a repetition ended.
enum class TurnOutcome { none = 0, wrongPad = 1, restart = 2 };

struct GameState {
  int clockPaused = 0;  // 1: the response clock counts nothing and clears timeoutFlag
  int goalLength = 0;   // 4, 6 or 8: turns to win
  int level = 0;        // 1, 2 or 3
  int turnCount = 0;    // turns already played in this game
  int score = 0;        // -5, then 0, 5, 10, ...
  int stepIdx = 0;      // index into PadSequence of the step shown or repeated
  int idleSeconds = 0;  // whole idle seconds since the last reset
  int timeoutFlag = 0;  // 1: five idle seconds passed during a repetition
  std::string choice;   // what the player chose last: a key string or a clicked label
  int chosenPad = 0;    // numeric value of choice, 0 when it is not a digit
  TurnOutcome outcome = TurnOutcome::none;
  std::string pictureName;  // the picture file to show next
};

inline constexpr int kPadSequenceLength = 201;

// Pad numbers 1 to 6; an entry never filled holds 0.
using PadSequence = std::array<int, kPadSequenceLength>;

}  // namespace pathsong
