// key_places_test.cpp -- the top row's keys give their digits by place on every layout, and
// a key and the text it types arrive as one key string.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_test_host.h"

namespace pathsong {
namespace {

using testing::drainKeys;
using testing::openHost;
using testing::pump;
using testing::pushText;

// One event as SDL delivers it on a desktop: a key press (its place, the symbol the layout
// gives it, the modifiers) or the text the press typed.
struct Event {
  // The defaults are what a text event carries here, since it names no key of its own. The field
  // order matters too, because the helpers below fill the struct by position.
  SDL_Scancode place = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode symbol = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
  // When this is set, push() sends only the text and ignores the place, symbol, modifiers and
  // repeat flag.
  const char* text = nullptr;  // a text event when set
  bool repeat = false;
};

// The text stays null, so push() takes the key-down path; what the press types has to be queued
// separately with typed().
Event press(SDL_Scancode place, SDL_Keycode symbol, Uint16 mod = KMOD_NONE) {
  return {place, symbol, mod};
}

// The null text has to be spelled out to reach the last field, and it keeps this a key event.
Event repeatOf(SDL_Scancode place, SDL_Keycode symbol) {
  return {place, symbol, KMOD_NONE, nullptr, true};
}

// The bytes are UTF-8, as SDL delivers text: "\xC3\xA9" is the single character é.
Event typed(const char* text) {
  return {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, text};
}

// Only queues the event; the host sees it at the next pump().
void push(const Event& e) {
  if (e.text != nullptr) {
    pushText(e.text);
    return;
  }
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = e.repeat ? 1 : 0;
  // Place and symbol are set independently, so a case can pair the place of 1 with an ampersand,
  // as a French layout does.
  event.key.keysym.scancode = e.place;
  event.key.keysym.sym = e.symbol;
  // The modifiers travel in the event alone: pushing it does not change SDL's own keyboard state.
  event.key.keysym.mod = e.mod;
  // SDL copies the event into its queue, so the local may go out of scope.
  SDL_PushEvent(&event);
}

// An empty `keys` means the events must produce nothing at all.
struct Case {
  const char* name;
  std::vector<Event> events;
  std::vector<std::string> keys;
};

TEST(SdlKeyPlaces, TheTopRowGivesItsDigitsOnEveryLayoutAndEachKeyArrivesOnce) {
  const Case cases[] = {
      {"French top row, unshifted",
       {press(SDL_SCANCODE_1, SDLK_AMPERSAND), typed("&"), press(SDL_SCANCODE_2, 0xE9 /* é */),
        typed("\xC3\xA9"), press(SDL_SCANCODE_3, SDLK_QUOTEDBL), typed("\""),
        press(SDL_SCANCODE_4, SDLK_QUOTE), typed("'"), press(SDL_SCANCODE_5, SDLK_LEFTPAREN),
        typed("("), press(SDL_SCANCODE_6, SDLK_MINUS), typed("-")},
       {"1", "2", "3", "4", "5", "6"}},
      {"French top row with Shift types the digit: still one key",
       {press(SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LSHIFT), typed("1")},
       {"1"}},
      {"US top row: the digit once, not again for its text",
       {press(SDL_SCANCODE_1, SDLK_1), typed("1"), press(SDL_SCANCODE_6, SDLK_6), typed("6")},
       {"1", "6"}},
      {"US Shift+1 types ! and is 1 by its place",
       {press(SDL_SCANCODE_1, SDLK_1, KMOD_RSHIFT), typed("!")},
       {"1"}},
      {"7, 8, 9 and 0 by place too (French è _ ç à)",
       {press(SDL_SCANCODE_7, 0xE8), typed("\xC3\xA8"), press(SDL_SCANCODE_8, SDLK_UNDERSCORE),
        typed("_"), press(SDL_SCANCODE_9, 0xE7), typed("\xC3\xA7"), press(SDL_SCANCODE_0, 0xE0),
        typed("\xC3\xA0")},
       {"7", "8", "9", "0"}},
      {"a held key repeats, once per repeat",
       {press(SDL_SCANCODE_3, SDLK_QUOTEDBL), typed("\""), repeatOf(SDL_SCANCODE_3, SDLK_QUOTEDBL),
        typed("\"")},
       {"3", "3"}},
      {"the keypad with NumLock on types its digits",
       {press(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM), typed("1"),
        press(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM), typed("6")},
       {"1", "6"}},
      {"the keypad with NumLock off does nothing",
       {press(SDL_SCANCODE_KP_1, SDLK_KP_1), press(SDL_SCANCODE_KP_5, SDLK_KP_5)},
       {}},
      {"a digit typed without a key of its own (an input method, a remapped key)",
       {typed("4")},
       {"4"}},
      {"letters and the other keys are as typed: D and R on AZERTY, Q where QWERTY has A",
       {press(SDL_SCANCODE_D, SDLK_d), typed("d"), press(SDL_SCANCODE_R, SDLK_r), typed("R"),
        press(SDL_SCANCODE_A, SDLK_q), typed("q"), press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
       {"d", "R", "q", "\x1b"}},
      {"with Alt, AltGr, Ctrl or the system key the place gives nothing; what is typed stays",
       {press(SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LALT), typed("&"),
        press(SDL_SCANCODE_2, 0xE9, KMOD_RCTRL), press(SDL_SCANCODE_3, SDLK_QUOTEDBL, KMOD_LGUI),
        press(SDL_SCANCODE_4, SDLK_QUOTE, KMOD_MODE), typed("{")},
       {"&", "{"}},
      {"a place that types nothing (a dead key) leaves the next key's text to that key",
       {press(SDL_SCANCODE_2, SDLK_UNKNOWN), press(SDL_SCANCODE_Q, SDLK_a), typed("a")},
       {"2", "a"}},
  };
  // One host serves every case in turn, so each case also runs after whatever the earlier ones did
  // to it.
  auto host = openHost();
  ASSERT_TRUE(host);
  host->beginGraphics();
  for (const Case& c : cases) {
    // Pumping before draining clears out keys still queued in SDL as well as those already in the
    // host, so they cannot count towards this case.
    pump(*host);
    drainKeys(*host);
    for (const Event& e : c.events) {
      // The whole sequence is queued before a single pump, so a press and its text are handled
      // together, in order.
      push(e);
    }
    pump(*host);
    // Comparing whole lists checks order and count: a US 1 arriving both by place and as text
    // would give "1", "1" and fail. A mismatch is reported by name and the remaining cases still
    // run.
    EXPECT_EQ(drainKeys(*host), c.keys) << c.name;
  }
}

}  // namespace
}  // namespace pathsong
