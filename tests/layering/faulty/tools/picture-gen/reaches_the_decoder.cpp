// reaches_the_decoder.cpp -- a fixture for the layering test: the generator writes pictures only.
#include "pictures/gif/decoder.h"
