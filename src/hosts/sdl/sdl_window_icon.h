// sdl_window_icon.h -- the application icon set on the window, for the window manager.
#pragma once

#include <SDL.h>

namespace pathsong {

// Sets the game's 64x64 icon on the window; a window system without icons ignores it.
void setWindowIcon(SDL_Window* window);

}  // namespace pathsong
