// start_up.cpp -- the start-up order, then the new-game loop.
#include "game/start_up.h"

#include "game/flow.h"
#include "game/new_game.h"
#include "game/response_clock.h"
#include "game/turn.h"
#include "input/mouse.h"
#include "pictures/data_file_check.h"

namespace pathsong {

void startUp(Run& run) {
  Platform& platform = run.platform;
  platform.screen().setGraphicsMode();
  checkPoint(run);
  platform.screen().clearScreen();
  checkPoint(run);
  mouseCheck(run);
  checkPoint(run);
  DataFileCheck(run);
  checkPoint(run);
  platform.calibrateDelay();
  checkPoint(run);
  platform.random().seedRandom(platform.timeOfDay());
  checkPoint(run);
  platform.armClockEvent(kClockIntervalSeconds, [&run] { ResponseClock(run); });
  checkPoint(run);
  // Paused before the clock is enabled, so its first ticks count nothing.
  run.game.clockPaused = 1;
  checkPoint(run);
  platform.enableClockEvent();
  checkPoint(run);
}

void runPathsong(Run& run) {
  startUp(run);
  // Every end of a game (win, wrong pad, restart, time-out) comes back here.
  while (true) {
    newGame(run);
    checkPoint(run);
    turnHead(run);
    checkPoint(run);
  }
}

}  // namespace pathsong
