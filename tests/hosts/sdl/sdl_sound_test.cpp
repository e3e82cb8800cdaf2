// sdl_sound_test.cpp -- the desktop's volume and mute: keys, ramps, the device, remembering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "hosts/sdl/tone_synth.h"
#include "machine/platform.h"
#include "sdl_test_host.h"
#include "shell/settings.h"
#include "shell/sound_level.h"

namespace pathsong {
namespace {

using testing::drainKeys;
using testing::measuredHertz;
using testing::openHost;
using testing::pump;
using testing::pushKey;
using testing::pushText;

float peakOf(std::span<const float> samples) {
  float peak = 0;
  for (const float s : samples) {
    peak = std::max(peak, std::abs(s));
  }
  return peak;
}

// The level a changed tone is heard at against the same tone unchanged (at level 1), sample
// by sample where the wave is far enough from zero to tell.
std::vector<std::pair<std::size_t, double>> levelsAgainst(std::span<const float> heard,
                                                          std::span<const float> reference) {
  std::vector<std::pair<std::size_t, double>> levels;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    if (std::abs(reference[i]) > kToneLevel / 10) {
      levels.emplace_back(i, static_cast<double>(heard[i]) / reference[i]);
    }
  }
  return levels;
}

TEST(SdlSound, KeysWithCtrlChangeTheSoundAndNeverReachTheGame) {
  auto host = openHost();
  ASSERT_TRUE(host);
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    const char* text;  // what SDL may type for it right after, "" for nothing
    int volume;
    bool muted;
  } presses[] = {
      {SDLK_MINUS, KMOD_LCTRL, "-", kDefaultVolume - 10, false},
      {SDLK_KP_MINUS, KMOD_RCTRL, "-", kDefaultVolume - 20, false},
      {SDLK_EQUALS, KMOD_LCTRL, "=", kDefaultVolume - 10, false},
      {SDLK_PLUS, KMOD_LCTRL | KMOD_LSHIFT, "+", kDefaultVolume, false},
      {SDLK_KP_PLUS, KMOD_LCTRL, "+", kDefaultVolume + 10, false},
      {SDLK_m, KMOD_LCTRL, "", kDefaultVolume + 10, true},
      {SDLK_m, KMOD_RCTRL, "", kDefaultVolume + 10, false},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(SDL_GetKeyName(p.key));
    pushKey(p.key, p.mod);
    if (*p.text != '\0') {
      pushText(p.text);
    }
    pump(*host);
    EXPECT_TRUE(drainKeys(*host).empty());
    EXPECT_EQ(host->sound().volume, p.volume);
    EXPECT_EQ(host->sound().muted, p.muted);
  }
  // Without Ctrl, or with Alt too, they are the game's keys (or nothing) as before.
  pushKey(SDLK_MINUS);
  pushText("-");
  pushKey(SDLK_m, KMOD_LCTRL | KMOD_LALT);
  pushText("m");
  pump(*host);
  EXPECT_EQ(drainKeys(*host), (std::vector<std::string>{"-", "m"}));
  EXPECT_EQ(host->sound().volume, kDefaultVolume + 10);
}

TEST(SdlSound, TheVolumeStopsAtItsEndsAndMutingGivesNoGain) {
  Settings settings;
  for (int i = 0; i < 12; ++i) {
    settings = afterSoundKey(settings, SoundKey::louder);
  }
  EXPECT_EQ(settings.volume, kMaxVolume);
  EXPECT_DOUBLE_EQ(volumeGain(settings), 1.0);
  for (int i = 0; i < 12; ++i) {
    settings = afterSoundKey(settings, SoundKey::quieter);
  }
  EXPECT_EQ(settings.volume, kMinVolume);
  EXPECT_DOUBLE_EQ(volumeGain(settings), 0.0);
  EXPECT_DOUBLE_EQ(volumeGain(Settings{50, false, false}), 0.25);
  EXPECT_DOUBLE_EQ(volumeGain(Settings{50, true, false}), 0.0);
}

