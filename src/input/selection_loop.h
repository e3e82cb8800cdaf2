// selection_loop.h -- the one loop behind the icon grid, the level buttons and the pad choice.
//
// Each screen describes itself by a table: its click bands and cells, its keys, and whether a
// time-out returns. The loop draws the pointer, polls keys and mouse once a pass, and leaves
// the selected key or cell label in choice.
#pragma once

#include <span>
#include <string_view>

#include "machine/key_strings.h"
#include "machine/platform.h"

namespace pathsong {

struct Run;

// An open interval: lo < c < hi.
struct Interval {
  int lo = 0;
  int hi = 0;
  constexpr bool holds(int c) const { return lo < c && c < hi; }
};

// Which coordinate of the pointer a band is tested on; its cells take the other one.
enum class BandAxis { y, x };

struct Cell {
  Interval span;
  char label = 0;
};

inline constexpr int kCellsPerBand = 3;

struct Band {
  Interval span;
  std::span<const Cell, kCellsPerBand> cells;
};


enum class KeyAction { returns, endsProgram };

struct KeyRule {
  std::string_view key;
  KeyAction action;
};

// Whether the loop returns at the pass that finds timeoutFlag raised.
enum class TimeOut { ignored, returns };

struct SelectionTable {
  BandAxis bandAxis;
  std::span<const Band> bands;
  std::span<const KeyRule> keys;  // in the order they are tested
  TimeOut timeOut;
};

// A press counts once the left button was seen down at more than 20 polls. A count above
// 25, which only a press held outside every band reaches, starts again from 0.
inline constexpr int kClickHold = 20;
inline constexpr int kHoldLimit = 25;

// Runs the loop of `table` until it returns: choice holds the result, the pointer is erased.
// Escape ends the program where the table says so.
void selectionLoop(Run& run, const SelectionTable& table);

}  // namespace pathsong
