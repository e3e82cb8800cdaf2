// reaches_the_game.cpp -- a fixture for the layering test: the platform includes no layer above it.
#include <game/flow.h>
