// selection_loop.cpp -- the selection loop shared by the three choice screens.
#include "input/selection_loop.h"

#include <optional>
#include <string>

#include "input/pointer.h"
#include "run/run.h"

namespace pathsong {

namespace {

enum class Click { none, dropped, selected };

// Tests a long enough press against the bands in order. A press inside a band clears the
// count and selects the cell under the pointer, or is dropped between cells.
Click clickTest(Run& run, const SelectionTable& table, std::string& key) {
  MouseState& mouse = run.mouse;
  if (mouse.leftHold <= kClickHold) {
    return Click::none;
  }
  const bool bandOnY = table.bandAxis == BandAxis::y;
  const int bandCoordinate = bandOnY ? mouse.y : mouse.x;
  const int cellCoordinate = bandOnY ? mouse.x : mouse.y;
  for (const Band& band : table.bands) {
    if (!band.span.holds(bandCoordinate)) {
      continue;
    }
    mouse.leftHold = 0;
    for (const Cell& cell : band.cells) {
      if (cell.span.holds(cellCoordinate)) {
        key = std::string(1, cell.label);
        return Click::selected;
      }
    }
    return Click::dropped;
  }
  return Click::none;
}

std::optional<KeyAction> keyTest(const SelectionTable& table, const std::string& key) {
  for (const KeyRule& rule : table.keys) {
    if (rule.key == key) {
      return rule.action;
    }
  }
  return std::nullopt;
}

// One pass: a key poll, a pointer redraw with its mouse poll, then the click, key and
// time-out tests. Returns true when the loop returns with `key`.
bool selectionPass(Run& run, const SelectionTable& table, std::string& key) {
  run.platform.checkPoint();
  key = lowerCase(run.platform.pollKey());
  redrawPointer(run);
  if (run.mouse.leftHold > kHoldLimit) {
    run.mouse.leftHold = 0;
  }
  switch (clickTest(run, table, key)) {
    case Click::selected:
      return true;
    case Click::dropped:
      return false;
    case Click::none:
      break;
  }
  const std::optional<KeyAction> action = keyTest(table, key);
  if (action == KeyAction::endsProgram) {
    run.platform.quit();
  }
  if (action == KeyAction::returns) {
    return true;
  }
  return table.timeOut == TimeOut::returns && run.game.timeoutFlag == 1;
}

}  // namespace

void selectionLoop(Run& run, const SelectionTable& table, const SilenceReminder& reminder) {
  startPointer(run);
  std::string key;
  bool reminded = reminder.words.empty();
  while (!selectionPass(run, table, key)) {
    if (!reminded && run.game.idleSeconds >= reminder.idleSeconds) {
      run.platform.announce(reminder.words);
      reminded = true;
    }
  }
  run.game.choice = key;
  erasePointer(run);
}

}  // namespace pathsong
