// mouse.cpp -- the mouse driver calls, the start-up mouse check and the mouse poll.
#include "input/mouse.h"

#include "machine/mouse_driver.h"
#include "run/run.h"

namespace pathsong {

namespace {

// Where the error screen puts its first line.
constexpr int kErrorRow = 8;
constexpr int kErrorColumn = 25;

constexpr const char* kErrorTitle = "*** ERROR ***";
constexpr const char* kErrorMessage =
    "Mouse not installed ! Install Your MouseDriver And RERUN Pathsong !";
constexpr const char* kErrorPrompt = "Press Enter ";

// The error screen for a missing mouse: four lines from row 8, the prompt on row 12, a line
// read and thrown away, then the end of the program as a failed start-up check.
[[noreturn]] void mouseErrorScreen(Run& run) {
  run.platform.startUpCheckFailed();
  Screen& screen = run.platform.screen();
  screen.setGraphicsMode();
  screen.clearScreen();
  screen.moveCursor(kErrorRow, kErrorColumn);
  screen.printString(kErrorTitle, LineEnd::yes);
  screen.printString("", LineEnd::yes);
  screen.printString(kErrorMessage, LineEnd::yes);
  screen.printString("", LineEnd::yes);
  run.platform.readLine(kErrorPrompt);
  run.platform.endProgram(ExitStatus::failure);
}

// What the driver hands back from one function called with no further values.
struct DriverAnswer {
  std::int16_t ax = 0;
  std::int16_t bx = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
};

DriverAnswer callFunction(Run& run, std::int16_t function) {
  DriverAnswer answer{function};
  mouseCall(run, answer.ax, answer.bx, answer.cx, answer.dx);
  return answer;
}

}  // namespace

void mouseCall(Run& run, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  InterruptRegisters registers;
  registers.ax() = ax;
  registers.bx() = bx;
  registers.cx() = cx;
  registers.dx() = dx;
  run.platform.mouseInterrupt(registers);
  ax = registers.ax();
  bx = registers.bx();
  cx = registers.cx();
  dx = registers.dx();
}

void mouseCheck(Run& run) {
  if (callFunction(run, kMouseReset).ax == kMousePresent) {
    return;
  }
  mouseErrorScreen(run);
}

void hideDriverCursor(Run& run) {
  callFunction(run, kMouseHideCursor);
}

void pollMouse(Run& run) {
  hideDriverCursor(run);
  const DriverAnswer answer = callFunction(run, kMouseQuery);
  run.mouse.x = answer.cx;
  run.mouse.y = answer.dx;
  // Both buttons down count once, like the left alone; the right button counts nowhere.
  if ((answer.bx & kLeftButtonBit) != 0) {
    ++run.mouse.leftHold;
  }
}

}  // namespace pathsong
