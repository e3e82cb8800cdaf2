// main.cpp -- the program's entry: builds the real host, runs the start-up order and the
// games, and leaves with the status the program was ended with.
#include <cstdio>
#include <memory>
#include <string>

#include "game/start_up.h"
#include "platform/sdl/sdl_host.h"
#include "run/run.h"

int main() {
  std::string error;
  std::unique_ptr<pathsong::SdlHost> host = pathsong::SdlHost::create(error);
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
