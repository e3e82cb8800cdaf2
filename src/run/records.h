// records.h -- the records of a run: GameState, PadSequence, TurnOutcome, MouseState,
// PointerSprite and the sizes of the run's image blocks.
//
// Plain data: the game, input and pictures layers read and write these fields directly.
#pragma once

#include <array>
#include <string>

#include "machine/screen.h"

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

// The mouse as the game last saw it.
struct MouseState {
  int x = 0;         // as the last poll reported it; the pointer may lower it to 616
  int y = 0;         // likewise, lowered to at most 459
  int leftHold = 0;  // polls that found the left button down since it was last set to 0
};

// The sizes of the run's image blocks, in 16-bit words.
inline constexpr int kFlashIconWords = 1501;
inline constexpr int kPadBackgroundWords = 2001;
inline constexpr int kPointerBlockWords = 151;

// The software mouse pointer, cut out of the icon choice picture.
struct PointerSprite {
  ImageBlock<kPointerBlockWords> image;       // 18 x 19 arrow from (161, 37)-(178, 55)
  ImageBlock<kPointerBlockWords> background;  // the 21 x 21 area under the pointer
  int prevX = 0;
  int prevY = 0;
  int pointerDrawn = 0;  // 0: the next redraw draws even if the mouse has not moved
};

}  // namespace pathsong
