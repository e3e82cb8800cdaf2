// views.cpp -- decoding the reference pictures and comparing frames with them.
#include "views.h"

#include <algorithm>

#include "game/run.h"
#include "pictures/show_picture.h"
#include "platform/scripted/scripted_host.h"

namespace pathsong::screenshots {
namespace {

// Identifying a frame samples every 61st pixel: a prime step, so the samples fall on every
// column and row of the screen in turn, and few enough to look at every presented frame.
constexpr std::size_t kSampleStep = 61;
// A frame shows a picture when this share of the samples match it. Text, the pointer, a lit
// pad and the corner icon change far less than the rest; two pictures differ far more.
constexpr double kSameShare = 0.85;

std::size_t indexOf(View view) {
  const auto found = std::find_if(kPictureViews.begin(), kPictureViews.end(),
                                  [view](const PictureView& p) { return p.view == view; });
  return static_cast<std::size_t>(found - kPictureViews.begin());
}

}  // namespace

Area textArea(int row, int column, int columns) {
  return {(column - 1) * kCellWidth, (row - 1) * kCellHeight,
          (column - 1 + columns) * kCellWidth - 1, row * kCellHeight - 1};
}

References::References() : pictures_(std::make_unique<std::array<Pixels, kPictureCount>>()) {
  for (std::size_t i = 0; i < kPictureViews.size(); ++i) {
    ScriptedHost host;
    const auto run = std::make_unique<Run>(host);
    run->platform.screen().setGraphicsMode();
    run->platform.screen().clearScreen();
    run->game.pictureName = std::string(kPictureViews[i].file);
    showPicture(*run);
    (*pictures_)[i] = run->platform.screen().pixels();
  }
}

const Pixels& References::of(View view) const {
  return (*pictures_)[indexOf(view)];
}

double References::sameShare(const Pixels& frame, View view) const {
  const Pixels& picture = of(view);
  std::size_t samples = 0;
  std::size_t same = 0;
  for (std::size_t at = 0; at < frame.size(); at += kSampleStep) {
    ++samples;
    same += frame[at] == picture[at] ? 1 : 0;
  }
  return static_cast<double>(same) / static_cast<double>(samples);
}

View References::identify(const Pixels& frame) const {
  View best = View::other;
  double bestShare = kSameShare;
  for (const PictureView& picture : kPictureViews) {
    const double share = sameShare(frame, picture.view);
    if (share >= bestShare) {
      best = picture.view;
      bestShare = share;
    }
  }
  return best;
}

double References::changedShare(const Pixels& frame, View view, Area area) const {
  const Pixels& picture = of(view);
  int changed = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * kScreenWidth + x);
      changed += frame[at] != picture[at] ? 1 : 0;
    }
  }
  return static_cast<double>(changed) / area.pixelCount();
}

}  // namespace pathsong::screenshots
