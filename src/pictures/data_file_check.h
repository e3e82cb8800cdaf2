// data_file_check.h -- the start-up check that the picture files are present and unaltered.
#pragma once

namespace pathsong {

struct Run;

// Returns only when all eight checked files have their delivered lengths.
void DataFileCheck(Run& run);

}  // namespace pathsong
