// web_main.cpp -- a fixture for the layering test: the browser program knows no SDL host.
#include "hosts/sdl/sdl_host.h"
