// opens_a_window_test.cpp -- a fixture for the layering test: only the SDL tests include SDL.
#include <SDL.h>