// A change of volume while a tone sounds: the level moves in a ramp (no step larger than
// the wave's own), and the pitch and the tone's end stay where they were.
TEST(SdlSound, AChangeWhileATonePlaysRampsAndKeepsPitchAndLength) {
  constexpr int kRate = 48000;
  const struct {
    const char* name;
    double from;
    double to;
  } changes[] = {{"down", 1.0, 0.25}, {"up", 0.25, 1.0}, {"mute", 1.0, 0.0}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    ToneSynth plain(kRate);  // at level 1 throughout
    ToneSynth changed(kRate);
    changed.setVolume(c.from);
    plain.start(1000, 0.5);
    changed.start(1000, 0.5);
    std::vector<float> before(kRate / 10);
    plain.render(before);
    changed.render(before);
    changed.setVolume(c.to);
    std::vector<float> heard(kRate / 2);
    std::vector<float> reference(kRate / 2);
    changed.render(heard);
    plain.render(reference);
    // The level goes from one to the other by at most a ramp's share a sample (no jump, no
    // click), and after the ramp the wave is the plain one at the new level.
    const double ramp = kVolumeRampSeconds * kRate;
    const auto levels = levelsAgainst(heard, reference);
    ASSERT_FALSE(levels.empty());
    EXPECT_LE(std::abs(levels.front().second - c.from), (levels.front().first + 1) / ramp + 1e-4);
    for (std::size_t k = 1; k < levels.size(); ++k) {
      const auto [i, level] = levels[k];
      const auto [before, previous] = levels[k - 1];
      ASSERT_LE(std::abs(level - previous), (i - before) / ramp + 1e-4) << i;
      if (i > ramp + 1) {
        ASSERT_NEAR(level, c.to, 1e-4) << i;
      }
    }
    if (c.to > 0) {
      const std::span<const float> steady(heard.begin() + kRate / 20,
                                          heard.begin() + 6 * kRate / 20);
      EXPECT_NEAR(measuredHertz(steady, kRate), 1000, 4);
    }
    // Both end together: the tone's last sample is where it was planned.
    const auto end = static_cast<std::size_t>(0.4 * kRate);
    EXPECT_EQ(heard[end + static_cast<std::size_t>(kToneFadeSeconds * kRate) + 2], 0.0F);
    EXPECT_EQ(plain.silent(), changed.silent());
  }
}

TEST(SdlSound, AToneStartedWhileMutedIsSilentAndUnmutedBeforeItStartsIsFull) {
  constexpr int kRate = 48000;
  ToneSynth synth(kRate);
  synth.setVolume(0.0);
  synth.start(500, 0.1);
  std::vector<float> samples(kRate / 10);
  synth.render(samples);
  EXPECT_EQ(peakOf(samples), 0.0F);
  // Changed while nothing sounds, the next tone starts at the new level at once.
  std::vector<float> rest(kRate / 10);
  synth.render(rest);
  synth.setVolume(0.25);
  synth.start(500, 0.1);
  synth.render(samples);
  EXPECT_NEAR(peakOf(samples), kToneLevel * 0.25F, kToneLevel * 0.03F);
}

// The device is open while tones sound and closed a second after the last has faded, so
// SDL's audio thread stops waking; the next tone opens it again.
TEST(SdlSound, TheDeviceClosesWhileSilentAndOpensForTheNextTone) {
  auto host = openHost();
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->audioAvailable());
  const auto waitAWhile = [&](Nanos seconds) {
    const Nanos until = host->monotonicNow() + seconds;
    while (host->monotonicNow() < until) {
      host->waitForInput(until);
    }
  };
  waitAWhile(kNanosPerSecond / 100);
  EXPECT_FALSE(host->audioOpen()) << "nothing has sounded yet";
  host->startTone(1000, 0.05);
  EXPECT_TRUE(host->audioOpen());
  waitAWhile(kNanosPerSecond / 2);
  EXPECT_TRUE(host->audioOpen()) << "a demonstration's next tone is near";
  waitAWhile(kNanosPerSecond);
  EXPECT_FALSE(host->audioOpen());
  host->startTone(500, 0.05);
  EXPECT_TRUE(host->audioOpen());
  EXPECT_GT(host->audioSampleRate(), 0);
}

class SdlSoundRemembered : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "pathsong-sound-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  SettingsFile file() {
    return SettingsFile((folder_ / "pathsong" / "settings").string(),
                        [this](std::string_view line) { lines_.emplace_back(line); });
  }
  std::filesystem::path folder_;
  std::vector<std::string> lines_;
};

// A run sets the volume and mutes, ends, and the next run starts at that volume and muted.
TEST_F(SdlSoundRemembered, TheNextRunStartsWithTheSoundTheLastOneLeft) {
  testing::chooseHeadlessDrivers();
  {
    SettingsFile settingsFile = file();
    RememberedSettings settings(settingsFile, SettingsChoice{});
    std::string error;
    auto host = SdlHost::create(error, WindowStart::window, &settings);
    ASSERT_TRUE(host) << error;
    pushKey(SDLK_MINUS, KMOD_LCTRL);
    pushKey(SDLK_MINUS, KMOD_LCTRL);
    pushKey(SDLK_m, KMOD_LCTRL);
    pushKey(SDLK_RETURN, KMOD_LALT);  // full screen is kept too
    pump(*host);
  }
  SettingsFile settingsFile = file();
  RememberedSettings settings(settingsFile, SettingsChoice{});
  EXPECT_EQ(settings.current(), (Settings{kDefaultVolume - 20, true, true}));
  std::string error;
  auto host = SdlHost::create(error, WindowStart::window, &settings);
  ASSERT_TRUE(host) << error;
  EXPECT_EQ(host->sound(), settings.current());
  EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace pathsong
