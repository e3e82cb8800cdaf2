// reaches_the_game.cpp -- a fixture for the layering test: the screen watch needs only showPicture.
#include "game/turn.h"
