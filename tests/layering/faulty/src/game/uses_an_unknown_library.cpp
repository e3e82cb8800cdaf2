// uses_an_unknown_library.cpp -- a fixture for the layering test: a library the table does not know.
#include <png.h>
