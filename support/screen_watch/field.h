// field.h -- where things are on the choice screens and the play field, and what shows there.
#pragma once

#include <array>

#include "machine/host.h"
#include "screen_watch/views.h"

namespace pathsong::screen_watch {

struct Point {
  int x;
  int y;
};

inline constexpr int kPadCount = 6;
inline constexpr int kFlashIconCount = 3;

// The pointer's box and the three flash icons as the icon choice picture holds them.
inline constexpr Rect kPointerArea{161, 37, 178, 55};
inline constexpr std::array<Rect, kFlashIconCount> kFlashIconAreas{
    {{161, 115, 200, 164}, {272, 108, 338, 173}, {417, 113, 482, 177}}};

// The top-left corners of the pads 1 to 6, where a flash draws its icon.
inline constexpr std::array<Point, kPadCount> kPadCorners{
    {{130, 140}, {280, 140}, {450, 140}, {130, 270}, {280, 270}, {450, 270}}};

// Points well inside the click areas of the pads, the icons and the level buttons.
inline constexpr std::array<Point, kPadCount> kPadClicks{
    {{149, 166}, {305, 166}, {477, 166}, {149, 291}, {305, 291}, {477, 291}}};

// A point inside icon 1 to 9 of the icon choice.
Point iconClick(int icon);
// A point inside the button of level 1 to 3.
Point levelClick(int level);

// True when the flash icon `icon` (1 to 3) is drawn with its top-left corner at `at`.
bool iconShownAt(const References& references, const Pixels& frame, Point at, int icon);
// True when pad 1 to 6 shows the flash icon `icon` (1 to 3).
bool padLit(const References& references, const Pixels& frame, int pad, int icon);
// True when the pointer is drawn with its top-left corner at `at`.
bool pointerAt(const References& references, const Pixels& frame, Point at);

}  // namespace pathsong::screen_watch
