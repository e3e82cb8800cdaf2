// web_events.cpp -- keyboard and mouse events from the page, and the page going out of sight
// and back, handed to the web backend.
//
// The handlers run while the program sleeps, in the browser's own event dispatch.
#include <emscripten/html5.h>

#include "platform/web/web_host.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"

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
      meaningOf({event->key, event->altKey != 0, event->ctrlKey != 0 || event->metaKey != 0});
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
}

WebHost::~WebHost() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

}  // namespace pathsong
