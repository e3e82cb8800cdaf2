// mouse_driver.cpp -- the mouse driver stand-in: presence, hidden cursor, buttons and position.
#include "machine/mouse_driver.h"

namespace pathsong {

namespace {

void reset(Host& host, InterruptRegisters& registers) {
  if (host.pointerPresent()) {
    registers.ax() = kMousePresent;
    registers.bx() = kMouseButtonCount;
  } else {
    // Without a pointer only ax is written; bx keeps whatever the caller left there.
    registers.ax() = 0;
  }
}

void query(const ReadPointer& readPointer, InterruptRegisters& registers) {
  // Read once and keep the report: Platform::readMouse clears its remembered presses on each call,
  // so a second read could lose a short click.
  const MouseReport report = readPointer();
  std::int16_t buttons = 0;
  if (report.left) {
    buttons |= kLeftButtonBit;
  }
  // The bits combine, so both buttons down give 1 | 2 = 3.
  if (report.right) {
    buttons |= kRightButtonBit;
  }
  registers.bx() = buttons;
  registers.cx() = static_cast<std::int16_t>(report.x);
  registers.dx() = static_cast<std::int16_t>(report.y);
}

}  // namespace

void mouseInterrupt(Host& host, const ReadPointer& readPointer, InterruptRegisters& registers) {
  // ax carries the function in and the reset's answer out, so a caller sets it again after a
  // reset.
  switch (registers.ax()) {
    case kMouseReset:
      reset(host, registers);
      break;
    case kMouseHideCursor:
      host.hideSystemCursor();
      break;
    case kMouseQuery:
      query(readPointer, registers);
      break;
    default:
      break;
  }
}

}  // namespace pathsong
