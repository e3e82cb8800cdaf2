// sdl_host.cpp -- the SDL2 backend's life, clocks and waits.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <string_view>

#include "hosts/sdl/sdl_host_impl.h"
#include "hosts/sdl/sdl_x_library.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr Nanos kNanosPerMillisecond = 1'000'000;
// How often an endless wait looks whether a stop signal came, in milliseconds, when no
// thread could be started to wake it.
constexpr int kStopSignalLook = 250;

// Without a window system SDL falls back to drivers that show nothing at all. Only a caller
// that asks for one by name (the tests) gets it; a player gets a clear error instead.
bool showsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// What the display's variables said, for the line that tells why no window system was found.
std::string variableTold(const char* name) {
  const char* value = SDL_getenv(name);
  std::string told(name);
  if (value == nullptr) {
    told += " is unset";
  } else {
    told += " is \"";
    told += terminalText(value);
    told += '"';
  }
  return told;
}

std::string displaysTried() {
  std::string tried = "(";
  tried += variableTold("DISPLAY");
  tried += ", ";
  tried += variableTold("WAYLAND_DISPLAY");
  tried += ')';
  return tried;
}

bool askedFor(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && driver != nullptr && SDL_strcasecmp(asked, driver) == 0;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::create(std::string& error, WindowStart start,
                                         RememberedSettings* settings) {
  auto impl = std::make_unique<Impl>();
  impl->windowStart = start;
  impl->remembered = settings;
  if (settings != nullptr) {
    impl->sound = settings->current();
  }
  // The program's own handlers (catchStopSignals) take SIGINT and SIGTERM from the first
  // line of main; SDL's would replace them, and come only with its set-up.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = "cannot open a display: " + terminalText(SDL_GetError()) + " " + displaysTried();
    return nullptr;
  }
  impl->subsystems.video = true;
  impl->stopWatcher.start();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (showsNothing(driver) && !askedFor(driver)) {
    error = "cannot open a display: no window system found " + displaysTried();
    return nullptr;
  }
  if (!impl->openWindow(error)) {
    return nullptr;
  }
  impl->openAudio();
  if (impl->sound.speak) {
    impl->startSpeech();
  }
  return std::make_unique<SdlHost>(Token{}, std::move(impl));
}

SdlHost::SdlHost(Token /*token*/, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlHost::~SdlHost() {
  ignoreXErrorsFromNowOn();
}

void SdlHost::tellTerminal(std::string_view line) {
  writeTerminalLine(stderr, line);
}

Nanos SdlHost::monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Nanos>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

WallClock SdlHost::wallClock() {
  return localWallClock();
}

void SdlHost::waitUntil(Nanos deadline) {
  // The sleep breaks off when the audio device is due to close, and goes on after.
  const Nanos closes = impl_->audio.closesAt();
  if (closes < deadline) {
    waitUntil(closes);
    impl_->audio.closeIfIdle(monotonicNow());
  }
  // A stop signal makes its descriptor readable, which ends the sleep at once.
  pollfd stop{stopSignalDescriptor(), POLLIN, 0};
  for (Nanos left = deadline - monotonicNow(); left > 0 && !stopRequested();
       left = deadline - monotonicNow()) {
    const timespec span{static_cast<time_t>(left / kNanosPerSecond),
                        static_cast<long>(left % kNanosPerSecond)};
    if (::ppoll(&stop, stop.fd >= 0 ? 1 : 0, &span, nullptr) > 0) {
      return;
    }
  }
}

void SdlHost::waitForInput(Nanos deadline) {
  if (!impl_->input.empty()) {
    return;
  }
  // A wake of its own when the audio device is due to close; the caller waits on after.
  impl_->audio.closeIfIdle(monotonicNow());
  deadline = std::min(deadline, impl_->audio.closesAt());
  // SDL waits on the display connection and wakes at once when an event comes, but it
  // counts its time in whole milliseconds and may end a wait up to one early. The wait is
  // rounded up and given one more, so one sleep is one wake: a wake that comes a little
  // late only runs the polls it owes.
  const Nanos left = deadline - monotonicNow();
  if (left <= 0) {
    return;
  }
  // No deadline at all (or one beyond SDL's count of milliseconds): only an event wakes it.
  const Nanos millis = (left + kNanosPerMillisecond - 1) / kNanosPerMillisecond;
  const bool timed = deadline < kNever && millis < std::numeric_limits<int>::max() - 1;
  if (stopRequested()) {
    return;
  }
  if (impl_->stopWatcher.watching()) {
    // A stop signal wakes either wait through the watcher's event.
    if (timed) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(millis) + 1);
    } else {
      SDL_WaitEvent(nullptr);
    }
  } else {
    // No thread could start: a stop signal only sets its flag (SDL's wait goes on through
    // the interruption), so the wait ends in time to look at it; the caller waits on.
    const bool look = !timed || millis + 1 > kStopSignalLook;
    SDL_WaitEventTimeout(nullptr, look ? kStopSignalLook : static_cast<int>(millis) + 1);
  }
  impl_->justWaited = true;
}

void SdlHost::beginGraphics() {
  impl_->graphics = true;
  impl_->show();
}

void SdlHost::endGraphics() {
  impl_->graphics = false;
  SDL_HideWindow(impl_->window.get());
}

bool SdlHost::pointerPresent() {
  return true;
}

void SdlHost::hideSystemCursor() {
  SDL_ShowCursor(SDL_DISABLE);
}

bool SdlHost::quitRequested() {
  return stopRequested();
}

bool SdlHost::nextInput(InputEvent& event) {
  if (impl_->input.empty()) {
    return false;
  }
  event = std::move(impl_->input.front());
  impl_->input.pop_front();
  return true;
}

}  // namespace pathsong
