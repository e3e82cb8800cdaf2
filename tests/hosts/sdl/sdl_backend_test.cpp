// sdl_backend_test.cpp -- the real backend under SDL's offscreen video and disk audio.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cmath>
#include <complex>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/sdl_process_limits.h"
#include "hosts/sdl/tone_synth.h"
#include "machine/key_strings.h"
#include "machine/platform.h"
#include "machine/screen.h"
#include "sdl_test_host.h"

namespace pathsong {
namespace {

using testing::chooseHeadlessDrivers;
using testing::drainInput;
using testing::drainKeys;
using testing::measuredHertz;
using testing::openHost;
using testing::pump;
using testing::pushButton;
using testing::pushKey;
using testing::pushText;

// Blocks of 40 x 30 pixels, each of its own colour along the rows.
Pixels blockPattern() {
  Pixels pixels{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>((x / 40 + y / 30) % 16);
    }
  }
  return pixels;
}

// What the window shows for a pixel of the default palette: each 6-bit component as
// v x 255 / 63, packed as 0xRRGGBB.
std::uint32_t shownColour(std::uint8_t pixel) {
  const ColourRegister& c = defaultPalette()[pixel];
  return static_cast<std::uint32_t>(c.red * 255 / 63) << 16 |
         static_cast<std::uint32_t>(c.green * 255 / 63) << 8 |
         static_cast<std::uint32_t>(c.blue * 255 / 63);
}

TEST(SdlBackend, APresentedFrameReadsBackInItsColours) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  const Pixels pixels = blockPattern();
  host->present(pixels, defaultPalette());
  std::vector<std::uint32_t> rgb;
  ASSERT_TRUE(host->readFrame(rgb));
  for (const auto& [x, y] :
       {std::pair{0, 0}, {639, 479}, {41, 0}, {300, 200}, {639, 0}, {0, 479}}) {
    EXPECT_EQ(rgb[y * kScreenWidth + x], shownColour(pixels[y * kScreenWidth + x]))
        << x << "," << y;
  }
  EXPECT_EQ(rgb[0], 0x000000U);
  EXPECT_EQ(rgb[15 * 40 + 0], 0xFFFFFFU);  // pixel value 15 at (600, 0)
}

// Below the screen's own size the picture shrinks to fit, keeping its aspect, instead of
// being cut off at the nearest whole scale of 1; at and above it whole scales stay.
TEST(SdlBackend, ASmallWindowShowsTheWholeScreenShrunk) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  const Pixels pixels = blockPattern();
  host->present(pixels, defaultPalette());
  struct Size {
    int width;
    int height;
  };
  // The offscreen driver keeps the framebuffer of the window's first size (640 x 480 here)
  // when the window grows, so only smaller sizes can be read back; the real window test
  // plays at whole scales.
  for (const Size& size :
       {Size{320, 240}, Size{400, 200}, Size{200, 400}, Size{639, 479}, Size{640, 480}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    host->resizeWindow(size.width, size.height);
    std::vector<std::uint32_t> rgb;
    ASSERT_TRUE(host->readFrame(rgb));
    // The middles of blocks in every corner and the centre are all on the window.
    for (const auto& [x, y] : {std::pair{20, 15}, {620, 15}, {20, 465}, {620, 465}, {300, 225}}) {
      EXPECT_EQ(rgb[y * kScreenWidth + x], shownColour(pixels[y * kScreenWidth + x]))
          << x << "," << y;
    }
  }
}

TEST(SdlBackend, TheWindowStartsInFullScreenWhenAsked) {
  chooseHeadlessDrivers();
  for (const WindowStart start : {WindowStart::window, WindowStart::fullScreen}) {
    std::string error;
    auto host = SdlHost::create(error, start);
    ASSERT_TRUE(host) << error;
    host->beginGraphics();
    EXPECT_EQ(host->fullScreen(), start == WindowStart::fullScreen);
  }
}

