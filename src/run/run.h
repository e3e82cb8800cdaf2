// run.h -- the one object that owns a run's records.
//
// Every operation of the game, input and pictures layers works on a Run; there are no
// globals, so a test can build as many independent runs as it likes.
#pragma once

#include "machine/platform.h"
#include "machine/screen.h"
#include "run/records.h"

namespace pathsong {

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
