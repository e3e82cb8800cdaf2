// host.h -- the backend interface: only what the machine itself offered.
//
// Three implementations exist: the SDL2 backend (src/hosts/sdl/) for players, the web
// backend (src/hosts/web/) for the browser and the scripted backend
// (src/hosts/scripted/) for tests and tools. Every rule of the game's services (key
// buffer, tone waiting, clock event, pausing while hidden, fatal report) lives above this
// interface in src/machine/, so every backend shares it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace pathsong {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kScreenColours = 16;

// Monotonic time in nanoseconds since an arbitrary start.
using Nanos = std::int64_t;

inline constexpr Nanos kNanosPerSecond = 1'000'000'000;

// A time later than any the program waits for.
inline constexpr Nanos kNever = std::numeric_limits<Nanos>::max() / 2;

// One colour register: red, green and blue of 6 bits each (0 to 63).
struct ColourRegister {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const ColourRegister&, const ColourRegister&) = default;
};

// The colours a presented frame shows: the colour of each pixel value 0 to 15.
using Palette = std::array<ColourRegister, kScreenColours>;

// The screen's pixels, row by row from the top, one colour index (0 to 15) a byte.
using Pixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

// The local wall clock, as the system clock shows it.
struct WallClock {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// The local wall clock from the system clock: what a real host's wallClock gives.
WallClock localWallClock();

// The pointing device: where it is and which buttons are down.
struct MouseReport {
  int x = 0;  // screen pixels, 0 to 639
  int y = 0;  // screen pixels, 0 to 479
  bool left = false;
  bool right = false;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// Where the pointer rests when nothing holds it: a finger lifted from a touch screen leaves
// it in the screen's bottom-right corner, clear of every click region of the game.
inline constexpr MouseReport kPointerAtRest{kScreenWidth - 1, kScreenHeight - 1, false, false};

// One change of the input as the window system delivered it, stamped with the time of the
// monotonic clock at which it arrived. The platform hands each change to the poll whose
// interval holds its stamp, so a wake that comes late still counts every poll rightly.
//
// The window or page going out of sight (minimised, unmapped, a hidden tab, a frozen page)
// and coming back are changes of their own, `hidden` and `shown`, delivered in order with
// the rest. The platform pauses the game's time between them and drops the keys and clicks
// that come meanwhile; a backend only reports them, repeated reports included.
struct InputEvent {
  enum class Kind { key, pointer, hidden, shown };
  Kind kind = Kind::key;
  Nanos time = 0;
  std::string key;        // Kind::key: one key string (see key_strings.h for the form)
  MouseReport pointer{};  // Kind::pointer: position and buttons after the change

  // A key that arrived at `at`.
  static InputEvent keyAt(Nanos at, std::string key) { return {Kind::key, at, std::move(key), {}}; }
  // The pointer as a change at `at` left it.
  static InputEvent pointerAt(Nanos at, MouseReport pointer) {
    return {Kind::pointer, at, {}, pointer};
  }
  // The window or page out of sight (false: hidden) or in sight again (true: shown) at `at`.
  static InputEvent visibilityAt(Nanos at, bool shown) {
    return {shown ? Kind::shown : Kind::hidden, at, {}, {}};
  }
};

class Host {
 public:
  virtual ~Host() = default;

  // Time.
  virtual Nanos monotonicNow() = 0;
  virtual WallClock wallClock() = 0;
  // Sleeps until `deadline` of the monotonic clock; returns at once when it has passed.
  virtual void waitUntil(Nanos deadline) = 0;
  // Sleeps until `deadline` or until input arrives, whichever comes first; returns at once
  // when input is already waiting (delivered but not yet handed out by nextInput) or the
  // deadline has passed. It may return early for other reasons (a window event, a
  // signal): the caller reads the clock and decides whether to wait on. This is the only
  // way the program waits while it listens, so the backend should sleep in it for real
  // (SDL_WaitEventTimeout, a poll on the display connection, a browser timer). A deadline
  // of kNever or later means no timer at all: only input, a window event or
  // a request to quit ends the sleep (the program waits so while nothing else can happen
  // and while the window is hidden).
  virtual void waitForInput(Nanos deadline) = 0;

  // The graphics session: begun by the first mode set, before the first present; ended
  // when the program ends.
  virtual void beginGraphics() = 0;
  virtual void endGraphics() = 0;
  // Shows the pixels in the given colours: a whole frame, pixel values taken modulo 16.
  // Called only inside a graphics session, and only when the screen changed. The backend
  // copies what it needs before returning; the caller's arrays change right after. It may
  // show the frame later (a minimised window shows it once restored) but never a mixture
  // of two frames.
  virtual void present(const Pixels& pixels, const Palette& palette) = 0;

  // Input. `pumpEvents` gathers what the window system has delivered; the platform calls
  // it once per wake. `nextInput` then hands out the gathered changes oldest first and
  // returns false when none is left.
  virtual void pumpEvents() = 0;
  virtual bool nextInput(InputEvent& event) = 0;
  virtual bool pointerPresent() = 0;
  virtual void hideSystemCursor() = 0;
  // True once the window was closed or the process was asked to stop (SIGINT, SIGTERM).
  virtual bool quitRequested() = 0;

  // Tones: a square wave of `hertz` (37 to 32767) for `seconds`, started at once; one at a
  // time. A start while a tone sounds replaces it from now on, without waiting. The
  // backend only makes the sound: the platform keeps when the tone ends (ToneTimer) and
  // waits for the tone before when the game's rules want that, so without an audio device
  // the timing is the same, in silence.
  virtual void startTone(double hertz, double seconds) = 0;
  // Ends the sounding tone at once; the platform calls it only while one sounds.
  virtual void stopTone() = 0;

  // One line for a person at a terminal, beside what the screen says. The host writes it
  // as the program's terminal line (the shell's terminal_text.h: the program's name first,
  // controls escaped), on stderr or wherever it keeps such lines.
  virtual void tellTerminal(std::string_view line) = 0;
};

}  // namespace pathsong
