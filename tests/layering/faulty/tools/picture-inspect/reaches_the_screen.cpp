// reaches_the_screen.cpp -- a fixture for the layering test: the inspector knows no Screen.
#include "machine/screen.h"
