// engine.cpp -- a fixture for the layering test: a new top-level folder of code needs its row first.
// expect: engine/ has no row
#include <SDL.h>

#include "game/turn.h"
