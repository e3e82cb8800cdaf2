// app_icon.h -- the application icon: the flash icon on a lit pad, scaled up pixel for pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace pathsong::screenshots {

inline constexpr int kIconSize = 128;

// The 128x128 colour indices of the icon, cut from a frame in which the pad with its top-left
// corner at (padLeft, padTop) shows the flash icon of the icon choice's second offer.
std::vector<std::uint8_t> appIconIndices(const Pixels& frame, int padLeft, int padTop);

}  // namespace pathsong::screenshots
