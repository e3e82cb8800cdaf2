// reaches_the_platform.cpp -- a fixture for the layering test: the GIF writer needs nothing of src/.
#include "platform/host.h"
