// pointer.h -- the software mouse pointer, cut out of the icon choice picture.
#pragma once

namespace pathsong {

struct Run;

void capturePointerImage(Run& run);
void startPointer(Run& run);
void redrawPointer(Run& run);
void erasePointer(Run& run);

}  // namespace pathsong
