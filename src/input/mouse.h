// mouse.h -- the mouse driver calls, the start-up mouse check and the mouse poll.
#pragma once

#include <cstdint>

namespace pathsong {

struct Run;

struct MouseState {
  int x = 0;         // as the last poll reported it; the pointer may lower it to 616
  int y = 0;         // likewise, lowered to at most 459
  int leftHold = 0;  // polls that found the left button down since it was last set to 0
};

// Hands ax, bx, cx and dx to the mouse driver and back, as the driver leaves them.
void mouseCall(Run& run, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);
// Returns only when a mouse is present; otherwise shows the error screen and ends.
void mouseCheck(Run& run);
void hideDriverCursor(Run& run);
// Updates x, y and leftHold from one driver poll.
void pollMouse(Run& run);

}  // namespace pathsong
