// x_errors_test.cpp -- X protocol errors around the SDL backend's end, on a real X display.
//
// SDL sends its wake-up of a waiting window on a display of its own, so the error of one
// that reached a window just destroyed can come as SDL closes that display: after it put back
// the error handler it found at its start.
#include <gtest/gtest.h>

#include <cstdlib>

// After googletest: the X library's headers define macros (None, Bool) its names would meet.
#include <SDL.h>
#include <X11/Xlib.h>

#include "hosts/sdl/sdl_x_library.h"

namespace pathsong {
namespace {

// A display of the test's own, opened first: the server, which starts afresh when its last
// client has gone, then stays up while SDL's connections close.
Display* openOwnDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::exit(3);
  }
  return display;
}

// A request that names a window gone already, answered.
void sendToAWindowGone(Display* display) {
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
}

void startSdl() {
  if (setenv("SDL_VIDEODRIVER", "x11", 1) != 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::exit(4);
  }
}

TEST(XErrorsQuietAtTheEnd, AnErrorAfterTheBackendEndedLetsTheProgramEndAsItMeant) {
  EXPECT_EXIT(
      {
        Display* own = openOwnDisplay();
        XErrorsQuietAtTheEnd quiet;
        startSdl();
        ignoreXErrorsFromNowOn();
        SDL_Quit();
        sendToAWindowGone(own);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(XErrorsQuietAtTheEnd, AnErrorWhileTheBackendRunsStillGetsTheLibrarysAnswer) {
  EXPECT_EXIT(
      {
        Display* own = openOwnDisplay();
        XErrorsQuietAtTheEnd quiet;
        startSdl();
        sendToAWindowGone(own);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
}  // namespace pathsong
