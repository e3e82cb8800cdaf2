// sdl_keys.h -- turning SDL keyboard events into the game's key strings.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>

#include "shell/sound_level.h"

namespace pathsong {

// The key string of a key press that has no text of its own (Escape, Enter, Backspace,
// Tab, the cursor block and F1 to F12); nothing for keys that give text or none at all.
std::optional<std::string> keyStringOf(const SDL_Keysym& key);

// The digit a key press gives by its place: the keys in the places of 1 to 9 and 0 on the top
// row give their digit on every layout (where French and Belgian layouts type & é " ' ( -
// without Shift), with or without Shift, unless Ctrl, Alt or the system key is held; nothing
// for every other key, which gives what it types. The keypad's digits come as typed text.
std::optional<std::string> digitByPlaceOf(const SDL_Keysym& key);

// The volume or mute key a press is, if any: Ctrl (without Alt) with M, with Minus or the
// keypad's Minus (quieter), with Plus, Equals or the keypad's Plus (louder).
SoundKey soundKeyOf(const SDL_Keysym& key);

// What a key press means for the full-screen toggle (Alt with either Enter).
enum class ToggleKey {
  none,    // an ordinary key: the game may see it
  toggle,  // Alt with Enter: switch full screen, and the game sees nothing
  held,    // a repeat of a toggle's Enter: the game sees nothing either
};

// Tells the full-screen toggle from the key events themselves. SDL's modifier state is not
// enough: when the window loses the focus (as it may in the middle of a toggle) SDL releases
// every key it holds, so the next Enter of a quick run of Alt+Enter would arrive without Alt
// and reach the game. Here a release that belongs to a focus change does not count; the Alt
// state is taken afresh when the focus comes back, from the presses SDL then reports.
class FullScreenKeys {
 public:
  // Follows every event; for a key press, says what it means.
  ToggleKey follow(const SDL_Event& event);

 private:
  ToggleKey press(const SDL_KeyboardEvent& key);
  void release(const SDL_KeyboardEvent& key);
  void focusChanged(Uint8 windowEvent);

  bool leftAlt_ = false;
  bool rightAlt_ = false;
  // The Alt state before the releases just seen, which a focus loss right after them
  // shows to be SDL's own reset rather than the player's.
  std::optional<std::pair<bool, bool>> altBeforeReleases_;
  bool returnOfToggle_ = false;  // each Enter whose press toggled, until it is released
  bool keypadEnterOfToggle_ = false;
};

}  // namespace pathsong
