// uses_sdl_test.cpp -- a fixture for the layering test: the browser build has no SDL.
#include <SDL.h>
