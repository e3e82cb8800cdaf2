// reaches_a_backend_test.cpp -- a fixture for the layering test: game tests play scripted.
#include "hosts/sdl/sdl_host.h"
