// plays_the_game.cpp -- a fixture for the layering test: the benchmarks measure the decoder.
#include "game/turn.h"
