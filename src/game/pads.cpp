// pads.cpp -- the flash of a pad, for the demonstration and for the player's choice.
#include "game/pads.h"

#include "game/flow.h"

namespace pathsong {

void flashPad(Run& run, int padNumber) {
  for (const Pad& pad : kPads) {
    if (pad.number != padNumber) {
      continue;
    }
    Screen& screen = run.platform.screen();
    const Rect& area = pad.area;
    screen.captureBlock(area.left, area.top, area.right, area.bottom, run.padBackground.words);
    screen.drawBlock(area.left, area.top, run.flashIcon.words);
    // The tone starts just after the icon shows and plays on through the delay.
    run.platform.playTone(pad.hertz, kPadToneDuration);
    run.platform.waitUnits(kFlashDelayUnits);
    screen.drawBlock(area.left, area.top, run.padBackground.words);
    return;
  }
}

void demoFlash(Run& run) {
  flashPad(run, run.padSequence[run.game.stepIdx]);
}

void playerFlash(Run& run) {
  // The idle time of the next step counts from the start of this flash.
  run.game.idleSeconds = 0;
  flashPad(run, run.game.chosenPad);
}

}  // namespace pathsong
