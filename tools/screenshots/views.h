// views.h -- what the screenshot player recognises on the screen: the pictures and parts of them.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/host.h"

namespace pathsong::screenshots {

// The screens the player tells apart; `other` is anything else (a cleared screen, text).
enum class View {
  other,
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

// A screen rectangle, both corners included.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
  int pixelCount() const { return (right - left + 1) * (bottom - top + 1); }
};

// The area of `columns` text cells from `column` on text row `row` (both counted from 1).
Area textArea(int row, int column, int columns);

// The nine pictures as the game shows them on a cleared screen, in kPictureViews' order.
class References {
 public:
  // Decodes every picture with the game's own showPicture, from the current folder.
  References();

  const Pixels& of(View view) const;
  // The share (0 to 1) of sampled pixels in which the frame matches the picture.
  double sameShare(const Pixels& frame, View view) const;
  // The picture the frame matches best, when most of its pixels match; else View::other.
  View identify(const Pixels& frame) const;
  // The share (0 to 1) of the area's pixels in which the frame differs from the picture.
  double changedShare(const Pixels& frame, View view, Area area) const;

 private:
  std::unique_ptr<std::array<Pixels, kPictureCount>> pictures_;
};

}  // namespace pathsong::screenshots
