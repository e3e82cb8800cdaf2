// web_keys.h -- browser keys (KeyboardEvent.key) to the game's key strings.
//
// Plain C++ over the event's fields, so the table is tested without a browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/sound_level.h"

namespace pathsong {

struct WebKey {
  std::string_view key;  // KeyboardEvent.key: "a", "Escape", "ArrowUp", "F5", ...
  bool alt = false;
  bool control = false;     // Control or Meta: the browser's and the system's shortcuts
  std::string_view code{};  // KeyboardEvent.code, the key's place: "Digit1", "KeyQ", ...
  // The game has the focus: the canvas, or the page with nothing else focused. Otherwise
  // the key belongs to the focused control (Space and Enter press a button).
  bool toGame = true;
};

// What a key press means to the game.
struct WebKeyMeaning {
  std::optional<std::string> keyString;  // the key string it gives, if any
  bool fullScreenToggle = false;         // Alt+Enter
  SoundKey soundKey = SoundKey::none;    // Ctrl+M, Ctrl+Minus, Ctrl+Plus (or Ctrl+=)
  bool keepFromBrowser = false;          // the browser's own action is prevented
};

// The top row's keys give their digits by place, whatever the layout types there (French and
// Belgian layouts type & é " ' ( - without Shift), with or without Shift, unless Alt or Ctrl
// is held; every other key gives what it types. Tab is the browser's, which moves the focus.
WebKeyMeaning meaningOf(const WebKey& key);

}  // namespace pathsong
