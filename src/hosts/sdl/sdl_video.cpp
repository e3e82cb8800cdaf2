// sdl_video.cpp -- the window: integer scaling, full screen, presentation and read-back.
#include <algorithm>

#include "hosts/sdl/sdl_full_screen.h"
#include "hosts/sdl/sdl_host_impl.h"
#include "hosts/sdl/sdl_process_limits.h"
#include "hosts/sdl/sdl_window_icon.h"
#include "hosts/sdl/sdl_x_library.h"
#include "machine/colour_registers.h"

namespace pathsong {

namespace {

constexpr char kTitle[] = "Pathsong";
// The first window leaves this share of the usable desktop free around it.
constexpr double kDesktopShare = 0.9;
constexpr std::uint32_t kOpaque = 0xFF000000U;
// The window may be made smaller than the screen, down to a quarter of it each way; the
// picture is then shrunk to fit instead of being cut off.
constexpr int kMinimumWidth = kScreenWidth / 4;
constexpr int kMinimumHeight = kScreenHeight / 4;
// How long after it first shows the window manager is taken to be placing the window.
constexpr Uint64 kPlacingMilliseconds = 2000;

// The window's first size: the largest whole multiple of the screen that fits the usable
// desktop comfortably, or on a desktop smaller than the screen the largest size of the
// screen's shape that fits it as comfortably (the picture is then shrunk, never cut).
SDL_Point firstSize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return {kScreenWidth, kScreenHeight};
  }
  const int roomAcross = static_cast<int>(usable.w * kDesktopShare);
  const int roomDown = static_cast<int>(usable.h * kDesktopShare);
  const int scale = std::min(roomAcross / kScreenWidth, roomDown / kScreenHeight);
  if (scale >= 1) {
    return {kScreenWidth * scale, kScreenHeight * scale};
  }
  // Width and height in the screen's 4:3, whichever side the room limits.
  const int across = std::min(roomAcross, roomDown * kScreenWidth / kScreenHeight);
  return {std::max(across, kMinimumWidth),
          std::max(across * kScreenHeight / kScreenWidth, kMinimumHeight)};
}

std::uint32_t widen(const ColourRegister& c) {
  const auto eight = [](std::uint8_t v) { return std::uint32_t{widenComponent(v)}; };
  return kOpaque | (eight(c.red) << 16) | (eight(c.green) << 8) | eight(c.blue);
}

}  // namespace

bool SdlHost::Impl::openWindow(std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const SDL_Point size = firstSize();
  window.reset(
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window && !addressSpaceLimited() && !fewThreadsLeft()) {
    XErrorsNoted errors(window.get());
    openRenderer(SDL_RENDERER_ACCELERATED);
    if (errors.errorCame()) {
      texture.reset();
      renderer.reset();
    }
  }
  if (window && !texture) {
    // SDL's software renderer draws into the window's own surface, which SDL would back
    // with an accelerated renderer again unless told not to.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    openRenderer(SDL_RENDERER_SOFTWARE);
  }
  if (!texture) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window.get(), kMinimumWidth, kMinimumHeight);
  setWindowIcon(window.get());
  SDL_RenderSetLogicalSize(renderer.get(), kScreenWidth, kScreenHeight);
  fitScale();
  frame.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, kOpaque);
  return true;
}

void SdlHost::Impl::openRenderer(std::uint32_t kind) {
  texture.reset();
  renderer.reset(SDL_CreateRenderer(window.get(), -1, kind));
  if (renderer) {
    texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  }
}

