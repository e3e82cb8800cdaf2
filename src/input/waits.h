// waits.h -- the key-or-click wait and the key flush.
#pragma once

namespace pathsong {

struct Run;

// Holds the screen until a key or a long-held left button; Escape ends the program.
void waitKeyOrClick(Run& run);
// Polls the keyboard n times and discards what comes.
void flushKeys(Run& run, int polls);

}  // namespace pathsong
