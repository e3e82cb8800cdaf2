// sdl_host.cpp -- the SDL2 backend's life, clocks and waits.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <string_view>

#include "platform/local_wall_clock.h"
#include "platform/sdl/sdl_host_impl.h"

namespace pathsong {

namespace {

constexpr Nanos kNanosPerMillisecond = 1'000'000;
// SDL_WaitEventTimeout's timeout that waits for an event however long it takes.
constexpr int kWaitForAnEvent = -1;

// Without a window system SDL falls back to drivers that show nothing at all. Only a caller
// that asks for one by name (the tests) gets it; a player gets a clear error instead.
bool showsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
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
  // SDL turns SIGINT and SIGTERM into a quit event: the handler only sets a flag that
  // the next poll or check point acts on.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a display: ") + SDL_GetError();
    return nullptr;
  }
  impl->subsystems.video = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (showsNothing(driver) && !askedFor(driver)) {
    error = "cannot open a display: no window system found (is DISPLAY or WAYLAND_DISPLAY set?)";
    return nullptr;
  }
  if (!impl->openWindow(error)) {
    return nullptr;
  }
  impl->openAudio();
  return std::make_unique<SdlHost>(Token{}, std::move(impl));
}

SdlHost::SdlHost(Token /*token*/, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlHost::~SdlHost() = default;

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
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / kNanosPerSecond);
  until.tv_nsec = static_cast<long>(deadline % kNanosPerSecond);
  // An absolute deadline on the monotonic clock: an interrupted sleep resumes to it.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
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
  SDL_WaitEventTimeout(nullptr, timed ? static_cast<int>(millis) + 1 : kWaitForAnEvent);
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
  return impl_->quit;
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
