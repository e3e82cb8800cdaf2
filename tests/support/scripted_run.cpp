// scripted_run.cpp -- catching the program's end in a test.
#include "support/scripted_run.h"

namespace pathsong::testing {

std::optional<ExitStatus> exitStatusOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return std::nullopt;
}

}  // namespace pathsong::testing
