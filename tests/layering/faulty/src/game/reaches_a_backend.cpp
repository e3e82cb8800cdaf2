// reaches_a_backend.cpp -- a fixture for the layering test: the game knows no backend.
#include "hosts/scripted/scripted_host.h"
