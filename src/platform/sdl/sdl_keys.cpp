// sdl_keys.cpp -- SDL keys to key strings, with the PC scan codes of keys without text.
#include "platform/sdl/sdl_keys.h"

#include "platform/keyboard.h"
#include "platform/platform.h"

namespace pathsong {

namespace {

// Maps SDL key presses to the game's key strings, trying control characters first, then function
// keys, then the cursor block. The full-screen test is separate and looks at modifiers, which the
// mapping ignores.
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
  // Relies on SDL numbering F1 to F12 consecutively: F3 lies 2 above F1, giving function key 3.
  if (key.sym >= SDLK_F1 && key.sym < SDLK_F1 + kFunctionKeys) {
    return functionKey(static_cast<int>(key.sym - SDLK_F1) + 1);
  }
  if (const auto code = scanCodeOf(key.sym)) {
    return extendedKey(*code);
  }
  // Letters and digits end here, since their characters arrive as SDL text input; returning them
  // too would enter each twice.
  return std::nullopt;
}

bool isFullScreenToggle(const SDL_Keysym& key) {
  // KMOD_ALT covers both Alt keys, so either one is enough. keyStringOf still gives Enter for this
  // press, so callers must test for the toggle first.
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace pathsong
