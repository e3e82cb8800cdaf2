// announcements.h -- what the screen tells a sighted player, in words for one who cannot see it.
//
// The game and input layers say what each screen shows as it shows it; the words go to the
// host when the program next sleeps, which is when the screen goes out, so that what is said
// and what is seen come together. Nothing here waits: speaking never changes the game's time.
#pragma once

#include <string>
#include <string_view>

#include "machine/host.h"

namespace pathsong {

class Announcements {
 public:
  explicit Announcements(Host& host) : host_(host) {}

  // Keeps `words` to be said with the screen that shows them. What is said before the next
  // sleep goes out as one announcement, in the order said, assertive when any part is.
  void announce(std::string_view words, Urgency urgency = Urgency::polite);
  // Hands what was kept to the host (the program is about to sleep, or to end).
  void deliver();
  bool pending() const { return !words_.empty(); }

 private:
  Host& host_;
  std::string words_;
  Urgency urgency_ = Urgency::polite;
};

}  // namespace pathsong
