// sdl_host.h -- the real backend: a window, audio, keyboard and mouse on SDL2.
//
// This header does not include SDL, so the program's entry stays free of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/host.h"
#include "shell/command_line.h"
#include "shell/settings.h"

namespace pathsong {

class SdlHost final : public Host {
 public:
  // Opens the display (a hidden window until the graphics session begins) and the audio
  // device. Returns nothing and a one-line reason when there is no display; a missing
  // audio device only makes the tones silent, with a note on stderr. The window first shows
  // in full screen when `start` asks for it. With `settings` the tones play at its volume
  // and mute, and a change of them or of full screen is kept there.
  static std::unique_ptr<SdlHost> create(std::string& error,
                                         WindowStart start = WindowStart::window,
                                         RememberedSettings* settings = nullptr);
  // Makes SIGTERM, SIGINT and SIGHUP (each unless ignored already) a request to stop that
  // quitRequested reports, before or after create: the program calls it first of all, so
  // no moment of its start-up ends by the signals' default action.
  static void catchStopSignals();
  struct Impl;
  class Token {
    friend class SdlHost;
    Token() = default;
  };
  // Only create() can make the token, so only create() builds a backend.
  SdlHost(Token token, std::unique_ptr<Impl> impl);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Nanos monotonicNow() override;
  WallClock wallClock() override;
  void waitUntil(Nanos deadline) override;
  void waitForInput(Nanos deadline) override;
  void beginGraphics() override;
  void endGraphics() override;
  void present(const Pixels& pixels, const Palette& palette) override;
  void pumpEvents() override;
  bool nextInput(InputEvent& event) override;
  bool pointerPresent() override;
  void hideSystemCursor() override;
  bool quitRequested() override;
  void startTone(double hertz, double seconds) override;
  void stopTone() override;
  void tellTerminal(std::string_view line) override;

  // For the backend's own tests: whether tones reach a device, the device's sample rate,
  // and the presented frame read back as 0xRRGGBB per screen pixel.
  bool audioAvailable() const;
  int audioSampleRate() const;
  bool readFrame(std::vector<std::uint32_t>& rgb);
  bool fullScreen() const;
  // The volume and the mute the tones play at now, and whether the device is open.
  Settings sound() const;
  bool audioOpen() const;
  // Resizes the window as a person dragging its edge would, for the scaling tests.
  void resizeWindow(int width, int height);

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pathsong
