// reaches_the_decoder_test.cpp -- a fixture for the layering test: PNG tests need no decoder.
#include "pictures/gif/picture_loader.h"
