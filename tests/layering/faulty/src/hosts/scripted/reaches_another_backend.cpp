// reaches_another_backend.cpp -- a fixture for the layering test: a backend knows no other.
#include "hosts/sdl/sdl_keys.h"
