// uses_sdl.cpp -- a fixture for the layering test: only the SDL backend includes SDL.
#include <SDL.h>
