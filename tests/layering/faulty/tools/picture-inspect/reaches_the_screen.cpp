// reaches_the_screen.cpp -- a fixture for the layering test: the inspector decodes as the game does, without its screen.
#include "platform/screen.h"
