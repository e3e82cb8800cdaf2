// screen_words.h -- the game's screens said in words, for a player who cannot see them.
//
// Each says what a sighted player learns from the screen at the moment it shows: a
// picture's own words, the figures the game prints, whose turn it is. The demonstration is
// never read pad by pad: telling the pads apart by their tones is the game.
#pragma once

#include <string_view>

namespace pathsong {

struct Run;

// How the pads' tones run: the help and the first announcement of every game say it.
inline constexpr std::string_view kPadToneOrder =
    "Pad 1 has the lowest tone and pad 6 the highest.";

// The words of the intro's pictures. The credits picture carries the continue prompt
// itself; on the title and the help it is printed (continuePrompt), and said with it.
void sayTitle(Run& run);
void sayCredits(Run& run);
void sayHelp(Run& run);
// The play field as a game opens, with the goal length of row 27.
void sayPlayField(Run& run);
// A turn begins: its number, the score, and that the demonstration follows.
void sayTurn(Run& run);
// The game takes answers: the pointer has appeared.
void sayYourTurn(Run& run);
// The bare play field after the key d; the same step is asked again.
void sayRedraw(Run& run);
// The key r: the screen goes blank and the intro begins again.
void sayRestart(Run& run);
// The ends of a game, said at once.
void sayWin(Run& run);
void sayGameOver(Run& run);
void sayTimeout(Run& run);
void sayTimeoutPicture(Run& run);

}  // namespace pathsong
