// loops_through_input.h -- a fixture for the layering test: an allowed include that a header
// below includes back closes a cycle across folders.
// expect: an include cycle across src/game/, src/input/
#include "input/loops_back_to_game.h"
