// key_buffer.cpp -- the key buffer: the keyboard poll, its flush and line input.
#include <string>

#include "machine/platform.h"

namespace pathsong {

namespace {

constexpr std::string_view kPromptEnd = "? ";

}  // namespace

void Platform::flushKeyBuffer() {
  pumpInput();
  applyInput(kNever);
  keys_.clear();
}

std::string Platform::pollKey(long pollsLeft) {
  paceToNextPoll(pollsLeft > 0 ? clock_.nextPoll().deadline + (pollsLeft - 1) * pollInterval
                               : kNever);
  if (host_.quitRequested()) {
    quit();
  }
  applyInput(clock_.pollTime());
  return keys_.pop();
}

std::string Platform::readLine(std::string_view prompt) {
  std::string shown(prompt);
  shown += kPromptEnd;
  screen_.printString(shown, LineEnd::no);
  const int firstEchoColumn = screen_.cursorColumn();
  std::string line;
  for (;;) {
    const std::string key = pollKey();
    if (key.size() != 1) {
      continue;
    }
    const char c = key.front();
    if (c == kEnter) {
      break;
    }
    if (c == kBackspace) {
      if (!line.empty()) {
        // Only characters that were drawn have a cell to clear.
        if (static_cast<int>(line.size()) <= screen_.cursorColumn() - firstEchoColumn) {
          eraseLastEcho();
        }
        line.pop_back();
      }
      continue;
    }
    if (!isPrintable(c)) {
      continue;
    }
    line.push_back(c);
    // Characters beyond the row's end are kept in the line but not drawn.
    if (screen_.cursorColumn() <= kTextColumns) {
      echoCharacter(c);
    }
  }
  screen_.printString("", LineEnd::yes);
  return line;
}

void Platform::echoCharacter(char c) {
  screen_.printString(std::string_view(&c, 1), LineEnd::no);
}

void Platform::eraseLastEcho() {
  const int row = screen_.cursorRow();
  const int column = screen_.cursorColumn() - 1;
  screen_.moveCursor(row, column);
  screen_.printString(" ", LineEnd::no);
  screen_.moveCursor(row, column);
}

}  // namespace pathsong
