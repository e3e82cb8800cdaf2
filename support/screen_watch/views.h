// views.h -- the game's pictures as references, and telling which one a frame shows.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host.h"
#include "machine/rect.h"

namespace pathsong::screen_watch {

// The screens a player tells apart; `unknown` is anything else (a cleared screen, text).
enum class View {
  unknown,
  title,
  credits,
  reg,
  iconChoice,
  levelChoice,
  playField,
  win,
  gameOver,
  timeout
};

inline constexpr int kPictureCount = 9;

// Each picture file and the view it makes.
struct PictureView {
  std::string_view file;
  View view;
};

inline constexpr std::array<PictureView, kPictureCount> kPictureViews{{
    {"titled.pic", View::title},
    {"credits.pic", View::credits},
    {"reg.pic", View::reg},
    {"choosed.pic", View::iconChoice},
    {"level.pic", View::levelChoice},
    {"playfld.pic", View::playField},
    {"win.pic", View::win},
    {"gameover.pic", View::gameOver},
    {"timeout.pic", View::timeout},
}};

// The game's nine pictures as showPicture draws them on a cleared screen, decoded from the
// current folder, by file name. A picture whose file is missing or empty is left out.
std::map<std::string, Pixels> decodePictures();

// The area of `columns` text cells from `column` on text row `row` (both counted from 1).
Rect textArea(int row, int column, int columns);

// The nine pictures as the game shows them on a cleared screen.
class References {
 public:
  // Takes the pictures by file name; a picture missing from `pictures` is never identified
  // and reads as a black screen.
  explicit References(const std::map<std::string, Pixels>& pictures);

  // The pictures decodePictures finds in the current folder.
  static References decode();

  const Pixels& of(View view) const;
  // The picture the frame matches in all but a few of its sample points (the one that
  // matches best), View::unknown for a cleared screen or when none matches.
  View identify(const Pixels& frame) const;
  // The share (0 to 1) of the area's pixels in which the frame differs from the picture.
  double changedShare(const Pixels& frame, View view, Rect area) const;
  // True when the frame shows exactly `area` of the picture, moved to (x, y).
  bool shows(const Pixels& frame, int x, int y, View view, Rect area) const;

 private:
  References();

  std::unique_ptr<std::array<Pixels, kPictureCount>> pictures_;
  std::array<bool, kPictureCount> present_{};
  std::vector<int> samples_;
};

}  // namespace pathsong::screen_watch