TEST(SdlBackend, KeyEventsArriveAsKeyStrings) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  pump(*host);
  drainKeys(*host);
  pushText("a");
  pushKey(SDLK_ESCAPE);
  pushKey(SDLK_RETURN);
  pushKey(SDLK_BACKSPACE);
  pushKey(SDLK_F1);
  pushKey(SDLK_F11);
  pushKey(SDLK_F12);
  pushKey(SDLK_UP);
  pushKey(SDLK_DELETE);
  pushKey(SDLK_RETURN, KMOD_LALT);  // full screen: the game never sees it
  pushKey(SDLK_LSHIFT);             // no character, no key string
  pushText("7");
  pump(*host);
  const std::vector<std::string> expected{"a",
                                          "\x1b",
                                          "\r",
                                          "\b",
                                          functionKey(1),
                                          functionKey(11),
                                          functionKey(12),
                                          extendedKey(ScanCode::up),
                                          extendedKey(ScanCode::del),
                                          "7"};
  EXPECT_EQ(drainKeys(*host), expected);
}

TEST(SdlBackend, APressAndItsReleaseInOnePumpStayTwoStampedChanges) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  pushButton(SDL_MOUSEBUTTONDOWN, 100, 200);
  pushButton(SDL_MOUSEBUTTONUP, 100, 200);
  const Nanos before = host->monotonicNow();
  pump(*host);
  std::vector<MouseReport> changes;
  for (const InputEvent& event : drainInput(*host)) {
    if (event.kind == InputEvent::Kind::pointer) {
      changes.push_back(event.pointer);
      EXPECT_GE(event.time, before);
      EXPECT_LE(event.time, host->monotonicNow());
    }
  }
  const std::vector<MouseReport> expected{{100, 200, true, false}, {100, 200, false, false}};
  EXPECT_EQ(changes, expected);
}

// Out of sight, or without the keyboard focus the window had, the game waits: each change
// of that is one stamped change, in order, whichever of the two comes first or goes last.
TEST(SdlBackend, WindowEventsAwayAndBackAreStampedChanges) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  pump(*host);
  drainInput(*host);
  constexpr int kNone = -1;
  constexpr int kHidden = static_cast<int>(InputEvent::Kind::hidden);
  constexpr int kShown = static_cast<int>(InputEvent::Kind::shown);
  const struct {
    const char* name;
    Uint8 change;
    int kind;
  } steps[] = {
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, kHidden},
      {"hidden (unmapped) as well", SDL_WINDOWEVENT_HIDDEN, kNone},
      {"restored", SDL_WINDOWEVENT_RESTORED, kShown},
      {"shown (mapped) as well", SDL_WINDOWEVENT_SHOWN, kNone},
      {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, kNone},
      {"exposed", SDL_WINDOWEVENT_EXPOSED, kNone},
      {"focus lost: the keys go elsewhere", SDL_WINDOWEVENT_FOCUS_LOST, kHidden},
      {"exposed without the focus", SDL_WINDOWEVENT_EXPOSED, kNone},
      {"focus back", SDL_WINDOWEVENT_FOCUS_GAINED, kShown},
      {"focus lost again", SDL_WINDOWEVENT_FOCUS_LOST, kHidden},
      {"minimised without the focus", SDL_WINDOWEVENT_MINIMIZED, kNone},
      {"restored without the focus", SDL_WINDOWEVENT_RESTORED, kNone},
      {"and the focus back", SDL_WINDOWEVENT_FOCUS_GAINED, kShown},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = step.change;
    SDL_PushEvent(&event);
    const Nanos before = host->monotonicNow();
    pump(*host);
    std::vector<int> kinds;
    for (const InputEvent& input : drainInput(*host)) {
      if (input.kind == InputEvent::Kind::hidden || input.kind == InputEvent::Kind::shown) {
        kinds.push_back(static_cast<int>(input.kind));
        EXPECT_GE(input.time, before);
      }
    }
    EXPECT_EQ(kinds, step.kind == kNone ? std::vector<int>{} : std::vector<int>{step.kind});
  }
}

TEST(SdlBackend, AWaitWithoutADeadlineEndsWhenAnEventComes) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  pump(*host);
  drainInput(*host);
  // Pushed from another thread a little later, as the window system would deliver it.
  SDL_Thread* pusher = SDL_CreateThread(
      [](void*) {
        SDL_Delay(50);
        pushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
        return 0;
      },
      "pusher", nullptr);
  host->waitForInput(kNever);
  SDL_WaitThread(pusher, nullptr);
  pump(*host);
  EXPECT_FALSE(drainInput(*host).empty());
}

