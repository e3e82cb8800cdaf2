// tones.cpp -- playTone: one tone at a time, a new one waiting for the one before it.
//
// The tone's end is kept here (ToneTimer) for every backend, which only starts and stops
// the sound.
#include <algorithm>

#include "machine/platform.h"

namespace pathsong {

void Platform::playTone(int hertz, int duration) {
  if (hertz < kMinToneHertz || hertz > kMaxToneHertz || duration < 0 ||
      duration > kMaxToneDuration) {
    fatalError(kIllegalFunctionCall, "playTone");
  }
  if (duration == 0) {
    // A zero duration silences the sounding tone and starts nothing.
    silenceTone();
    return;
  }
  waitForTone();
  const double seconds = toneSeconds(duration);
  host_.startTone(hertz, seconds);
  tone_.started(clock_.now(), seconds);
}

void Platform::silenceTone() {
  if (toneSounding()) {
    host_.stopTone();
    tone_.stopped(clock_.now());
  }
}

void Platform::waitForTone() {
  // Not a check point: a clock event that falls due meanwhile stays pending, and input
  // that comes waits for the next poll.
  // A closed window ends the wait: the next check point or poll ends the program.
  // The tone's end is counted in the game's time, so a stall leaves it its length.
  while (toneSounding() && !host_.quitRequested()) {
    const Nanos end = std::max(tone_.endsAt(), clock_.now() + pollInterval);
    sleepFor(Listen::delay, end, end);
  }
}

}  // namespace pathsong
