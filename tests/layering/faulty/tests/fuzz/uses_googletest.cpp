// uses_googletest.cpp -- a fixture for the layering test: the fuzz targets link no test framework.
#include <gtest/gtest.h>
