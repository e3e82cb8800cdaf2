// main.cpp -- the program's entry: the real backend and what exists of the start-up order.
#include <iostream>
#include <memory>
#include <string>

#include "game/run.h"
#include "platform/sdl/sdl_host.h"

namespace {

using pathsong::ExitStatus;
using pathsong::LineEnd;
using pathsong::Platform;

constexpr int kClockEventSeconds = 1;
constexpr std::string_view kEscapeKey = "\x1b";

// The start-up order as far as it goes: the screen, the calibration, the seed and the
// clock event; then the program waits for Escape (or the window to close).
[[noreturn]] void startUp(Platform& platform) {
  platform.screen().setGraphicsMode();
  platform.screen().clearScreen();
  platform.calibrateDelay();
  platform.random().seedRandom(platform.timeOfDay());
  long clockSeconds = 0;
  platform.armClockEvent(kClockEventSeconds, [&clockSeconds] { ++clockSeconds; });
  platform.enableClockEvent();
  for (;;) {
    platform.checkPoint();
    if (platform.pollKey() == kEscapeKey) {
      platform.endProgram(ExitStatus::success);
    }
  }
}

}  // namespace

int main() {
  std::string error;
  auto host = pathsong::SdlHost::create(error);
  if (!host) {
    std::cerr << "pathsong: " << error << '\n';
    return static_cast<int>(ExitStatus::failure);
  }
  auto run = std::make_unique<pathsong::Run>(*host);
  try {
    startUp(run->platform);
  } catch (const pathsong::ProgramExit& exit) {
    return static_cast<int>(exit.status);
  }
}
