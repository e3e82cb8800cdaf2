// main.cpp -- the program's entry: builds the real host, runs the start-up order and the
// games, and leaves with the status the program was ended with.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "platform/command_line.h"
#include "platform/sdl/sdl_host.h"
#include "run/run.h"

int main(int argc, char** argv) {
  const std::vector<const char*> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const pathsong::CommandLine line = pathsong::parseCommandLine(arguments);
  if (const auto status = pathsong::answerWithoutPlaying(line, "pathsong", PATHSONG_VERSION)) {
    return *status;
  }
  std::string error;
  std::unique_ptr<pathsong::SdlHost> host = pathsong::SdlHost::create(error, line.windowStart);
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