void SdlHost::Impl::show() {
  if (!shownBefore && windowStart == WindowStart::fullScreen && fullScreenOffered(window.get())) {
    SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  if (!shownBefore) {
    placedBy = SDL_GetTicks64() + kPlacingMilliseconds;
  }
  shownBefore = true;
  SDL_ShowWindow(window.get());
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  repaint = true;
  keepOnTheDesktop();
}

// A window manager places the window after it shows, and its frame takes room the first
// size could not know of (a title bar 27 pixels high on a 240-line screen): a window it puts
// partly below or beside the usable desktop is made small enough to fit from where it sits,
// so the whole picture shows. Only while it is being placed: later, where the player puts
// it is the player's business.
void SdlHost::Impl::keepOnTheDesktop() {
  const Uint32 flags = SDL_GetWindowFlags(window.get());
  if (SDL_GetTicks64() > placedBy || (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return;
  }
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window.get())), &usable) !=
      0) {
    return;
  }
  SDL_Rect now{};
  SDL_GetWindowPosition(window.get(), &now.x, &now.y);
  SDL_GetWindowSize(window.get(), &now.w, &now.h);
  const int right = usable.x + usable.w;
  const int bottom = usable.y + usable.h;
  if (now.x < usable.x || now.y < usable.y || now.x >= right || now.y >= bottom) {
    return;  // put off the desktop on purpose (or on another screen): not ours to mend
  }
  const int width = std::max(kMinimumWidth, std::min(now.w, right - now.x));
  const int height = std::max(kMinimumHeight, std::min(now.h, bottom - now.y));
  if (width != now.w || height != now.h) {
    SDL_SetWindowSize(window.get(), width, height);
    repaint = true;
  }
}

// Where full screen is not to be had the window stays a window: asking for it anyway would
// leave SDL drawing for a size the window never got, the picture cut and shifted.
void SdlHost::Impl::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full && !fullScreenOffered(window.get())) {
    return;
  }
  SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  repaint = true;
  if (remembered != nullptr) {
    remembered->setFullScreen(!full);
  }
}

void SdlHost::present(const Pixels& pixels, const Palette& palette) {
  std::array<std::uint32_t, kScreenColours> colours{};
  std::transform(palette.begin(), palette.end(), colours.begin(), widen);
  std::transform(pixels.begin(), pixels.end(), impl_->frame.begin(),
                 [&](std::uint8_t p) { return colours[p % kScreenColours]; });
  impl_->haveFrame = true;
  impl_->repaint = true;
  impl_->repaintIfNeeded();
}

void SdlHost::Impl::repaintIfNeeded() {
  const auto flags = SDL_GetWindowFlags(window.get());
  if (!repaint || !haveFrame || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
    return;
  }
  repaint = false;
  fitScale();
  SDL_UpdateTexture(texture.get(), nullptr, frame.data(), kScreenWidth * 4);
  SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer.get());
  SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer.get());
}

void SdlHost::Impl::fitScale() {
  // Whole multiples keep every pixel square and sharp; SDL's integer scale never goes below
  // 1, though, so a window smaller than the screen would cut the picture off. There the
  // picture is shrunk to fit with the same aspect instead.
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer.get(), &width, &height);
  const bool fits = width >= kScreenWidth && height >= kScreenHeight;
  SDL_RenderSetIntegerScale(renderer.get(), fits ? SDL_TRUE : SDL_FALSE);
}

bool SdlHost::readFrame(std::vector<std::uint32_t>& rgb) {
  impl_->repaintIfNeeded();
  // Drawn again so the read-back sees the frame whatever the renderer kept after presenting.
  SDL_RenderClear(impl_->renderer.get());
  SDL_RenderCopy(impl_->renderer.get(), impl_->texture.get(), nullptr, nullptr);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(impl_->renderer.get(), &viewport);
  float scaleX = 1;
  float scaleY = 1;
  SDL_RenderGetScale(impl_->renderer.get(), &scaleX, &scaleY);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(impl_->renderer.get(), &width, &height);
  std::vector<std::uint32_t> output(static_cast<std::size_t>(width) * height);
  SDL_RenderSetLogicalSize(impl_->renderer.get(), 0, 0);
  const int read = SDL_RenderReadPixels(impl_->renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                        output.data(), width * 4);
  SDL_RenderSetLogicalSize(impl_->renderer.get(), kScreenWidth, kScreenHeight);
  if (read != 0) {
    return false;
  }
  rgb.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The centre of the screen pixel in output pixels.
      const int ox = static_cast<int>((viewport.x + x + 0.5F) * scaleX);
      const int oy = static_cast<int>((viewport.y + y + 0.5F) * scaleY);
      if (ox >= width || oy >= height) {
        return false;
      }
      rgb[y * kScreenWidth + x] = output[oy * width + ox] & ~kOpaque;
    }
  }
  return true;
}

void SdlHost::resizeWindow(int width, int height) {
  SDL_SetWindowSize(impl_->window.get(), width, height);
  impl_->repaint = true;
  pumpEvents();
}

bool SdlHost::fullScreen() const {
  return (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace pathsong
