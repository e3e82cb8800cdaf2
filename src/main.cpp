// main.cpp -- the program's entry: builds the real host, runs the start-up order and the
// games, and leaves with the status the program was ended with.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/start_up.h"
#include "platform/command_line.h"
#include "platform/sdl/sdl_host.h"
#include "platform/settings.h"
#include "run/run.h"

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

// The terminal or session closing asks the program to stop, as SIGTERM does: the SDL
// backend turns SIGTERM into the orderly end.
void hangUpAsTerminate(int /*signal*/) {
  std::raise(SIGTERM);
}

// Before any library is set up. A reader that went away (SIGPIPE) is a failed write, not
// the program's end.
void prepareProcess() {
  fillClosedStandardDescriptors();
  std::signal(SIGPIPE, SIG_IGN);
  // A hang-up the caller chose to ignore (nohup) stays ignored.
  if (std::signal(SIGHUP, hangUpAsTerminate) == SIG_IGN) {
    std::signal(SIGHUP, SIG_IGN);
  }
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  const std::vector<const char*> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const pathsong::CommandLine line = pathsong::parseCommandLine(arguments);
  if (const auto status = pathsong::answerWithoutPlaying(line, "pathsong", PATHSONG_VERSION)) {
    return *status;
  }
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
    std::fprintf(stderr, "pathsong: %s\n", error.c_str());
    return static_cast<int>(pathsong::ExitStatus::failure);
  }
  // The run is large (the screen and its image blocks); it lives on the heap.
  auto run = std::make_unique<pathsong::Run>(*host);
  try {
    pathsong::runPathsong(*run);
  } catch (const pathsong::ProgramExit& exit) {
    return static_cast<int>(exit.status);
  }
}
