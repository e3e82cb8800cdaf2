// reaches_a_backend_test.cpp -- a fixture for the layering test: game tests play scripted.
#include "platform/sdl/sdl_host.h"
