// sdl_audio.cpp -- the tone generator on an SDL audio device, or silence without one.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "hosts/sdl/sdl_host_impl.h"
#include "shell/sound_level.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kBufferSamples = 512;  // about 11 ms at 48 kHz
// How long the device stays open after a tone has faded: through a demonstration's pauses,
// so its tones do not each open it again.
constexpr Nanos kSilenceBeforeClosing = kNanosPerSecond;

// The ALSA library reports every failed device on stderr in lines of its own; without a sound
// card that is a screenful before our one line. Its messages go nowhere instead. SDL opens
// the same library by name, so the handler set here is the one it uses.
extern "C" void ignoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/,
                                  int /*error*/, const char* /*format*/, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void fillAudio(void* user, Uint8* stream, int bytes) {
  auto& synth = *static_cast<ToneSynth*>(user);
  synth.render(std::span<float>(reinterpret_cast<float*>(stream),
                                static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

QuietAlsa::QuietAlsa() : library(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
  if (library == nullptr) {
    return;  // no ALSA, nothing to quieten
  }
  const auto set =
      reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set != nullptr) {
    set(ignoreAlsaMessage);
  }
}

QuietAlsa::~QuietAlsa() {
  if (library != nullptr) {
    dlclose(library);
  }
}

AudioDevice::~AudioDevice() {
  finishClosing();
  if (id_ != 0) {
    SDL_CloseAudioDevice(id_);
  }
}

bool AudioDevice::probe() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !open()) {
    writeTerminalLine(
        stderr, std::string("no audio device (") + SDL_GetError() + "); the tones are silent");
    synth_.reset();
    return false;
  }
  available_ = true;
  closesAt_ = 0;  // nothing sounds yet: closed at the first wait
  return true;
}

bool AudioDevice::open() {
  finishClosing();
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = fillAudio;
  // The synth outlives the device; it is made again only when the rate changes.
  if (!synth_) {
    synth_.emplace(kWantedRate);
  }
  wanted.userdata = &*synth_;
  SDL_AudioSpec obtained{};
  id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id_ == 0) {
    return false;
  }
  // The device opens paused, so the synth may be made again for the rate it really gives.
  if (obtained.freq != synth_->sampleRate()) {
    synth_.emplace(obtained.freq);
  }
  synth_->setVolume(volume_);
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void AudioDevice::finishClosing() {
  if (closing_.joinable()) {
    closing_.join();
  }
}

void AudioDevice::startTone(double hertz, double seconds, Nanos now) {
  if (!available_ || (id_ == 0 && !open())) {
    return;  // silent: the platform keeps the tone's time all the same
  }
  // The wave table is built outside the lock, so the callback never waits for it.
  synth_->prepare(hertz);
  SDL_LockAudioDevice(id_);
  synth_->start(hertz, seconds);
  SDL_UnlockAudioDevice(id_);
  closesAt_ = now + static_cast<Nanos>((seconds + kToneFadeSeconds) * kNanosPerSecond) +
              kSilenceBeforeClosing;
}

void AudioDevice::stopTone(Nanos now) {
  if (id_ != 0) {
    SDL_LockAudioDevice(id_);
    synth_->stop();
    SDL_UnlockAudioDevice(id_);
    closesAt_ = std::min(closesAt_, now + kSilenceBeforeClosing);
  }
}

void AudioDevice::setVolume(double gain) {
  volume_ = gain;
  if (id_ != 0) {
    SDL_LockAudioDevice(id_);
    synth_->setVolume(gain);
    SDL_UnlockAudioDevice(id_);
  } else if (synth_) {
    synth_->setVolume(gain);  // no callback runs while the device is closed
  }
}

void AudioDevice::closeIfIdle(Nanos now) {
  if (id_ == 0 || now < closesAt_) {
    return;
  }
  SDL_LockAudioDevice(id_);
  const bool silent = synth_->silent();
  SDL_UnlockAudioDevice(id_);
  if (!silent) {
    closesAt_ = now + kSilenceBeforeClosing;  // a buffer behind the clock: look again later
    return;
  }
  const SDL_AudioDeviceID id = std::exchange(id_, 0);
  try {
    closing_ = std::thread([id] { SDL_CloseAudioDevice(id); });
  } catch (const std::system_error&) {
    // No thread can start (the user's processes at their limit): closed here, which waits
    // for the last buffer to drain, a few milliseconds of a wait in silence.
    SDL_CloseAudioDevice(id);
  }
}

void SdlHost::Impl::openAudio() {
  if (audio.probe()) {
    audio.setVolume(volumeGain(sound));
  }
}

void SdlHost::Impl::changeSound(SoundKey key) {
  sound = afterSoundKey(sound, key);
  if (remembered != nullptr) {
    remembered->setVolume(sound.volume);
    remembered->setMuted(sound.muted);
  }
  audio.setVolume(volumeGain(sound));
}

void SdlHost::startTone(double hertz, double seconds) {
  impl_->audio.startTone(hertz, seconds, monotonicNow());
}

void SdlHost::stopTone() {
  impl_->audio.stopTone(monotonicNow());
}

Settings SdlHost::sound() const {
  return impl_->sound;
}

bool SdlHost::audioOpen() const {
  return impl_->audio.isOpen();
}

bool SdlHost::audioAvailable() const {
  return impl_->audio.available();
}

int SdlHost::audioSampleRate() const {
  return impl_->audio.sampleRate();
}

}  // namespace pathsong
