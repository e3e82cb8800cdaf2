// program_end.cpp -- endProgram and the fatal error report.
#include <iostream>
#include <string>

#include "platform/platform.h"

namespace pathsong {

namespace {

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

}  // namespace

void Platform::endProgram(ExitStatus status) {
  silenceTone();
  leave(status);
}

void Platform::leave(ExitStatus status) {
  // The system's own screen comes back: the graphics session ends.
  if (graphicsBegun_) {
    host_.endGraphics();
    graphicsBegun_ = false;
  }
  screen_.leaveGraphicsMode();
  throw ProgramExit{status};
}

void Platform::fatalError(std::string_view message, std::string_view place) {
  std::string report(message);
  report += " in ";
  report += place;
  std::cerr << report << '\n';
  if (fatalReported_) {
    // A fault inside the report itself ends at once rather than looping.
    leave(ExitStatus::failure);
  }
  fatalReported_ = true;
  silenceTone();
  // A fault before the mode set still gets a screen to show its report on.
  screen_.setGraphicsMode();
  if (screen_.cursorColumn() != 1) {
    screen_.printString("", LineEnd::yes);
  }
  screen_.printString(report, LineEnd::yes);
  screen_.printString(kHitAnyKey, LineEnd::no);
  sleepUntil(clock_.now() + kFatalPause);
  flushKeyBuffer();
  waitForNewKeyAfterFatal();
  screen_.printString("", LineEnd::yes);
  presentIfChanged(Presentation::now);
  leave(ExitStatus::failure);
}

void Platform::waitForNewKeyAfterFatal() {
  // Closing the window also ends this wait; the status stays a failure either way.
  for (;;) {
    paceToNextPoll();
    if (host_.quitRequested()) {
      return;
    }
    applyInput(clock_.pollTime());
    if (!keys_.empty()) {
      flushKeyBuffer();
      return;
    }
  }
}

}  // namespace pathsong
