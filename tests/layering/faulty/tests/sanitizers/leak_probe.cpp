// leak_probe.cpp -- a fixture for the layering test: the sanitizer run is a script alone.
#include "machine/host.h"
