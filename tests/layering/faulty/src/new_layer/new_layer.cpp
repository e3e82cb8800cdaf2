// new_layer.cpp -- a fixture for the layering test: a new folder under src/ needs its row first.
#include <string>
