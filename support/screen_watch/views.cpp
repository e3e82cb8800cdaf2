// views.cpp -- decoding the reference pictures and comparing frames with them.
#include "screen_watch/views.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "hosts/scripted/scripted_host.h"
#include "pictures/show_picture.h"
#include "run/run.h"

namespace pathsong::screen_watch {
namespace {

// Identifying a frame looks at this many sample points, clear of everything the game
// draws over its pictures: texts, pads, the corner icon and the places the pointer visits.
constexpr std::size_t kSampleCount = 400;
constexpr int kSampleBottom = 400;
constexpr unsigned kSampleSeed = 12345;
// A frame is a cleared screen when this share (in percent) of the samples are black, and
// shows a picture when it differs from it in fewer than a tenth of them.
constexpr std::size_t kBlankPercent = 98;
constexpr std::size_t kMismatchDivisor = 10;

bool drawnOver(int x, int y) {
  const bool text = y < 16 || (y >= 128 && y < 144 && x >= 280 && x < 320);
  const bool pads = x >= 80 && x < 560 && y >= 90 && y < 400;
  const bool corner = x >= 550 && y < 75;
  const bool rest = x >= 595 && y >= 375;
  return text || pads || corner || rest;
}

// The sample points, always the same ones: a small linear congruential walk.
std::vector<int> samplePoints() {
  std::vector<int> points;
  unsigned state = kSampleSeed;
  while (points.size() < kSampleCount) {
    state = state * 1103515245u + 12345u;
    const int x = static_cast<int>((state >> 8) % kScreenWidth);
    const int y = static_cast<int>((state >> 4) % kSampleBottom);
    if (!drawnOver(x, y)) {
      points.push_back(y * kScreenWidth + x);
    }
  }
  return points;
}

std::size_t indexOf(View view) {
  const auto found = std::find_if(kPictureViews.begin(), kPictureViews.end(),
                                  [view](const PictureView& p) { return p.view == view; });
  return static_cast<std::size_t>(found - kPictureViews.begin());
}

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace

std::map<std::string, Pixels> decodePictures() {
  std::map<std::string, Pixels> pictures;
  for (const PictureView& picture : kPictureViews) {
    const std::string name(picture.file);
    std::error_code error;
    if (std::filesystem::file_size(name, error) == 0 || error) {
      continue;
    }
    ScriptedHost host;
    const auto run = std::make_unique<Run>(host);
    run->platform.screen().setGraphicsMode();
    run->platform.screen().clearScreen();
    run->game.pictureName = name;
    showPicture(*run);
    pictures[name] = run->platform.screen().pixels();
  }
  return pictures;
}

Rect textArea(int row, int column, int columns) {
  return {(column - 1) * kCellWidth, (row - 1) * kCellHeight,
          (column - 1 + columns) * kCellWidth - 1, row * kCellHeight - 1};
}

References::References()
    : pictures_(std::make_unique<std::array<Pixels, kPictureCount>>()), samples_(samplePoints()) {}

References::References(const std::map<std::string, Pixels>& pictures) : References() {
  for (std::size_t i = 0; i < kPictureViews.size(); ++i) {
    const auto found = pictures.find(std::string(kPictureViews[i].file));
    if (found != pictures.end()) {
      (*pictures_)[i] = found->second;
      present_[i] = true;
    }
  }
}

References References::decode() {
  return References(decodePictures());
}

const Pixels& References::of(View view) const {
  return (*pictures_)[indexOf(view)];
}

View References::identify(const Pixels& frame) const {
  const auto zeros = static_cast<std::size_t>(
      std::count_if(samples_.begin(), samples_.end(), [&frame](int p) { return frame[p] == 0; }));
  if (zeros * 100 >= samples_.size() * kBlankPercent) {
    return View::unknown;
  }
  View best = View::unknown;
  std::size_t bestMismatches = samples_.size() / kMismatchDivisor;
  for (std::size_t i = 0; i < kPictureViews.size(); ++i) {
    if (!present_[i]) {
      continue;
    }
    const Pixels& picture = (*pictures_)[i];
    const auto mismatches = static_cast<std::size_t>(std::count_if(
        samples_.begin(), samples_.end(), [&](int p) { return frame[p] != picture[p]; }));
    if (mismatches < bestMismatches) {
      bestMismatches = mismatches;
      best = kPictureViews[i].view;
    }
  }
  return best;
}

double References::changedShare(const Pixels& frame, View view, Rect area) const {
  const Pixels& picture = of(view);
  int changed = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      changed += frame[at(x, y)] != picture[at(x, y)] ? 1 : 0;
    }
  }
  return static_cast<double>(changed) / area.pixelCount();
}

bool References::shows(const Pixels& frame, int x, int y, View view, Rect area) const {
  const int width = area.width();
  const int height = area.height();
  if (x < 0 || y < 0 || x + width > kScreenWidth || y + height > kScreenHeight) {
    return false;  // the area moved there would leave the screen
  }
  const Pixels& picture = of(view);
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      if (frame[at(x + dx, y + dy)] != picture[at(area.left + dx, area.top + dy)]) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace pathsong::screen_watch
