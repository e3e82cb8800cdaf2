// sdl_window_icon.cpp -- building the window's icon from its colour indices.
#include "hosts/sdl/sdl_window_icon.h"

#include <memory>

#include "hosts/sdl/window_icon_pixels.h"

namespace pathsong {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000U;
constexpr int kDepth = 32;
constexpr int kHexDigitBase = 10;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Digits come before letters: '7' gives 7, 'c' gives 12. Nothing is checked, so the icon rows may
// hold only 0-9 and lowercase a-f; 'A' would give 17.
int hexDigit(char c) {
  return c >= 'a' ? c - 'a' + kHexDigitBase : c - '0';
}

}  // namespace

void setWindowIcon(SDL_Window* window) {
  const std::unique_ptr<SDL_Surface, SurfaceDeleter> icon(SDL_CreateRGBSurfaceWithFormat(
      0, kWindowIconSize, kWindowIconSize, kDepth, SDL_PIXELFORMAT_ARGB8888));
  if (!icon || SDL_LockSurface(icon.get()) != 0) {
    return;  // a window without an icon still plays
  }
  for (int y = 0; y < kWindowIconSize; ++y) {
    // The pitch counts bytes and may include padding, so the row's start is found in bytes before
    // the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * icon->pitch);
    const std::string_view digits = kWindowIconRows[static_cast<std::size_t>(y)];
    for (int x = 0; x < kWindowIconSize; ++x) {
      // Without the alpha bits set, a colour stored as plain RGB would be fully transparent.
      row[x] = kOpaque | kWindowIconColours[static_cast<std::size_t>(
                             hexDigit(digits[static_cast<std::size_t>(x)]))];
    }
  }
  SDL_UnlockSurface(icon.get());
  // SDL keeps its own copy of the icon, so the surface can be freed on return.
  SDL_SetWindowIcon(window, icon.get());
}

}  // namespace pathsong
