// sdl_keys.h -- turning SDL keyboard events into the game's key strings.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace pathsong {

// The key string of a key press that has no text of its own (Escape, Enter, Backspace,
// Tab, the cursor block and F1 to F12); nothing for keys that give text or none at all.
std::optional<std::string> keyStringOf(const SDL_Keysym& key);

// True for Alt with either Enter: the full-screen toggle, which the game never sees.
bool isFullScreenToggle(const SDL_Keysym& key);

}  // namespace pathsong
