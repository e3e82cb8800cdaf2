// reaches_into_the_decoder.cpp -- a fixture for the layering test: input sees only showPicture.
#include "pictures/gif/decoder.h"
