// sdl_full_screen.h -- whether the window system can give the window the whole screen.
#pragma once

#include <SDL.h>

namespace pathsong {

// On X full screen is the window manager's to give: SDL asks for it and from then on draws
// for the screen's size whether or not the window got it. Without a window manager, or with
// one that does not offer full screen, the answer is no. Other window systems give it.
bool fullScreenOffered(SDL_Window* window);

}  // namespace pathsong
