// intro.h -- the three pictures that open every game.
#pragma once

#include <string_view>

namespace pathsong {

struct Run;

// True in the window and in the browser alike; the release comes from the project's version.
inline constexpr std::string_view kProductBanner = "Pathsong  version " PATHSONG_RELEASE;
inline constexpr std::size_t kMaxBannerLength = 32;
static_assert(kProductBanner.size() <= kMaxBannerLength, "the banner must fit its place");
inline constexpr int kBannerRow = 29;
inline constexpr int kBannerColumn = 25;

// Title (with prompt and banner), credits (no prompt) and the third picture (with
// prompt), each held until a key or a click; Escape ends the program.
void intro(Run& run);

}  // namespace pathsong
