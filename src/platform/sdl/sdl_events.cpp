// sdl_events.cpp -- window, keyboard and mouse events gathered at every poll.
#include <algorithm>

#include "platform/sdl/sdl_host_impl.h"
#include "platform/sdl/sdl_keys.h"

namespace pathsong {

namespace {

constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kLastPrintable = 126;
constexpr Nanos kPumpSpacing = 500'000;

}  // namespace

void SdlHost::pumpEvents() {
  // A check point and a keyboard poll often come together; asking the window system
  // once for both keeps the waiting program's processor use low.
  const Nanos now = monotonicNow();
  if (now - impl_->lastPump < kPumpSpacing) {
    return;
  }
  impl_->lastPump = now;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    impl_->handle(event);
  }
  impl_->repaintIfNeeded();
}

void SdlHost::Impl::handle(const SDL_Event& event) {
  const ToggleKey toggle = fullScreenKeys.follow(event);
  switch (event.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit = true;
      } else {
        // Exposed, resized, restored: whatever the window showed must be drawn again.
        repaint = true;
      }
      break;
    case SDL_TEXTINPUT:
      // Each character of the typed text is a key; the game knows printable ASCII only.
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (code >= kFirstPrintable && code <= kLastPrintable) {
          keys.emplace_back(1, *c);
        }
      }
      break;
    case SDL_KEYDOWN:
      if (toggle == ToggleKey::toggle) {
        toggleFullScreen();
      } else if (toggle == ToggleKey::held) {
        break;
      } else if (auto key = keyStringOf(event.key.keysym)) {
        keys.push_back(std::move(*key));
      }
      break;
    case SDL_MOUSEMOTION:
      // With the renderer's logical size SDL reports positions in screen pixels already.
      pointer.x = std::clamp(event.motion.x, 0, kScreenWidth - 1);
      pointer.y = std::clamp(event.motion.y, 0, kScreenHeight - 1);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      pointer.x = std::clamp(event.button.x, 0, kScreenWidth - 1);
      pointer.y = std::clamp(event.button.y, 0, kScreenHeight - 1);
      if (event.button.button == SDL_BUTTON_LEFT) {
        leftDown = down;
        leftPressedSincePoll = leftPressedSincePoll || down;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        rightDown = down;
        rightPressedSincePoll = rightPressedSincePoll || down;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace pathsong
