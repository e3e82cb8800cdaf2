// uses_an_unknown_library.cpp -- a fixture for the layering test: a library of no table.
#include <png.h>
