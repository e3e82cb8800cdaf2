// pads.h -- the six pads of the play field and the flash that shows one of them.
#pragma once

#include <array>

#include "machine/rect.h"

namespace pathsong {

struct Run;

// One pad: its number, the rectangle saved and restored around a flash (both corners
// included; the flash icon is drawn at the top-left one) and its tone.
struct Pad {
  int number;
  Rect area;
  int hertz;
};

inline constexpr int kPadCount = 6;
inline constexpr int kPadToneDuration = 3;

inline constexpr std::array<Pad, kPadCount> kPads{{
    {1, {130, 140, 210, 210}, 500},
    {2, {280, 140, 350, 210}, 1000},
    {3, {450, 140, 530, 210}, 1500},
    {4, {130, 270, 210, 340}, 2000},
    {5, {280, 270, 350, 340}, 2500},
    {6, {450, 270, 530, 340}, 3000},
}};

// Flashes pad `padNumber`: the flash icon on the pad with the pad's tone for one delay
// unit, then the pad exactly as it was. A number outside 1 to 6 does nothing at all.
void flashPad(Run& run, int padNumber);

// Flashes the pad PadSequence[stepIdx] of the demonstration.
void demoFlash(Run& run);

// Resets idleSeconds, then flashes the pad the player chose (chosenPad).
void playerFlash(Run& run);

}  // namespace pathsong
