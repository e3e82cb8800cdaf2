// reaches_a_backend.cpp -- a fixture for the layering test: the platform knows no backend.
#include "hosts/sdl/sdl_host.h"
