// web_touch.h -- a finger on the canvas as the left button, and how long a tap stays down.
//
// Plain C++ over the touch events' fields, so the rules are tested without a browser.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "machine/host.h"

namespace pathsong {

// A tap is held down this long after the finger landed, however soon it was lifted: more
// than the 20 polls after which the game takes a press as a click.
inline constexpr Nanos kTapHold = 25'000'000;
// A finger lifted at most this long after it landed was a tap, which also gives the tap key,
// so that it ends a key-or-click wait as a key would (a wait takes a press held past 200
// polls; a finger cannot be asked to hold). The selection screens ignore the key.
inline constexpr Nanos kLongestTap = 200'000'000;
inline constexpr std::string_view kTapKey = " ";

// One finger of a touch event, as the page reports it.
struct WebTouch {
  long id = 0;
  int clientX = 0;  // CSS pixels of the page
  int clientY = 0;
  bool changed = false;  // among the event's changed touches
};

enum class TouchChange { start, move, end, cancel };

// What a touch event does to the pointer.
struct FingerAction {
  enum class Kind { none, down, move, up };
  Kind kind = Kind::none;
  int clientX = 0;
  int clientY = 0;
  Nanos at = 0;      // when the change counts (an up may be held back to kTapHold)
  bool tap = false;  // an up that also gives kTapKey
};

// A finger lifted leaves the pointer at kPointerAtRest, not where it was. The game's press
// count carries over from screen to screen, and a tap stays down longer than the click it
// makes, so the tap that chose an icon could leave the next screens a count that selects
// under the lifted finger at once: with the level chosen by its key, the pad below the icon.
//
// The first finger down is the pointer; the others are ignored until it is lifted.
class FingerPointer {
 public:
  FingerAction onTouch(TouchChange change, std::span<const WebTouch> touches, Nanos now);

 private:
  std::optional<long> finger_;
  Nanos landed_ = 0;
};

}  // namespace pathsong
