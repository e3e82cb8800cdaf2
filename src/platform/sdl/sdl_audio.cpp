// sdl_audio.cpp -- the tone generator on an SDL audio device, or silence without one.
#include <dlfcn.h>

#include <iostream>

#include "platform/sdl/sdl_host_impl.h"

namespace pathsong {

namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kBufferSamples = 512;  // about 11 ms at 48 kHz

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

void SdlHost::Impl::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "pathsong: no audio device (" << SDL_GetError() << "); the tones are silent\n";
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = fillAudio;
  // The device opens paused; the synth is made again for the rate it really gives, in
  // the same place, before it starts.
  audio.synth.emplace(kWantedRate);
  wanted.userdata = &*audio.synth;
  SDL_AudioSpec obtained{};
  audio.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio.id == 0) {
    std::cerr << "pathsong: no audio device (" << SDL_GetError() << "); the tones are silent\n";
    audio.synth.reset();
    return;
  }
  audio.synth.emplace(obtained.freq);
  SDL_PauseAudioDevice(audio.id, 0);
}

void SdlHost::startTone(double hertz, double seconds) {
  if (impl_->audio.id != 0) {
    // The wave table is built outside the lock, so the callback never waits for it.
    impl_->audio.synth->prepare(hertz);
    SDL_LockAudioDevice(impl_->audio.id);
    impl_->audio.synth->start(hertz, seconds);
    SDL_UnlockAudioDevice(impl_->audio.id);
  }
}

void SdlHost::stopTone() {
  if (impl_->audio.id != 0) {
    SDL_LockAudioDevice(impl_->audio.id);
    impl_->audio.synth->stop();
    SDL_UnlockAudioDevice(impl_->audio.id);
  }
}

bool SdlHost::audioAvailable() const {
  return impl_->audio.id != 0;
}

int SdlHost::audioSampleRate() const {
  return impl_->audio.synth ? impl_->audio.synth->sampleRate() : 0;
}

}  // namespace pathsong
