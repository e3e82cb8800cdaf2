// uses_sdl.cpp -- a fixture for the layering test: the screenshots come from the scripted host.
#include <SDL.h>
