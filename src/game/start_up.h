// start_up.h -- the start-up order and the endless new-game loop.
#pragma once

namespace pathsong {

struct Run;

inline constexpr int kClockIntervalSeconds = 1;

// The start-up steps, once: graphics mode, mouse check, picture file check, delay
// calibration, random seed, then the response clock armed, paused and enabled.
void startUp(Run& run);

// Start-up, then one game after another for ever; the program leaves only through
// endProgram (Escape, a closed window, a signal or a failed start-up check).
[[noreturn]] void runPathsong(Run& run);

}  // namespace pathsong
