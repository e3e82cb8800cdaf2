// reaches_the_game_test.cpp -- a fixture for the layering test: the picture tests link no game.
#include "game/turn.h"
