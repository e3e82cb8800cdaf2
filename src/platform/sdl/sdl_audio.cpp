// sdl_audio.cpp -- the tone generator on an SDL audio device, or silence without one.
#include <algorithm>
#include <iostream>

#include "platform/sdl/sdl_host_impl.h"

namespace pathsong {

namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kBufferSamples = 512;  // about 11 ms at 48 kHz

void fillAudio(void* user, Uint8* stream, int bytes) {
  auto& synth = *static_cast<ToneSynth*>(user);
  synth.render(std::span<float>(reinterpret_cast<float*>(stream),
                                static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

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
  impl_->toneEnds = monotonicNow() + static_cast<Nanos>(seconds * kNanosPerSecond);
  if (impl_->audio.id != 0) {
    // The wave table is built outside the lock, so the callback never waits for it.
    impl_->audio.synth->prepare(hertz);
    SDL_LockAudioDevice(impl_->audio.id);
    impl_->audio.synth->start(hertz, seconds);
    SDL_UnlockAudioDevice(impl_->audio.id);
  }
}

void SdlHost::stopTone() {
  impl_->toneEnds = std::min(impl_->toneEnds, monotonicNow());
  if (impl_->audio.id != 0) {
    SDL_LockAudioDevice(impl_->audio.id);
    impl_->audio.synth->stop();
    SDL_UnlockAudioDevice(impl_->audio.id);
  }
}

// The tone's length is kept on the monotonic clock, so the timing is the same with and
// without a device.
bool SdlHost::toneSounding() {
  return monotonicNow() < impl_->toneEnds;
}

bool SdlHost::audioAvailable() const {
  return impl_->audio.id != 0;
}

int SdlHost::audioSampleRate() const {
  return impl_->audio.synth ? impl_->audio.synth->sampleRate() : 0;
}

}  // namespace pathsong
