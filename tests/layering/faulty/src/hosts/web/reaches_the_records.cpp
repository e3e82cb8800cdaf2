// reaches_the_records.cpp -- a fixture for the layering test: a backend knows no Run.
#include "run/run.h"
