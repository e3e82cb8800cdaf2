// reaches_the_game_test.cpp -- a fixture for the layering test: SDL tests test the backend.
#include "game/turn.h"
