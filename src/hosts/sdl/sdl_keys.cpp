// sdl_keys.cpp -- SDL keys to key strings, with the PC scan codes of keys without text.
#include "hosts/sdl/sdl_keys.h"

#include <tuple>

#include "machine/key_strings.h"

namespace pathsong {

namespace {

constexpr int kFunctionKeys = 12;

std::optional<ScanCode> scanCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return ScanCode::up;
    case SDLK_DOWN:
      return ScanCode::down;
    case SDLK_LEFT:
      return ScanCode::left;
    case SDLK_RIGHT:
      return ScanCode::right;
    case SDLK_HOME:
      return ScanCode::home;
    case SDLK_END:
      return ScanCode::end;
    case SDLK_PAGEUP:
      return ScanCode::pageUp;
    case SDLK_PAGEDOWN:
      return ScanCode::pageDown;
    case SDLK_INSERT:
      return ScanCode::insert;
    case SDLK_DELETE:
      return ScanCode::del;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> keyStringOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      return std::string(1, kEscape);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return std::string(1, kEnter);
    case SDLK_BACKSPACE:
      return std::string(1, kBackspace);
    case SDLK_TAB:
      return std::string(1, kTab);
    default:
      break;
  }
  if (key.sym >= SDLK_F1 && key.sym < SDLK_F1 + kFunctionKeys) {
    return functionKey(static_cast<int>(key.sym - SDLK_F1) + 1);
  }
  if (const auto code = scanCodeOf(key.sym)) {
    return extendedKey(*code);
  }
  return std::nullopt;
}

std::optional<std::string> digitByPlaceOf(const SDL_Keysym& key) {
  // AltGr is Right Alt, or the mode switch on some systems.
  if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_MODE)) != 0) {
    return std::nullopt;
  }
  // SDL numbers the top row 1 to 9, then 0.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
    return std::string(1, static_cast<char>('1' + (key.scancode - SDL_SCANCODE_1)));
  }
  if (key.scancode == SDL_SCANCODE_0) {
    return std::string(1, '0');
  }
  return std::nullopt;
}

SoundKey soundKeyOf(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) == 0 || (key.mod & KMOD_ALT) != 0) {
    return SoundKey::none;
  }
  switch (key.sym) {
    case SDLK_m:
      return SoundKey::muteToggle;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return SoundKey::quieter;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return SoundKey::louder;
    default:
      return SoundKey::none;
  }
}

ToggleKey FullScreenKeys::follow(const SDL_Event& event) {
  if (event.type != SDL_KEYUP) {
    // Only a focus loss right after them can show releases to be SDL's reset.
    const bool focusLost =
        event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    if (!focusLost) {
      altBeforeReleases_.reset();
    }
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      return press(event.key);
    case SDL_KEYUP:
      release(event.key);
      break;
    case SDL_WINDOWEVENT:
      focusChanged(event.window.event);
      break;
    default:
      break;
  }
  return ToggleKey::none;
}

ToggleKey FullScreenKeys::press(const SDL_KeyboardEvent& key) {
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_LALT:
      leftAlt_ = true;
      return ToggleKey::none;
    case SDL_SCANCODE_RALT:
      rightAlt_ = true;
      return ToggleKey::none;
    default:
      break;
  }
  const bool isReturn = key.keysym.sym == SDLK_RETURN;
  if (!isReturn && key.keysym.sym != SDLK_KP_ENTER) {
    return ToggleKey::none;
  }
  bool& ofToggle = isReturn ? returnOfToggle_ : keypadEnterOfToggle_;
  if (key.repeat != 0 && ofToggle) {
    return ToggleKey::held;
  }
  ofToggle = leftAlt_ || rightAlt_ || (key.keysym.mod & KMOD_ALT) != 0;
  return ofToggle ? ToggleKey::toggle : ToggleKey::none;
}

void FullScreenKeys::release(const SDL_KeyboardEvent& key) {
  if (!altBeforeReleases_) {
    altBeforeReleases_.emplace(leftAlt_, rightAlt_);
  }
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_LALT:
      leftAlt_ = false;
      break;
    case SDL_SCANCODE_RALT:
      rightAlt_ = false;
      break;
    default:
      break;
  }
  if (key.keysym.sym == SDLK_RETURN) {
    returnOfToggle_ = false;
  } else if (key.keysym.sym == SDLK_KP_ENTER) {
    keypadEnterOfToggle_ = false;
  }
}

void FullScreenKeys::focusChanged(Uint8 windowEvent) {
  if (windowEvent == SDL_WINDOWEVENT_FOCUS_LOST && altBeforeReleases_) {
    // SDL let go of the keys because the focus went, not because the player did.
    std::tie(leftAlt_, rightAlt_) = *altBeforeReleases_;
  } else if (windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED) {
    // An Alt still held is pressed again by SDL right after this; one let go while the
    // window had no focus is not.
    leftAlt_ = false;
    rightAlt_ = false;
  }
  altBeforeReleases_.reset();
}

}  // namespace pathsong
