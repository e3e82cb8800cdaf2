// sdl_process_limits.h -- the limits of the process that decide which renderer the window
// can live with.
#pragma once

namespace pathsong {

// Mesa's software rasteriser, the accelerated renderer of a machine without a graphics card,
// reserves address space by the gigabyte and does not survive an allocation that fails: under
// a limit on the address space it may crash where SDL's own software renderer plays.
bool addressSpaceLimited();

// Whether the limit on the user's processes leaves so few threads to start that an
// accelerated renderer may not get the ones it wants: Mesa's rasteriser starts a thread per
// core and waits for ever for one that could not start, in the middle of the first frame.
// SDL's software renderer starts none.
bool fewThreadsLeft();

}  // namespace pathsong
