// cycle_first.h -- a fixture for the layering test: two headers of one folder include each other.
// expect: an include cycle within src/run/
#include "run/cycle_second.h"
