// reaches_the_screen_test.cpp -- a fixture for the layering test: the decoder is compared alone.
#include "machine/screen.h"
