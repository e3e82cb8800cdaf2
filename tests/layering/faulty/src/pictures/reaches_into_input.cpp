// reaches_into_input.cpp -- a fixture for the layering test: pictures see only the waits of input.
#include "input/pointer.h"
