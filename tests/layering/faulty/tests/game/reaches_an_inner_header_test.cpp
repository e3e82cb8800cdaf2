// reaches_an_inner_header_test.cpp -- a fixture for the layering test: the game's tests may
// include of the machine only its public headers.
// expect: an inner header of src/machine/
#include "machine/key_ring.h"
