// screen_reading.cpp -- reading text and areas off frames; a private copy of the pictures.
#include "screen_reading.h"

#include <cstdlib>
#include <filesystem>

#include "screen_watch/views.h"
#include "support/screen_text.h"

namespace pathsong::testing {

// The result has one character per cell, so it is `length` long even where a cell cannot be read:
// such a cell becomes '?'.
std::string textAt(const Pixels& frame, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += cellCharacter(frame, row, column + i).value_or('?');
  }
  return text;
}

// Reads six cells: a space or minus sign, then one to four digits, then a space. " 105  " gives
// 105 and "-12   " gives -12; a fifth digit fills the last cell, leaves no closing space and gives
// nullopt.
std::optional<int> numberAt(const Pixels& frame, int row, int column) {
  const std::string text = textAt(frame, row, column, 6);
  if (text[0] != ' ' && text[0] != '-') {
    return std::nullopt;
  }
  std::size_t end = 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
    ++end;
  }
  if (end == 1 || end == text.size() || text[end] != ' ') {
    return std::nullopt;
  }
  const int magnitude = std::atoi(text.substr(1, end - 1).c_str());
  return text[0] == '-' ? -magnitude : magnitude;
}

// `area` is in the reference's coordinates, edges included, and its top left corner is matched
// with (x, y) of the frame. Both rectangles must lie within the screen, as the indexes are not
// checked.
bool sameArea(const Pixels& frame, int x, int y, const Pixels& reference, const Rect& area) {
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) {
      const int fx = x + col - area.left;
      const int fy = y + row - area.top;
      if (frame[fy * kScreenWidth + fx] != reference[row * kScreenWidth + col]) {
        return false;
      }
    }
  }
  return true;
}

bool areasEqual(const Pixels& a, const Pixels& b, const Rect& area) {
  return sameArea(a, area.left, area.top, b, area);
}

AssetsCopy::AssetsCopy() {
  namespace fs = std::filesystem;
  const char* fromEnv = std::getenv("PATHSONG_ASSETS_DIR");
  const fs::path source = fromEnv != nullptr ? fs::path(fromEnv) : fs::path(PATHSONG_ASSETS_DIR);
  // mkdtemp replaces the X's in place, so `pattern` then holds the new folder's name.
  std::string pattern = (fs::temp_directory_path() / "pathsong-game-XXXXXX").string();
  path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  previous_ = fs::current_path().string();
  int copied = 0;
  // With an error code, a source folder that cannot be opened yields no entries, and the copy
  // counts as incomplete.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(source, error)) {
    if (entry.path().extension() == ".pic") {
      fs::copy_file(entry.path(), fs::path(path_) / entry.path().filename(), error);
      copied += error ? 0 : 1;
    }
  }
  complete_ = !path_.empty() && copied == screen_watch::kPictureCount;
  if (!path_.empty()) {
    fs::current_path(path_);
  }
}

AssetsCopy::~AssetsCopy() {
  namespace fs = std::filesystem;
  std::error_code error;
  // Step out of the temporary folder before deleting it.
  fs::current_path(previous_, error);
  if (!path_.empty()) {
    fs::remove_all(path_, error);
  }
}

}  // namespace pathsong::testing
