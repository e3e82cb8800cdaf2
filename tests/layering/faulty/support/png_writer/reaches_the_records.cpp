// reaches_the_records.cpp -- a fixture for the layering test: the PNG writer needs only host.h.
#include "run/run.h"
