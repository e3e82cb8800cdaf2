// cycle_second.h -- a fixture for the layering test: the other half of the cycle in one folder.
// expect: an include cycle within src/run/
#include "run/cycle_first.h"
