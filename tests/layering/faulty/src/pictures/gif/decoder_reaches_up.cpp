// decoder_reaches_up.cpp -- a fixture for the layering test: the decoder must not know a Run.
#include "run/run.h"
