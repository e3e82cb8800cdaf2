// main.cpp -- a fixture for the layering test: the desktop program includes no Emscripten.
#include <emscripten.h>
