// sdl_events.cpp -- window, keyboard and mouse events, gathered once per wake and stamped.
#include <algorithm>
#include <utility>

#include "hosts/sdl/sdl_host_impl.h"
#include "hosts/sdl/sdl_keys.h"
#include "machine/key_strings.h"

namespace pathsong {

void SdlHost::pumpEvents() {
  // The program pumps once per wake and wakes as soon as an event comes, so the time of
  // the pump stands for the time each event arrived.
  impl_->pumpedAt = monotonicNow();
  // A wait that just ended has asked the display already; taking the events off SDL's
  // queue then needs no second round trip (SDL_PollEvent would pump for each event).
  if (!impl_->justWaited) {
    SDL_PumpEvents();
  }
  impl_->justWaited = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    impl_->handle(event);
  }
  impl_->repaintIfNeeded();
}

void SdlHost::Impl::addKey(std::string key) {
  input.push_back(InputEvent::keyAt(pumpedAt, std::move(key)));
}

void SdlHost::Impl::addPointer() {
  input.push_back(InputEvent::pointerAt(pumpedAt, pointer));
}

void SdlHost::Impl::windowChanged(Uint8 change) {
  switch (change) {
    case SDL_WINDOWEVENT_CLOSE:
      requestStop();
      return;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      // Out of sight (an unmapped window counts too); a window that only lost the focus
      // is still seen and plays on.
      input.push_back(InputEvent::visibilityAt(pumpedAt, false));
      return;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      input.push_back(InputEvent::visibilityAt(pumpedAt, true));
      break;
    default:
      break;
  }
  // Exposed, resized, shown, restored: whatever the window showed must be drawn again.
  repaint = true;
}

void SdlHost::Impl::handle(const SDL_Event& event) {
  const ToggleKey toggle = fullScreenKeys.follow(event);
  // The text of a volume key (Ctrl+Minus types "-" on some systems) comes right after it.
  const bool afterSoundKey = std::exchange(soundKeyText, false);
  switch (event.type) {
    case SDL_QUIT:
      requestStop();
      break;
    case SDL_WINDOWEVENT:
      windowChanged(event.window.event);
      break;
    case SDL_TEXTINPUT:
      if (afterSoundKey || std::exchange(placedKeyText, false)) {
        break;
      }
      // Each character of the typed text is a key; the game knows printable ASCII only.
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        if (isPrintable(*c)) {
          addKey(std::string(1, *c));
        }
      }
      break;
    case SDL_KEYDOWN:
      placedKeyText = false;
      if (toggle == ToggleKey::toggle) {
        toggleFullScreen();
      } else if (toggle == ToggleKey::held) {
        break;
      } else if (const SoundKey sound = soundKeyOf(event.key.keysym); sound != SoundKey::none) {
        changeSound(sound);
        soundKeyText = true;
      } else if (auto digit = digitByPlaceOf(event.key.keysym)) {
        addKey(std::move(*digit));
        placedKeyText = true;
      } else if (auto key = keyStringOf(event.key.keysym)) {
        addKey(std::move(*key));
      }
      break;
    case SDL_MOUSEMOTION:
      // With the renderer's logical size SDL reports positions in screen pixels already.
      pointer.x = std::clamp(event.motion.x, 0, kScreenWidth - 1);
      pointer.y = std::clamp(event.motion.y, 0, kScreenHeight - 1);
      addPointer();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      pointer.x = std::clamp(event.button.x, 0, kScreenWidth - 1);
      pointer.y = std::clamp(event.button.y, 0, kScreenHeight - 1);
      if (event.button.button == SDL_BUTTON_LEFT) {
        pointer.left = down;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        pointer.right = down;
      }
      // A press and its release gathered by one pump stay two changes, so the poll that
      // takes them still sees the button down.
      addPointer();
      break;
    }
    default:
      break;
  }
}

}  // namespace pathsong
