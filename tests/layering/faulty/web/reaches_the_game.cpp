// reaches_the_game.cpp -- a fixture for the layering test: the page is HTML, CSS and JavaScript.
#include "game/turn.h"
