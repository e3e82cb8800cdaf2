// sdl_stop_signals.cpp -- SIGTERM, SIGINT and SIGHUP as the player's request to stop.
#include <csignal>

#include "hosts/sdl/sdl_host_impl.h"

namespace pathsong {

namespace {

// The one flag the orderly end reads: set by these signals and by the window's close
// events alike. A signal handler can reach nothing else, so it lives here, for the process.
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void askToStopOnSignal(int /*signal*/) {
  stopAsked = 1;
}

}  // namespace

void SdlHost::catchStopSignals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    // A signal the caller chose to ignore (nohup, a shell's background job) stays ignored.
    if (before.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = askToStopOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the display's reads and writes carry on undisturbed
    sigaction(signal, &action, nullptr);
  }
}

bool stopRequested() {
  return stopAsked != 0;
}

void requestStop() {
  stopAsked = 1;
}

}  // namespace pathsong
