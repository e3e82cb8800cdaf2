// tones.cpp -- playTone: one tone at a time, a new one waiting for the one before it.
#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace pathsong {

namespace {

constexpr std::string_view kIllegalFunctionCall = "Illegal function call";

}  // namespace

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
  const long n = std::lround(duration * static_cast<double>(kTonePeriodsPerUnit));
  const long periods = n + n / 2;
  const double seconds = static_cast<double>(periods) / kToneTimerHertz;
  host_.startTone(hertz, seconds);
  toneEnds_ = clock_.now() + static_cast<Nanos>(std::llround(seconds * kNanosPerSecond));
}

void Platform::silenceTone() {
  host_.stopTone();
  toneEnds_ = clock_.now();
}

void Platform::waitForTone() {
  // Not a check point: a clock event that falls due meanwhile stays pending, and input
  // that comes waits for the next poll.
  // A closed window ends the wait: the next check point or poll ends the program.
  // The tone's end is counted in the game's time, so a stall leaves it its length.
  while (clock_.now() < toneEnds_ && !host_.quitRequested()) {
    const Nanos end = std::max(toneEnds_, clock_.now() + pollInterval);
    sleepFor(Listen::delay, end, end);
  }
}

}  // namespace pathsong
