// sdl_test_host.h -- the SDL backend under test: headless drivers, pushed events, drained input.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"

namespace pathsong::testing {

// The offscreen video and disk audio drivers, unless the caller chose others.
inline void chooseHeadlessDrivers() {
  // The final 0 keeps a value already in the environment. SDL reads these as it starts, so they
  // must be set before the host is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
}

// A failed start is recorded but does not stop the test: the result is then null, so callers
// assert on it before use.
inline std::unique_ptr<SdlHost> openHost() {
  chooseHeadlessDrivers();
  std::string error;
  auto host = SdlHost::create(error);
  EXPECT_TRUE(host) << error;
  return host;
}

// Only queues the press, with no matching release; the host sees it at the next pump.
inline void pushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

inline void pushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Text too long for the event's fixed array is cut, still null-terminated.
  SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
  SDL_PushEvent(&event);
}

inline void pushButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

inline void pump(SdlHost& host) {
  host.pumpEvents();
}

inline std::vector<InputEvent> drainInput(SdlHost& host) {
  std::vector<InputEvent> input;
  InputEvent event;
  while (host.nextInput(event)) {
    input.push_back(event);
  }
  return input;
}

// Drains everything, so input of other kinds is discarded along with the keys.
inline std::vector<std::string> drainKeys(SdlHost& host) {
  std::vector<std::string> keys;
  for (const InputEvent& event : drainInput(host)) {
    if (event.kind == InputEvent::Kind::key) {
      keys.push_back(event.key);
    }
  }
  return keys;
}

// Zero crossings from below over a whole number of seconds give the frequency.
inline double measuredHertz(std::span<const float> samples, int rate) {
  int rising = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Strict on one side only, so a sample of exactly zero counts once.
    rising += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
  }
  // 250 crossings in 12000 samples at 48000 give 1000 Hz; one more or fewer shifts that by 4. The
  // span must not be empty.
  return static_cast<double>(rising) * rate / static_cast<double>(samples.size());
}

}  // namespace pathsong::testing
