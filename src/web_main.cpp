// web_main.cpp -- the browser program's entry: one run after another on the page's canvas.
//
// When a run ends (Escape, a failed start-up check, a fatal error after its screen, or no
// memory even for the fatal report) the page says so, and the next key or click starts a
// fresh run with fresh records.
#include <memory>
#include <new>

#include "game/start_up.h"
#include "hosts/web/web_host.h"
#include "run/run.h"
#include "shell/terminal_text.h"

int main() {
  pathsong::WebHost host;
  for (;;) {
    // The run is large (the screen and its image blocks); it lives on the heap.
    std::unique_ptr<pathsong::Run> run;
    pathsong::ExitStatus status = pathsong::ExitStatus::success;
    try {
      run = std::make_unique<pathsong::Run>(host);
      pathsong::runPathsong(*run);
    } catch (const pathsong::ProgramExit& exit) {
      status = exit.status;
    } catch (const std::bad_alloc&) {
      // Before the run has a screen, or when even the fatal report found no memory: as on
      // the desktop, the terminal (the console) alone is told, and the run ends as failed.
      pathsong::writeTerminalLine(stderr, "out of memory");
      status = pathsong::ExitStatus::failure;
    }
    run.reset();
    host.awaitFreshRun(status == pathsong::ExitStatus::failure);
  }
}
