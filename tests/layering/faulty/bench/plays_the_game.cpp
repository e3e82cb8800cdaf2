// plays_the_game.cpp -- a fixture for the layering test: the benchmarks measure the decoder, not the game.
#include "game/turn.h"
