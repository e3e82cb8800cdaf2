// flow.h -- what every flow of the game uses: check points and the lengths of its delays.
#pragma once

#include "run/run.h"

namespace pathsong {

// The delays of the game, in delay units of calibrationCount passes each (waitUnits).
inline constexpr int kSetUpDelayUnits = 6;
inline constexpr int kFlashDelayUnits = 1;
inline constexpr int kDemoPauseUnits = 1;
inline constexpr int kTurnPauseUnits = 2;
inline constexpr int kTimeoutPauseUnits = 4;

// A place between two steps of a flow at which a due clock event runs.
inline void checkPoint(Run& run) {
  run.platform.checkPoint();
}

}  // namespace pathsong