TEST(SdlBackend, AWaitForInputEndsWhenAnEventComesOrAtItsDeadline) {
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  pump(*host);
  drainInput(*host);
  // An event that is waiting ends the wait at once, long before its deadline.
  pushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  const Nanos far = host->monotonicNow() + 60 * kNanosPerSecond;
  host->waitForInput(far);
  EXPECT_LT(host->monotonicNow(), far);
  pump(*host);
  EXPECT_FALSE(drainInput(*host).empty());
  // With nothing to come the wait lasts until its deadline.
  pump(*host);
  drainInput(*host);
  const Nanos soon = host->monotonicNow() + 3 * pollInterval;
  host->waitForInput(soon);
  EXPECT_GE(host->monotonicNow(), soon);
}

// Each signal, raised before the backend exists or while it runs, is a request to stop and
// never the process's end. The flag lasts for the process, so each case runs in a child.
TEST(SdlBackend, StopSignalsBecomeAQuitRequestBeforeAndAfterTheBackendOpens) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (const bool beforeOpening : {true, false}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (beforeOpening ? " before" : " after"));
      EXPECT_EXIT(
          {
            SdlHost::catchStopSignals();
            if (beforeOpening) {
              std::raise(signal);
            }
            auto host = openHost();
            pump(*host);
            const bool early = host->quitRequested();
            std::raise(signal);
            pump(*host);
            std::_Exit(early == beforeOpening && host->quitRequested() ? 0 : 1);
          },
          ::testing::ExitedWithCode(0), "");
    }
  }
}

TEST(SdlBackend, ToneTimingHoldsWithOrWithoutADevice) {
  auto host = openHost();
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->audioAvailable()) << "the disk driver gives a device";
  EXPECT_GT(host->audioSampleRate(), 0);
  // The platform keeps the tone's time on the real clock: a second tone waits out the first.
  Platform platform(*host);
  platform.playTone(1000, 3);
  EXPECT_TRUE(platform.toneSounding());
  const Nanos firstStarted = host->monotonicNow();
  platform.playTone(500, 3);
  EXPECT_GE(host->monotonicNow() - firstStarted,
            std::llround(toneSeconds(3) * 0.99 * kNanosPerSecond));
  platform.playTone(500, 0);
  EXPECT_FALSE(platform.toneSounding());
}

TEST(SdlBackend, ToneSynthSquareWaveAtTheExactPitchWithoutClicks) {
  const struct {
    int rate;
    double hertz;
  } cases[] = {{48000, 500}, {48000, 3000}, {44100, 1500}, {48000, 1234.5}, {22050, 2500}};
  for (const auto& c : cases) {
    ToneSynth synth(c.rate);
    synth.start(c.hertz, 2.0);
    std::vector<float> samples(static_cast<std::size_t>(c.rate));
    synth.render(samples);
    // 48000 / 3000 is whole but 44100 / 1500 is not: the period is never rounded.
    EXPECT_NEAR(measuredHertz(samples, c.rate), c.hertz, 1.0) << c.hertz << " Hz at " << c.rate;
    float peak = 0;
    for (const float s : samples) {
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, kToneLevel * 1.01F);
    EXPECT_GE(peak, kToneLevel * 0.9F);
    // The start ramps up: the first sample is far below full level.
    EXPECT_LT(std::abs(samples[0]), kToneLevel * 0.05F);
  }
}

TEST(SdlBackend, ToneSynthEndsWithAShortFadeAndThenSilence) {
  constexpr int kRate = 48000;
  ToneSynth synth(kRate);
  synth.start(500, 0.01);
  std::vector<float> samples(kRate / 10);
  synth.render(samples);
  const auto fade = static_cast<std::size_t>(kToneFadeSeconds * kRate);
  const std::size_t end = kRate / 100;
  // During the fade the level falls steadily to nothing.
  for (std::size_t i = end; i < end + fade + 2; ++i) {
    EXPECT_LE(std::abs(samples[i]),
              kToneLevel * (1.0F - static_cast<float>(i - end) / fade) + 0.02F)
        << i;
  }
  for (std::size_t i = end + fade + 2; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0.0F) << i;
  }
}

