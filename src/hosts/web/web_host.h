// web_host.h -- the browser backend: a canvas, Web Audio, keyboard, mouse and touch events.
//
// Written on emscripten/html5.h and the page's own functions (web_library.js). The game's
// blocking waits sleep through Asyncify, so the browser's event loop runs while they last.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "hosts/web/web_touch.h"
#include "machine/host.h"

namespace pathsong {

class WebHost final : public Host {
 public:
  // Listens for keys on the window and for the mouse on the page's canvas.
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  Nanos monotonicNow() override;
  WallClock wallClock() override;
  void waitUntil(Nanos deadline) override;
  // A browser timer that an arriving key, button change or the page going out of sight
  // ends early; none at all for a deadline of kNever.
  void waitForInput(Nanos deadline) override;
  void beginGraphics() override;
  void endGraphics() override;
  void present(const Pixels& pixels, const Palette& palette) override;
  // Events arrive, stamped, while the program sleeps: there is nothing left to gather.
  void pumpEvents() override {}
  bool nextInput(InputEvent& event) override;
  bool pointerPresent() override { return true; }
  void hideSystemCursor() override;
  bool quitRequested() override { return false; }
  void startTone(double hertz, double seconds) override;
  void stopTone() override;
  void tellTerminal(std::string_view line) override;

  // After the program has ended: the page says so; the next key or click begins a fresh
  // run with nothing of the old one's input left over.
  void awaitFreshRun(bool failed);

  // For the event handlers (web_events.cpp).
  void keyArrived(std::string key);
  // A key that counts from `at` (a tap's key, held back with the tap).
  void keyArrived(std::string key, Nanos at);
  void pointerMoved(int x, int y);
  void leftButton(bool down);
  void rightButton(bool down);
  // The finger at screen pixel (x, y), down or lifted, counting from `at`.
  void fingerAt(Nanos at, int x, int y, bool down);
  FingerPointer& finger() { return finger_; }
  // The page went out of sight (hidden, frozen, put away) or its window lost the focus, or
  // it came back.
  void visibilityChanged(bool shown);

 private:
  void arrived(InputEvent event);

  std::deque<InputEvent> input_;
  MouseReport pointer_{};
  FingerPointer finger_;
  bool cursorHidden_ = false;
  bool shown_ = true;
  // The presented frame as the canvas takes it: red, green, blue, alpha a pixel; aligned
  // so the page may read it by whole pixels.
  alignas(4) std::array<std::uint8_t, kScreenWidth * kScreenHeight * 4> rgba_{};
};

}  // namespace pathsong
