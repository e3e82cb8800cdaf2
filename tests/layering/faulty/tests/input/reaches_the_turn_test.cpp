// reaches_the_turn_test.cpp -- a fixture for the layering test: of the game only its clock.
#include "game/turn.h"
