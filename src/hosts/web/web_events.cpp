// web_events.cpp -- keyboard, mouse and touch events from the page, and the page going out of
// sight and back, handed to the web backend.
//
// The handlers run while the program sleeps, in the browser's own event dispatch.
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <string>

#include "hosts/web/web_host.h"
#include "hosts/web/web_keys.h"
#include "hosts/web/web_page.h"
#include "hosts/web/web_touch.h"

namespace pathsong {

namespace {

constexpr const char* kCanvas = "#screen";
constexpr unsigned short kLeftButton = 0;
constexpr unsigned short kRightButton = 2;

WebHost& hostOf(void* data) {
  return *static_cast<WebHost*>(data);
}

EM_BOOL onKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* data) {
  const WebKeyMeaning meaning =
      meaningOf({event->key, event->altKey != 0, event->ctrlKey != 0 || event->metaKey != 0,
                 event->code, pathsong_game_has_focus() != 0});
  if (meaning.fullScreenToggle) {
    pathsong_toggle_full_screen();
  } else if (meaning.soundKey != SoundKey::none) {
    pathsong_sound_key(static_cast<int>(meaning.soundKey));
  } else if (meaning.keyString) {
    hostOf(data).keyArrived(*meaning.keyString);
  }
  return meaning.keepFromBrowser ? EM_TRUE : EM_FALSE;
}

void movePointer(WebHost& host, const EmscriptenMouseEvent& event) {
  int x = 0;
  int y = 0;
  pathsong_to_screen(event.clientX, event.clientY, &x, &y);
  host.pointerMoved(x, y);
}

EM_BOOL onMouseMove(int /*type*/, const EmscriptenMouseEvent* event, void* data) {
  movePointer(hostOf(data), *event);
  return EM_FALSE;
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* event, void* data) {
  WebHost& host = hostOf(data);
  const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  movePointer(host, *event);
  if (event->button == kLeftButton) {
    host.leftButton(down);
  } else if (event->button == kRightButton) {
    host.rightButton(down);
  }
  return down ? EM_TRUE : EM_FALSE;  // no text selection, no focus change
}

TouchChange changeOf(int type) {
  switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      return TouchChange::start;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
      return TouchChange::move;
    case EMSCRIPTEN_EVENT_TOUCHEND:
      return TouchChange::end;
    default:
      return TouchChange::cancel;
  }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  WebHost& host = hostOf(data);
  std::array<WebTouch, 32> touches{};
  const auto count = static_cast<std::size_t>(std::clamp(event->numTouches, 0, 32));
  for (std::size_t i = 0; i < count; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    touches[i] = {point.identifier, static_cast<int>(point.clientX),
                  static_cast<int>(point.clientY), point.isChanged != 0};
  }
  const FingerAction action =
      host.finger().onTouch(changeOf(type), {touches.data(), count}, host.monotonicNow());
  if (action.kind == FingerAction::Kind::up) {
    // A finger lifted is no pointer: it rests clear of the click regions (web_touch.h).
    host.fingerAt(action.at, kPointerAtRest.x, kPointerAtRest.y, false);
  } else if (action.kind != FingerAction::Kind::none) {
    int x = 0;
    int y = 0;
    pathsong_to_screen(action.clientX, action.clientY, &x, &y);
    host.fingerAt(action.at, x, y, true);
  }
  if (action.tap) {
    host.keyArrived(std::string(kTapKey), action.at);
  }
  // Taken from the browser: no scrolling, zooming or long-press menu over the canvas, and no
  // compatibility mouse events to count the finger a second time.
  return EM_TRUE;
}

void onVisibility(void* data, int shown) {
  hostOf(data).visibilityChanged(shown != 0);
}

}  // namespace

WebHost::WebHost() {
  pathsong_watch_visibility(onVisibility, this);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKeyDown);
  // A press counts only on the canvas; moves and releases count anywhere, so a button let
  // go beside the canvas is not held for ever.
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, onMouseButton);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouseMove);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouseButton);
  // A touch keeps reporting to the element it began on, so the canvas hears all of it.
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, onTouch);
}

WebHost::~WebHost() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, nullptr);
}

}  // namespace pathsong
