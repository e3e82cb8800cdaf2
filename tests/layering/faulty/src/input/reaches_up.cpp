// reaches_up.cpp -- a fixture for the layering test: input must not include the game.
#include "game/flow.h"
