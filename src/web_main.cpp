// web_main.cpp -- the browser program's entry: one run after another on the page's canvas.
//
// When a run ends (Escape, a failed start-up check, a fatal error after its screen) the
// page says so, and the next key or click starts a fresh run with fresh records.
#include <memory>

#include "game/start_up.h"
#include "hosts/web/web_host.h"
#include "run/run.h"

int main() {
  pathsong::WebHost host;
  for (;;) {
    // The run is large (the screen and its image blocks); it lives on the heap.
    auto run = std::make_unique<pathsong::Run>(host);
    pathsong::ExitStatus status = pathsong::ExitStatus::success;
    try {
      pathsong::runPathsong(*run);
    } catch (const pathsong::ProgramExit& exit) {
      status = exit.status;
    }
    run.reset();
    host.awaitFreshRun(status == pathsong::ExitStatus::failure);
  }
}
