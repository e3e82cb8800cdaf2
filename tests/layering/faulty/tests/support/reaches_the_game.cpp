// reaches_the_game.cpp -- a fixture for the layering test: the test support knows no game flow.
#include "game/turn.h"
