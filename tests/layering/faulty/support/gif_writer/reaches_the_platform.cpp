// reaches_the_platform.cpp -- a fixture for the layering test: the GIF writer includes nothing of src/.
#include "platform/host.h"
