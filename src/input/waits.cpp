// waits.cpp -- the key-or-click wait and the key flush.
#include "input/waits.h"

#include <string>

#include "input/mouse.h"
#include "machine/key_strings.h"
#include "run/run.h"

namespace pathsong {

namespace {

// Keys typed before a wait begins do not end it.
constexpr int kWaitFlushPolls = 50;
// A wait ends once the left button was seen down at more than 200 polls.
constexpr int kWaitHold = 200;

}  // namespace

void waitKeyOrClick(Run& run) {
  flushKeys(run, kWaitFlushPolls);
  run.mouse.leftHold = 0;
  for (;;) {
    run.platform.checkPoint();
    run.game.choice = run.platform.pollKey();
    pollMouse(run);
    if (run.mouse.leftHold > kWaitHold) {
      run.mouse.leftHold = 0;
      break;
    }
    if (!run.game.choice.empty()) {
      break;
    }
  }
  // Escape ends the program even in the pass at which the button count ended the wait.
  if (isEscape(run.game.choice)) {
    run.platform.quit();
  }
}

void flushKeys(Run& run, int polls) {
  for (int i = 0; i < polls; ++i) {
    run.platform.checkPoint();
    run.platform.pollKey(polls - i);
  }
}

}  // namespace pathsong
