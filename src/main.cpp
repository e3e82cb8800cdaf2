// main.cpp -- the program's entry: builds the real host, runs the start-up order and the
// games, and leaves with the status the program was ended with.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "game/start_up.h"
#include "hosts/sdl/sdl_host.h"
#include "run/run.h"
#include "shell/command_line.h"
#include "shell/settings.h"
#include "shell/terminal_text.h"

namespace {

// A standard descriptor that was closed would go to the next file opened (the display's
// socket), and every line meant for the terminal would be written into it.
void fillClosedStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) < 0) {
      ::open("/dev/null", O_RDWR);  // takes the lowest free number: this one
    }
  }
}

// Before anything else: a stop signal (SIGTERM, SIGINT, the terminal or session closing)
// from the first moment ends through the orderly end. A reader that went away (SIGPIPE) is
// a failed write, not the program's end.
void prepareProcess() {
  pathsong::SdlHost::catchStopSignals();
  std::signal(SIGPIPE, SIG_IGN);
  fillClosedStandardDescriptors();
}

// The games until the program's end. Memory the game cannot get, anywhere in it, ends it
// with the fatal report (one terminal line, the report on the screen, status 1).
int playGames(pathsong::Run& run) {
  try {
    try {
      pathsong::runPathsong(run);
    } catch (const std::bad_alloc&) {
      run.platform.fatalError(pathsong::kOutOfMemory, "runPathsong");
    }
  } catch (const pathsong::ProgramExit& exit) {
    return static_cast<int>(exit.status);
  }
}

int openAndPlay(const pathsong::CommandLine& line) {
  pathsong::SettingsFile settingsFile(
      pathsong::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
      [](std::string_view why) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(why.size()), why.data());
      });
  pathsong::RememberedSettings settings(settingsFile, line.settings);
  const pathsong::WindowStart start = settings.current().fullScreen
                                          ? pathsong::WindowStart::fullScreen
                                          : pathsong::WindowStart::window;
  std::string error;
  std::unique_ptr<pathsong::SdlHost> host = pathsong::SdlHost::create(error, start, &settings);
  if (!host) {
    pathsong::writeTerminalLine(stderr, error);
    return static_cast<int>(pathsong::ExitStatus::failure);
  }
  // The run is large (the screen and its image blocks); it lives on the heap.
  auto run = std::make_unique<pathsong::Run>(*host);
  return playGames(*run);
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  try {
    const std::vector<const char*> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const pathsong::CommandLine line = pathsong::parseCommandLine(arguments);
    if (const auto status =
            pathsong::answerWithoutPlaying(line, pathsong::kProgramName, PATHSONG_VERSION)) {
      return *status;
    }
    return openAndPlay(line);
  } catch (const std::bad_alloc&) {
    // Before the game has a screen (the window's set-up), or when even the fatal report
    // found no memory: the terminal alone is told, and every owner has been let go.
    pathsong::writeTerminalLine(stderr, "out of memory");
    return static_cast<int>(pathsong::ExitStatus::failure);
  }
}
