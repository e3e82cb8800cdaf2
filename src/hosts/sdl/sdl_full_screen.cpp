// sdl_full_screen.cpp -- asks the X window manager whether it offers full screen.
#include "hosts/sdl/sdl_full_screen.h"

#include <SDL_syswm.h>

#include <span>

#include "hosts/sdl/sdl_x_library.h"

namespace pathsong {

namespace {

// A list of 32-bit values (atoms, windows) in a property of the root window, held while it
// is looked at.
class RootProperty {
 public:
  RootProperty(const XLibrary& x, Display* display, const char* name, Atom type) : x_(x) {
    const Atom property = x.internAtom(display, name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long after = 0;
    constexpr long kMaxValues = 4096;
    if (x.getProperty(display, x.rootWindow(display), property, 0, kMaxValues, False, type,
                      &actualType, &format, &count_, &after, &data_) != Success ||
        actualType != type || format != 32) {
      count_ = 0;
    }
  }
  ~RootProperty() {
    if (data_ != nullptr) {
      x_.free(data_);
    }
  }
  RootProperty(const RootProperty&) = delete;
  RootProperty& operator=(const RootProperty&) = delete;

  // Format 32 values come as longs, whatever the size of a long.
  std::span<const unsigned long> values() const {
    return {reinterpret_cast<const unsigned long*>(data_), count_};
  }

 private:
  const XLibrary& x_;
  unsigned char* data_ = nullptr;
  unsigned long count_ = 0;
};

// A window manager that follows the desktop conventions names itself on the root window and
// lists the window states it handles there.
bool managerOffersFullScreen(Display* display) {
  const XLibrary x;
  if (!x.usable()) {
    return true;  // nothing to ask with: leave it to SDL as before
  }
  if (RootProperty(x, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).values().empty()) {
    return false;
  }
  const Atom fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  for (const unsigned long atom : RootProperty(x, display, "_NET_SUPPORTED", XA_ATOM).values()) {
    if (atom == fullScreen) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool fullScreenOffered(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  return managerOffersFullScreen(info.info.x11.display);
}

}  // namespace pathsong
