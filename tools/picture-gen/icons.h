// icons.h -- the pointer, the three flash icons and the six that cannot be chosen.
#pragma once

#include "canvas.h"

namespace pathsong::art {

enum class Emblem { note, star, heart };
enum class Silhouette { moon, diamond, drop, clover, bolt, ring };

// The 18x19 pointer: an arrow whose tip is the top-left pixel, on an opaque black box.
void pointerArrow(Canvas& canvas, int x, int y);
// A flash icon filling `r` entirely: a glowing light face with the emblem in its middle, so
// that it looks like a lit pad wherever the game draws it.
void litIcon(Canvas& canvas, Rect r, Emblem emblem);
// A grey silhouette with a small padlock, centred in `r` (drawn over what is there).
void lockedIcon(Canvas& canvas, Rect r, Silhouette silhouette);

}  // namespace pathsong::art
