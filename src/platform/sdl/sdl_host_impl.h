// sdl_host_impl.h -- what the SDL2 backend holds: window, renderer, audio and input state.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/tone_synth.h"

namespace pathsong {

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL's subsystems for the life of the backend.
struct SdlSubsystems {
  bool video = false;
  ~SdlSubsystems() {
    if (video) {
      SDL_Quit();
    }
  }
};

// Keeps the ALSA library's own messages off stderr while the backend lives (sdl_audio.cpp).
struct QuietAlsa {
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;
  void* library = nullptr;
};

// The audio device, closed when the backend goes. The callback reaches the synth only
// through this object, under SDL's audio lock.
struct AudioDevice {
  SDL_AudioDeviceID id = 0;
  std::optional<ToneSynth> synth;
  ~AudioDevice() {
    if (id != 0) {
      SDL_CloseAudioDevice(id);
    }
  }
};

struct SdlHost::Impl {
  QuietAlsa quietAlsa;       // outlives SDL, which may report through it to the end
  SdlSubsystems subsystems;  // SDL quits after everything below is gone
  std::unique_ptr<SDL_Window, SdlDeleter> window;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture;
  AudioDevice audio;

  std::vector<std::uint32_t> frame;  // the last presented screen, 0xAARRGGBB
  bool haveFrame = false;
  bool repaint = false;  // the window system lost what was shown
  bool graphics = false;
  WindowStart windowStart = WindowStart::window;  // how the window shows the first time
  bool shownBefore = false;

  std::deque<InputEvent> input;  // gathered by the last pumps, not yet handed out
  FullScreenKeys fullScreenKeys;
  MouseReport pointer{};
  Nanos pumpedAt = 0;       // the stamp of what the current pump gathers
  bool justWaited = false;  // the last call was a wait, which asked the display itself
  bool quit = false;

  bool openWindow(std::string& error);
  void openAudio();
  void show();
  void toggleFullScreen();
  // Draws the last frame when the window shows and something is to be drawn; nothing is
  // rendered while the window is minimised or hidden.
  void repaintIfNeeded();
  // Integer scaling while the window holds the whole screen, shrinking to fit below that.
  void fitScale();
  void handle(const SDL_Event& event);
  void addKey(std::string key);
  void addPointer();
};

}  // namespace pathsong
