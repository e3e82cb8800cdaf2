// anything_test.cpp -- a fixture for the layering test: a new folder of tests needs its row first.
#include <gtest/gtest.h>
