// sdl_host_impl.h -- what the SDL2 backend holds: window, renderer, audio and input state.
#pragma once

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_speech.h"
#include "hosts/sdl/sdl_x_library.h"
#include "hosts/sdl/tone_synth.h"
#include "machine/host.h"
#include "shell/settings.h"
#include "shell/sound_level.h"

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

// The audio device, open only while tones sound: SDL's audio thread wakes for every buffer
// (about 96 times a second) for as long as a device is open, even paused, so a second
// after the last tone has faded the device is closed (on a thread of its own, as closing
// waits for the last buffer to drain) and the next tone opens it again (sdl_audio.cpp).
class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device to learn that there is one and the rate it gives; false without one.
  bool probe();
  void startTone(double hertz, double seconds, Nanos now);
  void stopTone(Nanos now);
  // The factor on the tones' level (volumeGain), reached in a short ramp.
  void setVolume(double gain);
  // Closes the device once it has been silent long enough; `now` on the monotonic clock.
  void closeIfIdle(Nanos now);
  // When closeIfIdle next has anything to do: kNever while the device is closed.
  Nanos closesAt() const { return isOpen() ? closesAt_ : kNever; }
  bool available() const { return available_; }
  bool isOpen() const { return id_ != 0; }
  int sampleRate() const { return synth_ ? synth_->sampleRate() : 0; }

 private:
  bool open();
  void finishClosing();

  SDL_AudioDeviceID id_ = 0;
  bool available_ = false;
  std::optional<ToneSynth> synth_;  // the callback reaches it only under SDL's audio lock
  double volume_ = 1.0;
  Nanos closesAt_ = kNever;
  std::thread closing_;
};

// Whether the process was asked to stop (a signal caught by SdlHost::catchStopSignals, the
// window closed), and the request itself (sdl_stop_signals.cpp).
bool stopRequested();
void requestStop();
// What a caught stop signal makes readable (and leaves so), for a wait to wake on; -1
// before catchStopSignals.
int stopSignalDescriptor();

// A thread that wakes SDL's wait for input when a stop signal comes, by an event of its
// own, so that wait needs no periodic look at the flag.
class StopWatcher {
 public:
  StopWatcher() = default;
  ~StopWatcher();
  StopWatcher(const StopWatcher&) = delete;
  StopWatcher& operator=(const StopWatcher&) = delete;
  // Starts the watch once SDL's events are up; without a caught signal, or when no thread
  // can start, there is none.
  void start();
  bool watching() const { return thread_.joinable(); }

 private:
  void watch();

  std::array<int, 2> ending_{-1, -1};  // written when the watch is to end
  std::thread thread_;
};

struct SdlHost::Impl {
  QuietAlsa quietAlsa;          // outlives SDL, which may report through it to the end
  XErrorsQuietAtTheEnd quietX;  // before SDL starts, after it has quit
  SdlSubsystems subsystems;     // SDL quits after everything below is gone
  StopWatcher stopWatcher;
  std::unique_ptr<SDL_Window, SdlDeleter> window;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture;
  AudioDevice audio;
  std::unique_ptr<Speech> speech;  // made when speech is first turned on (sdl_speech.cpp)

  std::vector<std::uint32_t> frame;  // the last presented screen, 0xAARRGGBB
  bool haveFrame = false;
  bool repaint = false;  // the window system lost what was shown
  bool graphics = false;
  WindowStart windowStart = WindowStart::window;  // how the window shows the first time
  bool shownBefore = false;
  Uint64 placedBy = 0;  // SDL's ticks until which the window manager is placing the window

  std::deque<InputEvent> input;  // gathered by the last pumps, not yet handed out
  FullScreenKeys fullScreenKeys;
  // The volume and the mute as played, and where a change of them (or of full screen) is
  // kept; nothing is kept without one (the backend's tests).
  Settings sound{};
  RememberedSettings* remembered = nullptr;
  bool soundKeyText = false;  // the text a volume key may make right after it is not a key
  // A digit given by its key's place: the text that key types, which comes after it and
  // before the next key press, is not a second key.
  bool placedKeyText = false;
  // The game waits while the window is out of sight, and while it has lost the keyboard
  // focus it had, as it waits when hidden; `toldAway` is what the platform was last told.
  bool outOfSight = false;
  bool focusLost = false;
  bool toldAway = false;
  MouseReport pointer{};
  Nanos pumpedAt = 0;       // the stamp of what the current pump gathers
  bool justWaited = false;  // the last call was a wait, which asked the display itself

  bool openWindow(std::string& error);
  // A renderer of the kind asked for (SDL_RENDERER_ACCELERATED or _SOFTWARE) and the
  // screen's texture on it; neither when SDL cannot make them.
  void openRenderer(std::uint32_t kind);
  void openAudio();
  void show();
  // While the window is being placed: made small enough that it fits the usable desktop.
  void keepOnTheDesktop();
  void toggleFullScreen();
  // A volume or mute key: played at once, kept in the settings.
  void changeSound(SoundKey key);
  // Speech on (reaching the daemon the first time) or off, kept in the settings, and said.
  void startSpeech();
  void toggleSpeech();
  // Draws the last frame when the window shows and something is to be drawn; nothing is
  // rendered while the window is minimised or hidden.
  void repaintIfNeeded();
  // Integer scaling while the window holds the whole screen, shrinking to fit below that.
  void fitScale();
  void handle(const SDL_Event& event);
  // Closed, out of sight and back in sight, the focus lost and back, or to be drawn again.
  void windowChanged(Uint8 change);
  // Tells the platform when the window goes away or comes back, in sight and focus alike.
  void awayChanged();
  void addKey(std::string key);
  void addPointer();
};

}  // namespace pathsong
