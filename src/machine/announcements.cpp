// announcements.cpp -- announcements kept until the screen goes out, then said as one.
#include "machine/announcements.h"

#include <utility>

namespace pathsong {

void Announcements::announce(std::string_view words, Urgency urgency) {
  if (words.empty()) {
    return;
  }
  if (!words_.empty()) {
    words_ += ' ';
  }
  words_ += words;
  if (urgency == Urgency::assertive) {
    urgency_ = Urgency::assertive;
  }
}

void Announcements::deliver() {
  if (words_.empty()) {
    return;
  }
  const std::string words = std::exchange(words_, {});
  const Urgency urgency = std::exchange(urgency_, Urgency::polite);
  host_.announce(words, urgency);
}

}  // namespace pathsong
