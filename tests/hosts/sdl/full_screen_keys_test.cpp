// full_screen_keys_test.cpp -- Alt+Enter told from the key events, through focus changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/sdl_keys.h"

namespace pathsong {
namespace {

// One event of a sequence as SDL delivers it. `mod` is SDL's modifier state in the event,
// which its focus reset has cleared by the time the next key arrives.
struct Step {
  enum Kind { down, repeat, up, focusLost, focusGained } kind;
  SDL_Keycode key = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
};

// Scan codes set by hand: SDL's key map is not there before SDL is initialised.
SDL_Scancode scancodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LALT:
      return SDL_SCANCODE_LALT;
    case SDLK_RALT:
      return SDL_SCANCODE_RALT;
    case SDLK_RETURN:
      return SDL_SCANCODE_RETURN;
    case SDLK_KP_ENTER:
      return SDL_SCANCODE_KP_ENTER;
    case SDLK_a:
      return SDL_SCANCODE_A;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

SDL_Event eventOf(const Step& step) {
  SDL_Event event{};
  if (step.kind == Step::focusLost || step.kind == Step::focusGained) {
    event.type = SDL_WINDOWEVENT;
    event.window.event =
        step.kind == Step::focusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    return event;
  }
  event.type = step.kind == Step::up ? SDL_KEYUP : SDL_KEYDOWN;
  event.key.state = step.kind == Step::up ? SDL_RELEASED : SDL_PRESSED;
  event.key.repeat = step.kind == Step::repeat ? 1 : 0;
  event.key.keysym.sym = step.key;
  event.key.keysym.scancode = scancodeOf(step.key);
  event.key.keysym.mod = step.mod;
  return event;
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<ToggleKey> enterPresses;  // what each press or repeat of an Enter means
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

using S = Step;
constexpr ToggleKey kToggle = ToggleKey::toggle;
constexpr ToggleKey kGame = ToggleKey::none;
constexpr ToggleKey kHeld = ToggleKey::held;

const Case kCases[] = {
    {"altEnterThenPlainEnter",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::down, SDLK_RETURN, KMOD_LALT},
      {S::up, SDLK_RETURN, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::down, SDLK_RETURN}},
     {kToggle, kGame}},
    {"rightAltWithTheKeypadEnter",
     {{S::down, SDLK_RALT, KMOD_RALT}, {S::down, SDLK_KP_ENTER, KMOD_RALT}},
     {kToggle}},
    // A quick run of toggles: the window loses the focus, SDL lets go of Alt (and says so
    // with a release) while the player still holds it, and the next Enter comes without Alt.
    {"focusLostInABurstKeepsAlt",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::down, SDLK_RETURN, KMOD_LALT},
      {S::up, SDLK_RETURN, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::focusLost},
      {S::down, SDLK_RETURN},
      {S::up, SDLK_RETURN},
      {S::down, SDLK_RETURN}},
     {kToggle, kToggle, kToggle}},
    {"focusResetReleasingSeveralKeys",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::down, SDLK_a, KMOD_LALT},
      {S::up, SDLK_a, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::focusLost},
      {S::down, SDLK_RETURN}},
     {kToggle}},
    // The focus back with Alt still down: SDL presses it again just after the focus event.
    {"focusBackWithAltHeld",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::focusLost},
      {S::focusGained},
      {S::down, SDLK_LALT, KMOD_LALT},
      {S::down, SDLK_RETURN, KMOD_LALT}},
     {kToggle}},
    // Alt let go while another window had the focus: back here Enter is the game's again.
    {"altLetGoWhileAway",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::focusLost},
      {S::focusGained},
      {S::down, SDLK_RETURN}},
     {kGame}},
    // A release the player made is no reset, even when the focus goes later.
    {"altLetGoThenAnotherKeyThenFocusLost",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::down, SDLK_a},
      {S::focusLost},
      {S::down, SDLK_RETURN}},
     {kGame}},
    // Holding a toggle's Enter after letting go of Alt: its repeats are not the game's.
    {"repeatsOfAToggleEnter",
     {{S::down, SDLK_LALT, KMOD_LALT},
      {S::down, SDLK_RETURN, KMOD_LALT},
      {S::up, SDLK_LALT},
      {S::repeat, SDLK_RETURN},
      {S::repeat, SDLK_RETURN},
      {S::up, SDLK_RETURN},
      {S::down, SDLK_RETURN},
      {S::repeat, SDLK_RETURN}},
     {kToggle, kHeld, kHeld, kGame, kGame}},
};

class FullScreenKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(FullScreenKeysTest, NoToggleEnterReachesTheGame) {
  const Case& c = GetParam();
  FullScreenKeys keys;
  std::vector<ToggleKey> seen;
  for (const Step& step : c.steps) {
    const ToggleKey verdict = keys.follow(eventOf(step));
    const bool enterPress = (step.kind == S::down || step.kind == S::repeat) &&
                            (step.key == SDLK_RETURN || step.key == SDLK_KP_ENTER);
    if (enterPress) {
      seen.push_back(verdict);
    } else {
      EXPECT_EQ(verdict, ToggleKey::none);
    }
  }
  EXPECT_EQ(seen, c.enterPresses);
}

INSTANTIATE_TEST_SUITE_P(Sequences, FullScreenKeysTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pathsong
