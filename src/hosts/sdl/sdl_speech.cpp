// sdl_speech.cpp -- speech-dispatcher on a thread of its own: one utterance at a time, the
// newest waiting one kept, a result said at once.
#include "hosts/sdl/sdl_speech.h"

#include <libspeechd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "hosts/sdl/sdl_host_impl.h"
#include "shell/terminal_text.h"

namespace pathsong {

namespace {

using Clock = std::chrono::steady_clock;

// Should the daemon never tell that an utterance ended, the next one goes out after about
// as long as a slow voice takes to say it.
constexpr auto kLeastSpeakingTime = std::chrono::seconds(2);
constexpr auto kSpeakingTimePerCharacter = std::chrono::milliseconds(120);
// How long the program's end waits for its last words to be handed to the daemon.
constexpr auto kLastWordsWait = std::chrono::seconds(1);

struct Utterance {
  std::string words;
  Urgency urgency = Urgency::polite;
};

}  // namespace

struct Speech::Voice {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Utterance> waiting;
  std::size_t speaking = 0;      // the daemon's number of the utterance being said, 0: none
  std::size_t lastFinished = 0;  // the highest number told ended or cancelled
  Clock::time_point speakingUntil{};
  bool stopping = false;
  bool finished = false;  // the thread has handed over its last words
  bool dead = false;      // no daemon: everything is dropped

  void run();
  bool connect(SPDConnection*& connection);
  void finishedSpeaking(std::size_t number);
};

namespace {

// The library's callbacks carry no pointer of ours, only the daemon's number of the
// utterance; they reach the one voice of the process through this.
std::atomic<Speech::Voice*> gListening{nullptr};

void onFinished(std::size_t number, std::size_t /*client*/, SPDNotificationType /*type*/) {
  if (Speech::Voice* voice = gListening.load()) {
    voice->finishedSpeaking(number);
  }
}

Clock::duration speakingTime(const std::string& words) {
  return kLeastSpeakingTime + kSpeakingTimePerCharacter * static_cast<Clock::rep>(words.size());
}

}  // namespace

bool isSpeechKey(const SDL_Keysym& key) {
  return (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0 && key.sym == SDLK_s;
}

void Speech::Voice::finishedSpeaking(std::size_t number) {
  {
    const std::lock_guard lock(mutex);
    lastFinished = std::max(lastFinished, number);
    if (number == speaking) {
      speaking = 0;
    }
  }
  changed.notify_all();
}

bool Speech::Voice::connect(SPDConnection*& connection) {
  char* error = nullptr;
  // SPEECHD_ADDRESS, when set, names the daemon; otherwise the user's own, started when
  // it does not run yet, as screen readers do.
  connection = spd_open2("pathsong", "game", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (connection == nullptr) {
    const std::string why = error != nullptr ? error : "no answer";
    std::free(error);
    writeTerminalLine(stderr, "cannot speak: speech-dispatcher does not answer (" + why +
                                  "); the game plays on without speech");
    return false;
  }
  connection->callback_end = onFinished;
  connection->callback_cancel = onFinished;
  spd_set_notification_on(connection, SPD_END);
  spd_set_notification_on(connection, SPD_CANCEL);
  return true;
}

void Speech::Voice::run() {
  SPDConnection* connection = nullptr;
  const bool connected = connect(connection);
  std::unique_lock lock(mutex);
  if (!connected) {
    dead = true;
    waiting.reset();
  }
  while (connected) {
    const auto ready = [this] {
      return stopping || (waiting && (speaking == 0 || waiting->urgency == Urgency::assertive));
    };
    if (speaking != 0) {
      if (!changed.wait_until(lock, speakingUntil, ready)) {
        speaking = 0;  // the daemon never told: go on
        continue;
      }
    } else {
      changed.wait(lock, ready);
    }
    if (!waiting) {
      break;  // stopping, with nothing left to say
    }
    const Utterance utterance = std::move(*std::exchange(waiting, std::nullopt));
    const bool last = stopping;
    lock.unlock();
    if (utterance.urgency == Urgency::assertive) {
      spd_cancel(connection);
    }
    const int number = spd_say(connection, SPD_MESSAGE, utterance.words.c_str());
    lock.lock();
    const auto said = static_cast<std::size_t>(number > 0 ? number : 0);
    speaking = said > lastFinished ? said : 0;
    speakingUntil = Clock::now() + speakingTime(utterance.words);
    if (last) {
      break;
    }
  }
  finished = true;
  lock.unlock();
  changed.notify_all();
  if (connection != nullptr) {
    gListening.store(nullptr);
    // The daemon keeps what it was given and says it after the program has gone.
    spd_close(connection);
  }
}

Speech::Speech() : voice_(std::make_shared<Voice>()) {
  gListening.store(voice_.get());
  try {
    std::thread([voice = voice_] { voice->run(); }).detach();
  } catch (const std::system_error&) {
    writeTerminalLine(stderr, "cannot speak: no thread for speech; the game plays on without it");
    gListening.store(nullptr);
    voice_->dead = true;
  }
}

Speech::~Speech() {
  std::unique_lock lock(voice_->mutex);
  voice_->stopping = true;
  voice_->changed.notify_all();
  // A daemon that does not answer keeps the thread; the program does not wait for it.
  voice_->changed.wait_for(lock, kLastWordsWait,
                           [this] { return voice_->finished || voice_->dead; });
  if (gListening.load() == voice_.get()) {
    gListening.store(nullptr);
  }
}

void Speech::say(std::string_view words, Urgency urgency) {
  {
    const std::lock_guard lock(voice_->mutex);
    if (voice_->dead || voice_->stopping) {
      return;
    }
    // A polite announcement not yet spoken gives way to the newer one; a result waiting
    // stays a result.
    const bool result = voice_->waiting && voice_->waiting->urgency == Urgency::assertive;
    if (result && urgency == Urgency::polite) {
      voice_->waiting->words += ' ';
      voice_->waiting->words += words;
    } else {
      voice_->waiting = Utterance{std::string(words), urgency};
    }
  }
  voice_->changed.notify_all();
}

namespace {

constexpr std::string_view kSpeechOn = "Speech on.";
constexpr std::string_view kSpeechOff = "Speech off.";

}  // namespace

void SdlHost::Impl::startSpeech() {
  if (!speech) {
    speech = std::make_unique<Speech>();
  }
}

void SdlHost::Impl::toggleSpeech() {
  if (sound.speak) {
    speech->say(kSpeechOff, Urgency::assertive);
  } else {
    startSpeech();
    speech->say(kSpeechOn, Urgency::assertive);
  }
  sound.speak = !sound.speak;
  if (remembered != nullptr) {
    remembered->setSpeak(sound.speak);
  }
}

void SdlHost::announce(std::string_view words, Urgency urgency) {
  if (impl_->sound.speak && impl_->speech) {
    impl_->speech->say(words, urgency);
  }
}

}  // namespace pathsong
