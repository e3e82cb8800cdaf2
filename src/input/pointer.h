// pointer.h -- the software mouse pointer, cut out of the icon choice picture.
#pragma once

#include "platform/screen.h"

namespace pathsong {

struct Run;

inline constexpr int kPointerBlockWords = 151;

struct PointerSprite {
  ImageBlock<kPointerBlockWords> image;       // 18 x 19 arrow from (161, 37)-(178, 55)
  ImageBlock<kPointerBlockWords> background;  // the 21 x 21 area under the pointer
  int prevX = 0;
  int prevY = 0;
  int pointerDrawn = 0;  // 0: the next redraw draws even if the mouse has not moved
};

void capturePointerImage(Run& run);
void startPointer(Run& run);
void redrawPointer(Run& run);
void erasePointer(Run& run);

}  // namespace pathsong
