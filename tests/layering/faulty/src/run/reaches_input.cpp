// reaches_input.cpp -- a fixture for the layering test: the records know no layer above them.
#include "input/waits.h"
