// scripted_run.h -- a Run on a ScriptedHost, and catching the program's end in a test.
#pragma once

#include <functional>
#include <optional>

#include "hosts/scripted/scripted_host.h"
#include "run/run.h"

namespace pathsong::testing {

// One independent run of the game on its own scripted host.
struct ScriptedRun {
  ScriptedHost host;
  Run run{host};

  Platform& platform() { return run.platform; }
  Screen& screen() { return run.platform.screen(); }
};

// Runs `body` and returns the status it ended the program with, or nothing when it
// returned normally.
std::optional<ExitStatus> exitStatusOf(const std::function<void()>& body);

}  // namespace pathsong::testing
