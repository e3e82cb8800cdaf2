// window_probe.cpp -- a fixture for the layering test: the real-window tests are Python alone.
#include "machine/host.h"
