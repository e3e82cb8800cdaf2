// mouse.h -- the mouse driver calls, the start-up mouse check and the mouse poll.
#pragma once

#include <cstdint>

namespace pathsong {

struct Run;

// Hands ax, bx, cx and dx to the mouse driver and back, as the driver leaves them.
void mouseCall(Run& run, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);
// Returns only when a mouse is present; otherwise shows the error screen and ends.
void mouseCheck(Run& run);
void hideDriverCursor(Run& run);
// Updates x, y and leftHold from one driver poll.
void pollMouse(Run& run);

}  // namespace pathsong
