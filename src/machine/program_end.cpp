// program_end.cpp -- endProgram and the fatal error report.
#include <array>
#include <cstdio>
#include <new>
#include <string>

#include "machine/platform.h"

namespace pathsong {

namespace {

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::size_t kShortLine = 128;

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
  fatalError(message, place, {});
}

void Platform::fatalError(std::string_view message, std::string_view place,
                          std::string_view terminalDetail) {
  tellFatal(message, place, terminalDetail);
  if (fatalReported_) {
    // A fault inside the report itself ends at once rather than looping.
    leave(ExitStatus::failure);
  }
  fatalReported_ = true;
  try {
    showFatal(std::string(message) + " in " + std::string(place));
  } catch (const std::bad_alloc&) {
    // The terminal has the report; without the memory for the screen's it ends here.
  }
  leave(ExitStatus::failure);
}

void Platform::tellFatal(std::string_view message, std::string_view place,
                         std::string_view terminalDetail) {
  try {
    std::string line(message);
    line += " in ";
    line += place;
    if (!terminalDetail.empty()) {
      line += ": ";
      line += terminalDetail;
    }
    host_.tellTerminal(line);
  } catch (const std::bad_alloc&) {
    // Out of memory is reported too: the message and the place fit a line on the stack.
    std::array<char, kShortLine> line{};
    std::snprintf(line.data(), line.size(), "%.*s in %.*s", static_cast<int>(message.size()),
                  message.data(), static_cast<int>(place.size()), place.data());
    host_.tellTerminal(line.data());
  }
}

void Platform::showFatal(const std::string& report) {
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
