// mouse_driver.cpp -- the mouse driver stand-in: presence, hidden cursor, buttons and position.
#include "platform/mouse_driver.h"

#include "platform/platform.h"

namespace pathsong {

namespace {

// Answers the mouse driver function selected by ax, leaving results in the same registers.
// mouseInterrupt picks the function; a reset asks the host for a pointer, and a query reads it
// through the platform. Without a pointer, a reset sets ax to 0 and bx keeps the caller's value.
void reset(Platform& platform, InterruptRegisters& registers) {
  if (platform.host().pointerPresent()) {
    registers.ax() = kMousePresent;
    registers.bx() = kMouseButtonCount;
  } else {
    registers.ax() = 0;
  }
}

void query(Platform& platform, InterruptRegisters& registers) {
  // Reading clears the remembered presses, so a second read here could miss a click already
  // released.
  const MouseReport report = platform.readMouse();
  std::int16_t buttons = 0;
  if (report.left) {
    buttons |= kLeftButtonBit;
  }
  if (report.right) {
    buttons |= kRightButtonBit;
  }
  registers.bx() = buttons;
  registers.cx() = static_cast<std::int16_t>(report.x);
  registers.dx() = static_cast<std::int16_t>(report.y);
}

}  // namespace

void mouseInterrupt(Platform& platform, InterruptRegisters& registers) {
  switch (registers.ax()) {
    case kMouseReset:
      reset(platform, registers);
      break;
    case kMouseHideCursor:
      platform.host().hideSystemCursor();
      break;
    case kMouseQuery:
      query(platform, registers);
      break;
    // An unknown function leaves the registers as they were.
    default:
      break;
  }
}

}  // namespace pathsong
