// clock_event.cpp -- the periodic clock event, worked out from elapsed ticks at check points,
// and arming it.
#include <utility>

#include "machine/platform.h"

namespace pathsong {

long long ticksBetween(Nanos from, Nanos to) {
  if (to <= from) {
    return 0;
  }
  // Whole ticks of 1/18.2065 s; long double keeps the product exact for days of nanoseconds.
  const long double elapsed = static_cast<long double>(to - from);
  return static_cast<long long>(elapsed * kTicksPerSecond / kNanosPerSecond);
}

Nanos afterTicks(Nanos from, long long ticks) {
  const long double nanos = static_cast<long double>(ticks) * kNanosPerSecond / kTicksPerSecond;
  // Rounded up and one more, so ticksBetween(from, afterTicks(from, n)) is n for sure.
  return from + static_cast<Nanos>(nanos) + 1;
}

void ClockEvent::armClockEvent(int seconds, Handler handler) {
  intervalTicks_ = seconds * kTicksPerClockSecond;
  handler_ = std::move(handler);
}

void ClockEvent::enableClockEvent(Nanos now) {
  enabled_ = true;
  enabledAt_ = now;
  ticksCounted_ = 0;
}

Nanos ClockEvent::nextDue(Nanos now) const {
  if (!enabled_ || intervalTicks_ <= 0 || !handler_) {
    return kNever;
  }
  if (held_) {
    return now + pollInterval;  // it cannot run before its handler has returned
  }
  return afterTicks(enabledAt_, ticksCounted_ + intervalTicks_);
}

bool ClockEvent::run(Nanos now) {
  if (!enabled_ || held_ || intervalTicks_ <= 0 || !handler_) {
    return false;
  }
  const long long ticks = ticksBetween(enabledAt_, now);
  const long long dueUpTo = ticks - ticks % intervalTicks_;
  if (dueUpTo <= ticksCounted_) {
    return false;
  }
  // Every interval that fell due since the last run is taken up by this one run; one that
  // falls due while the handler runs makes the event pending for the next check point.
  ticksCounted_ = dueUpTo;
  held_ = true;
  struct Release {
    bool& held;
    ~Release() { held = false; }
  } release{held_};
  handler_();
  return true;
}

void Platform::armClockEvent(int seconds, ClockEvent::Handler handler) {
  if (seconds < 1 || seconds > kMaxClockSeconds) {
    fatalError(kIllegalFunctionCall, "armClockEvent");
  }
  clockEvent_.armClockEvent(seconds, std::move(handler));
}

void Platform::enableClockEvent() {
  clockEvent_.enableClockEvent(clock_.now());
}

}  // namespace pathsong
