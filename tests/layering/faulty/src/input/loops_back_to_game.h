// loops_back_to_game.h -- a fixture for the layering test: the lower half of the cycle.
// expect: which `src/input/` may not include
#include "game/loops_through_input.h"
