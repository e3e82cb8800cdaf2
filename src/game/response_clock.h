// response_clock.h -- the once-a-second handler that counts the player's idle seconds.
#pragma once

namespace pathsong {

struct Run;

// Idle seconds above this raise the time-out.
inline constexpr int kTimeoutIdleSeconds = 4;

// The clock event's handler, run only at check points: while the clock is paused it
// clears timeoutFlag; otherwise it counts an idle second and raises timeoutFlag (and
// starts counting afresh) after the fifth.
void ResponseClock(Run& run);

}  // namespace pathsong
