// flow.h -- small helpers every flow of the game uses: check points and delay units.
#pragma once

#include "run/run.h"

namespace pathsong {

// The delays of the game, in delay units of calibrationCount passes each.
inline constexpr int kSetUpDelayUnits = 6;
inline constexpr int kFlashDelayUnits = 1;
inline constexpr int kDemoPauseUnits = 1;
inline constexpr int kTurnPauseUnits = 2;
inline constexpr int kTimeoutPauseUnits = 4;

// A place between two steps of a flow at which a due clock event runs.
inline void checkPoint(Run& run) {
  run.platform.checkPoint();
}

// An n-unit counted delay: n x calibrationCount passes, each a check point.
inline void waitUnits(Run& run, int units) {
  run.platform.countedDelay(units * run.platform.calibrationCount());
}

// The pause after each correctly repeated step: half a unit, the odd pass dropped.
inline void stepDelay(Run& run) {
  run.platform.countedDelay(run.platform.calibrationCount() / 2);
}

}  // namespace pathsong
