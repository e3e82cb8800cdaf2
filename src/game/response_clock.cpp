// response_clock.cpp -- the response clock: idle seconds and the time-out flag.
#include "game/response_clock.h"

#include "run/run.h"

namespace pathsong {

void ResponseClock(Run& run) {
  GameState& game = run.game;
  if (game.clockPaused == 1) {
    // A paused tick keeps idleSeconds: only the explicit resets set it to 0.
    game.timeoutFlag = 0;
    return;
  }
  ++game.idleSeconds;
  if (game.idleSeconds > kTimeoutIdleSeconds) {
    game.idleSeconds = 0;
    game.timeoutFlag = 1;
  }
}

}  // namespace pathsong
