// climbs_out.cpp -- a fixture for the layering test: an include never climbs out of its folder.
#include "../game/flow.h"
