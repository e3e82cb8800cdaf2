// screen_words.cpp -- the words of the game's pictures and the figures printed on them.
#include "game/screen_words.h"

#include <string>

#include "game/intro.h"
#include "game/status_texts.h"
#include "game/turn_ends.h"
#include "input/selection_screens.h"
#include "run/run.h"

namespace pathsong {

namespace {

// The single way out to the platform's announcer for these texts. Only the win, the wrong pad and
// the first time-out line ask for assertive; the rest stay polite.
void say(Run& run, std::string_view words, Urgency urgency = Urgency::polite) {
  run.platform.announce(words, urgency);
}

// Ends with its own full stop but no space: figure("Score", 15) gives "Score: 15.", so a caller
// joins the next sentence with a leading space.
std::string figure(std::string_view label, int value) {
  return std::string(label) + ": " + std::to_string(value) + ".";
}

}  // namespace

void sayTitle(Run& run) {
  // The first announcement of every game says once how the tones run.
  say(run, std::string(kProductBanner) + ". A game of memory, light and tone. " +
               std::string(kPadToneOrder));
}

void sayCredits(Run& run) {
  say(run,
      "Credits. Pathsong, a six-pad memory game. Made by the Pathsong team: game flow, input, "
      "pictures, sound and art. Plays in a window or a web browser. Pictures drawn by the "
      "game's own generator, in the game's own 8x16 lettering. Thank you for playing!");
  // The credits picture carries the prompt itself.
  say(run, kContinuePrompt);
}

// The limits are spelled out in this text, so a change to the pad count or kTimeoutIdleSeconds
// must be repeated here. Five seconds is right for a constant of 4, because the clock fires when
// the count exceeds it.
void sayHelp(Run& run) {
  say(run, "How to play. Watch: the pads light up in turn, each with its tone. " +
               std::string(kPadToneOrder) +
               " Repeat: click them in the same order, or press 1 to 6. Grow: every round "
               "the sequence is one pad longer. D redraws the field, R restarts, Esc quits "
               "the game. Five idle seconds while it is your turn end the game. Reach your "
               "level's goal length to win: level 1, 4 pads; level 2, 6 pads; level 3, 8 "
               "pads. Your turn begins when the pointer appears, and you hear \"Your turn.\" "
               "Good luck!");
}

void sayPlayField(Run& run) {
  say(run, "The play field: pads 1, 2 and 3 above, 4, 5 and 6 below. " +
               figure("Goal length", run.game.goalLength));
}

// Must run before the demonstration, after which turnHead raises turnCount. With turnCount 2,
// goalLength 4 and score 15 it says "Turn 3 of 4. Score: 15. Listen."
void sayTurn(Run& run) {
  const GameState& game = run.game;
  say(run, "Turn " + std::to_string(game.turnCount + 1) + " of " + std::to_string(game.goalLength) +
               ". " + figure("Score", game.score) + " Listen.");
}

void sayYourTurn(Run& run) {
  say(run, kYourTurn);
}

void sayRedraw(Run& run) {
  say(run, "The play field is drawn again.");
}

void sayRestart(Run& run) {
  say(run, "Restart.");
}

void sayWin(Run& run) {
  say(run,
      "You win! You repeated the whole sequence. " + figure("Score", run.game.score) +
          " Well played! Play again, at this level or another.",
      Urgency::assertive);
}

// Speaks the same score and level that gameOverFigures prints, and wrongPadEnd calls it before
// continuePrompt, so the result is announced ahead of the prompt.
void sayGameOver(Run& run) {
  say(run,
      "Game over. That was not the next pad. " + figure("Your score", run.game.score) + " " +
          figure("Level", run.game.level) + " Watch closely and try again!",
      Urgency::assertive);
}

void sayTimeout(Run& run) {
  say(run, kTimeoutText, Urgency::assertive);
}

// The prompt is said here because timeoutEnd calls continuePrompt before this picture is shown and
// not again afterwards.
void sayTimeoutPicture(Run& run) {
  say(run, "Time's up! Five seconds went by without a move. Be quicker next time!");
  // The time-out picture carries the prompt itself.
  say(run, kContinuePrompt);
}

}  // namespace pathsong
