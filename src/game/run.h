// run.h -- the one object that owns a run's records.
//
// Every operation of the game, input and pictures layers works on a Run; there are no
// globals, so a test can build as many independent runs as it likes.
#pragma once

#include "game/game_state.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace pathsong {

inline constexpr int kFlashIconWords = 1501;
inline constexpr int kPadBackgroundWords = 2001;

struct Run {
  explicit Run(Host& host) : platform(host) {}

  Platform platform;
  GameState game;
  PadSequence padSequence{};
  MouseState mouse;
  PointerSprite pointer;
  ImageBlock<kFlashIconWords> flashIcon;
  ImageBlock<kPadBackgroundWords> padBackground;
};

}  // namespace pathsong
