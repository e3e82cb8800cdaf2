// web_touch.cpp -- the pointer's finger: which one it is, and when its lifting counts.
#include "hosts/web/web_touch.h"

#include <algorithm>

namespace pathsong {

namespace {

// Without an id the first changed touch matches. The result points into the caller's span, so it
// must not outlive it.
const WebTouch* changedTouch(std::span<const WebTouch> touches, std::optional<long> id) {
  const auto found = std::find_if(touches.begin(), touches.end(), [&](const WebTouch& touch) {
    return touch.changed && (!id || touch.id == *id);
  });
  return found == touches.end() ? nullptr : &*found;
}

FingerAction at(FingerAction::Kind kind, const WebTouch& touch, Nanos when) {
  return {kind, touch.clientX, touch.clientY, when, false};
}

}  // namespace

FingerAction FingerPointer::onTouch(TouchChange change, std::span<const WebTouch> touches,
                                    Nanos now) {
  if (change == TouchChange::start) {
    // While a finger is held this stays null, so a second landing changes neither finger_ nor
    // landed_.
    const WebTouch* first = finger_ ? nullptr : changedTouch(touches, std::nullopt);
    if (first == nullptr) {
      return {};
    }
    finger_ = first->id;
    landed_ = now;
    return at(FingerAction::Kind::down, *first, now);
  }
  const WebTouch* mine = finger_ ? changedTouch(touches, finger_) : nullptr;
  if (mine == nullptr) {
    return {};
  }
  if (change == TouchChange::move) {
    return at(FingerAction::Kind::move, *mine, now);
  }
  // Both end and cancel free the pointer for the next start; mine points into touches, so it
  // outlives the reset.
  finger_.reset();
  if (change == TouchChange::cancel) {
    return at(FingerAction::Kind::up, *mine, now);  // taken away, not a tap: up at once
  }
  // Lifted 10 ms after landing, the up is dated 25 ms after it; lifted at 60 ms, it is dated now.
  FingerAction up = at(FingerAction::Kind::up, *mine, std::max(now, landed_ + kTapHold));
  // Measured to the real lift, not the held-back up; exactly 200 ms still counts.
  up.tap = now - landed_ <= kLongestTap;
  return up;
}

}  // namespace pathsong
