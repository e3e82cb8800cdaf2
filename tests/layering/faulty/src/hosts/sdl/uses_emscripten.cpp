// uses_emscripten.cpp -- a fixture for the layering test: only the web backend includes Emscripten.
#include <emscripten/html5.h>
