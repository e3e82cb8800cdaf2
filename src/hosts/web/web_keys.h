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
  bool control = false;  // Control or Meta: the browser's and the system's shortcuts
};

// What a key press means to the game.
struct WebKeyMeaning {
  std::optional<std::string> keyString;  // the key string it gives, if any
  bool fullScreenToggle = false;         // Alt+Enter
  SoundKey soundKey = SoundKey::none;    // Ctrl+M, Ctrl+Minus, Ctrl+Plus (or Ctrl+=)
  bool keepFromBrowser = false;          // the browser's own action is prevented
};

WebKeyMeaning meaningOf(const WebKey& key);

}  // namespace pathsong
