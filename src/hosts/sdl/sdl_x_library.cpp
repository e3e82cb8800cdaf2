// sdl_x_library.cpp -- the X library reached by name, and X errors noted for a while.
#include "hosts/sdl/sdl_x_library.h"

#include <dlfcn.h>

#include <csignal>

namespace pathsong {

namespace {

// Set by the handler, which the X library calls on the thread that made the request.
volatile std::sig_atomic_t errorsCame = 0;

extern "C" int noteXError(Display* /*display*/, XErrorEvent* /*error*/) {
  errorsCame = 1;
  return 0;
}

extern "C" int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// The X library's own answer, until the backend ends; set while no display is open.
XErrorHandler defaultAnswer = nullptr;
volatile std::sig_atomic_t backendEnded = 0;

extern "C" int quietAtTheEnd(Display* display, XErrorEvent* error) {
  if (backendEnded != 0 || defaultAnswer == nullptr) {
    return 0;
  }
  return defaultAnswer(display, error);
}

constexpr const char* kXLibraryName = "libX11.so.6";

template <typename Function>
void find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

XLibrary::XLibrary() : library_(dlopen(kXLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
  if (library_ == nullptr) {
    return;
  }
  find(library_, "XInternAtom", internAtom);
  find(library_, "XGetWindowProperty", getProperty);
  find(library_, "XDefaultRootWindow", rootWindow);
  find(library_, "XFree", free);
  find(library_, "XSetErrorHandler", setErrorHandler);
  find(library_, "XSync", sync);
}

XLibrary::~XLibrary() {
  if (library_ != nullptr) {
    dlclose(library_);
  }
}

XErrorsNoted::XErrorsNoted(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!x_.usable() || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  display_ = info.info.x11.display;
  x_.sync(display_, False);
  errorsCame = 0;
  before_ = x_.setErrorHandler(noteXError);
}

XErrorsNoted::~XErrorsNoted() {
  if (display_ != nullptr) {
    x_.sync(display_, False);
    x_.setErrorHandler(before_);
  }
}

bool XErrorsNoted::errorCame() {
  if (display_ == nullptr) {
    return false;
  }
  x_.sync(display_, False);
  return errorsCame != 0;
}

// The library is loaded here, before SDL loads it by the same name: one library, one handler.
// Where there is no X library SDL does not run on X, and nothing is to be done.
XErrorsQuietAtTheEnd::XErrorsQuietAtTheEnd()
    : library_(dlopen(kXLibraryName, RTLD_NOW | RTLD_LOCAL)) {
  if (library_ == nullptr) {
    return;
  }
  find(library_, "XSetErrorHandler", setErrorHandler_);
  if (setErrorHandler_ != nullptr) {
    backendEnded = 0;
    // Setting a handler answers with the one before: the library's default, this early.
    defaultAnswer = setErrorHandler_(quietAtTheEnd);
  }
}

XErrorsQuietAtTheEnd::~XErrorsQuietAtTheEnd() {
  if (setErrorHandler_ != nullptr) {
    setErrorHandler_(defaultAnswer);
    defaultAnswer = nullptr;
  }
  if (library_ != nullptr) {
    dlclose(library_);
  }
}

void ignoreXErrorsFromNowOn() {
  backendEnded = 1;
  const XLibrary x;
  if (x.setErrorHandler != nullptr) {
    x.setErrorHandler(ignoreXError);
  }
}

}  // namespace pathsong