TEST(SdlBackend, ToneSynthHighTonesAreBandLimited) {
  // A naive square wave of 5 kHz at 48 kHz jumps from -1 to 1 between two samples; the
  // band-limited one takes its edge over a few samples, so some samples lie between.
  ToneSynth synth(48000);
  synth.start(5000, 1.0);
  std::vector<float> samples(4800);
  synth.render(samples);
  int between = 0;
  for (std::size_t i = 200; i < samples.size(); ++i) {
    between += std::abs(samples[i]) < kToneLevel * 0.9F ? 1 : 0;
  }
  EXPECT_GT(between, 400);
}

// The power of the harmonics at whole multiples of `hertz` (a whole number of hertz, so a
// one-second window holds whole periods of each) against all the rest.
struct Spectrum {
  double fundamental = 0;
  double inharmonic = 0;
};

Spectrum spectrumOf(const std::vector<float>& samples, int rate, double hertz) {
  const auto n = static_cast<double>(samples.size());
  double total = 0;
  for (const float s : samples) {
    total += static_cast<double>(s) * s;
  }
  total /= n;
  Spectrum spectrum;
  double harmonics = 0;
  for (int k = 1; k * hertz < rate / 2.0; ++k) {
    const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi * k * hertz / rate);
    std::complex<double> turn = 1.0;
    std::complex<double> sum = 0.0;
    for (const float s : samples) {
      sum += static_cast<double>(s) * turn;
      turn *= step;
    }
    const double power = 2.0 * std::norm(sum) / (n * n);
    harmonics += power;
    if (k == 1) {
      spectrum.fundamental = power;
    }
  }
  spectrum.inharmonic = std::max(total - harmonics, 1e-30);
  return spectrum;
}

TEST(SdlBackend, ToneSynthEveryPadAndTheBeepHaveNoInharmonicWhistle) {
  // Every pad's tone and the error beep, at the rates a device commonly gives: whatever
  // folds back from above half the rate stays 45 dB under the fundamental.
  for (const int rate : {48000, 44100}) {
    for (const double hertz : {500.0, 1000.0, 1500.0, 2000.0, 2500.0, 3000.0, 50.0}) {
      ToneSynth synth(rate);
      synth.start(hertz, 2.0);
      std::vector<float> samples(static_cast<std::size_t>(rate / 10));
      synth.render(samples);  // past the start's ramp
      samples.assign(static_cast<std::size_t>(rate), 0.0F);
      synth.render(samples);
      const Spectrum spectrum = spectrumOf(samples, rate, hertz);
      const double decibels = 10.0 * std::log10(spectrum.inharmonic / spectrum.fundamental);
      EXPECT_LE(decibels, -45.0) << hertz << " Hz at " << rate;
    }
  }
}

// The renderer is chosen by the limits the process starts under: a limit on the user's
// processes only matters when it leaves few threads to start.
TEST(SdlProcessLimits, FewThreadsLeftOnlyUnderATightLimitOnProcesses) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NPROC, &before), 0);
  const auto underSoftLimit = [&](rlim_t soft) {
    rlimit limit = before;
    limit.rlim_cur = soft;
    EXPECT_EQ(setrlimit(RLIMIT_NPROC, &limit), 0);
    const bool few = fewThreadsLeft();
    EXPECT_EQ(setrlimit(RLIMIT_NPROC, &before), 0);
    return few;
  };
  // No limit, or one far above every thread of the machine; one below what this process has.
  struct sysinfo machine {};
  ASSERT_EQ(sysinfo(&machine), 0);
  const rlim_t ample = machine.procs + 1000;
  if (before.rlim_max == RLIM_INFINITY) {
    EXPECT_FALSE(underSoftLimit(RLIM_INFINITY));
  }
  if (before.rlim_max == RLIM_INFINITY || before.rlim_max >= ample) {
    EXPECT_FALSE(underSoftLimit(ample));
  }
  EXPECT_TRUE(underSoftLimit(1));
}

}  // namespace
}  // namespace pathsong
