// sdl_stop_signals.cpp -- SIGTERM, SIGINT and SIGHUP as the player's request to stop, acted
// on at once.
//
// The handler sets a flag and writes a byte into a pipe (the one thing it can safely do).
// The pipe wakes every wait of the program without a periodic look: the counted delays wait
// on it themselves, and a watcher thread turns it into an event that wakes SDL's wait for
// input.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <span>
#include <system_error>

#include "hosts/sdl/sdl_host_impl.h"

namespace pathsong {

namespace {

// The one flag the orderly end reads: set by these signals and by the window's close
// events alike, and the pipe the signals write into. A signal handler can reach nothing
// else, so they live here, for the process.
volatile std::sig_atomic_t stopAsked = 0;
std::array<int, 2> stopPipe{-1, -1};  // read end, write end

extern "C" void askToStopOnSignal(int /*signal*/) {
  const int savedErrno = errno;
  stopAsked = 1;
  // Non-blocking: a pipe already holding bytes needs no more.
  [[maybe_unused]] const ssize_t ignored = ::write(stopPipe[1], "s", 1);
  errno = savedErrno;
}

void openStopPipe() {
  if (stopPipe[0] < 0 && ::pipe2(stopPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    stopPipe = {-1, -1};  // the flag alone, looked at now and then (waitForInput)
  }
}

bool readable(const pollfd& descriptor) {
  return (descriptor.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Waits until one of `watched` can be read and gives its index; -1 when poll fails.
int firstReadable(std::span<pollfd> watched) {
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return -1;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (readable(watched[i])) {
        return static_cast<int>(i);
      }
    }
  }
}

}  // namespace

void SdlHost::catchStopSignals() {
  openStopPipe();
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

int stopSignalDescriptor() {
  return stopPipe[0];
}

void StopWatcher::start() {
  if (stopSignalDescriptor() < 0 || ::pipe2(ending_.data(), O_CLOEXEC) != 0) {
    return;
  }
  try {
    thread_ = std::thread([this] { watch(); });
  } catch (const std::system_error&) {
    // No thread can start (a limit on the user's processes): the wait for input looks at
    // the flag now and then instead.
  }
}

StopWatcher::~StopWatcher() {
  if (thread_.joinable()) {
    [[maybe_unused]] const ssize_t ignored = ::write(ending_[1], "e", 1);
    thread_.join();
  }
  for (const int descriptor : ending_) {
    if (descriptor >= 0) {
      ::close(descriptor);
    }
  }
}

void StopWatcher::watch() {
  std::array<pollfd, 2> watched{{{ending_[0], POLLIN, 0}, {stopSignalDescriptor(), POLLIN, 0}}};
  if (firstReadable(watched) == 1) {
    // Any event wakes SDL's wait; the pump then finds the request (SDL_QUIT is one).
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    firstReadable(std::span(watched).first(1));  // the stop pipe stays readable: only the end
  }
}

}  // namespace pathsong
