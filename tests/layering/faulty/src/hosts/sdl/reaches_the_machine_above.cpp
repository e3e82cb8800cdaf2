// reaches_the_machine_above.cpp -- a fixture for the layering test: a host sees only its contract.
// expect: reaches src/machine/platform.h, which `src/hosts/sdl/` may not include
#include "machine/platform.h"
