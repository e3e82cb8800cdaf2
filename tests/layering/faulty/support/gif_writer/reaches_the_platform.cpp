// reaches_the_platform.cpp -- a fixture for the layering test: the GIF writer uses no src/.
#include "machine/host.h"
