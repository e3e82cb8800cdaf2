// sdl_speech.h -- the desktop's voice: announcements spoken through speech-dispatcher.
//
// The daemon that Linux screen readers speak through, reached with its own client library.
// Connecting and speaking happen on a thread of their own, so neither a slow daemon nor one
// that never answers holds the game up: the game hands words over and goes on.
#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>

#include "machine/host.h"

namespace pathsong {

// The key that turns speech on and off: Ctrl+S (without Alt). The game never sees it.
bool isSpeechKey(const SDL_Keysym& key);

class Speech {
 public:
  // Connects at once, on its own thread; where no daemon answers, one terminal line says so
  // and everything said afterwards is dropped.
  Speech();
  // Hands over what is still waiting (the program's last words), then lets go.
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // A polite announcement waits for the one being spoken and gives way to a newer one
  // before it is spoken; an assertive one cuts short what is being said.
  void say(std::string_view words, Urgency urgency);

  struct Voice;

 private:
  std::shared_ptr<Voice> voice_;
};

}  // namespace pathsong
