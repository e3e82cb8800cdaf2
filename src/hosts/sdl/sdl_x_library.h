// sdl_x_library.h -- the few calls of the X library that SDL does not make for the game.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace pathsong {

// The X library SDL already uses, reached by name; the program itself then needs no link of
// its own to it. Nothing is usable where SDL does not run on X.
class XLibrary {
 public:
  XLibrary();
  ~XLibrary();
  XLibrary(const XLibrary&) = delete;
  XLibrary& operator=(const XLibrary&) = delete;

  bool usable() const {
    return internAtom != nullptr && getProperty != nullptr && rootWindow != nullptr &&
           free != nullptr && setErrorHandler != nullptr && sync != nullptr;
  }

  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XDefaultRootWindow) rootWindow = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XSync) sync = nullptr;

 private:
  void* library_;
};

// While it lives, an X protocol error on the window's display is noted instead of ending the
// program, which is what the X library does with one by default. The graphics driver's set-up
// can fail that way (a driver that cannot be loaded, too little memory), and then the window
// is to take another renderer.
class XErrorsNoted {
 public:
  explicit XErrorsNoted(SDL_Window* window);
  ~XErrorsNoted();
  XErrorsNoted(const XErrorsNoted&) = delete;
  XErrorsNoted& operator=(const XErrorsNoted&) = delete;

  // Whether an error came since the start; the requests made so far are answered first.
  bool errorCame();

 private:
  XLibrary x_;
  Display* display_ = nullptr;
  XErrorHandler before_ = nullptr;
};

// Made before SDL starts and kept until it has quit: an X protocol error gets the X library's
// default answer (the program ends, telling the request) until ignoreXErrorsFromNowOn(), and
// none after. SDL puts back the handler it found at its start before it closes its displays,
// so that handler must be this one: an error still on its way then (SDL's wake-up of a
// window just destroyed, sent on a display of its own) would otherwise meet the default.
class XErrorsQuietAtTheEnd {
 public:
  XErrorsQuietAtTheEnd();
  ~XErrorsQuietAtTheEnd();
  XErrorsQuietAtTheEnd(const XErrorsQuietAtTheEnd&) = delete;
  XErrorsQuietAtTheEnd& operator=(const XErrorsQuietAtTheEnd&) = delete;

 private:
  void* library_;
  decltype(&XSetErrorHandler) setErrorHandler_ = nullptr;
};

// From now on X protocol errors are ignored, for the rest of the program: called as the
// backend ends. SDL's own wake-up of a waiting window may still reach a window just
// destroyed, and the X library's default answer to that error would end the program with
// status 1 instead of the status of its orderly end.
void ignoreXErrorsFromNowOn();

}  // namespace pathsong
