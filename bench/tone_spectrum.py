#!/usr/bin/env python3
# tone_spectrum.py -- how far under each tone's fundamental its inharmonic energy lies.
#
# Reads the raw samples SDL's disk audio driver wrote (32-bit floats, mono, 48 kHz; see
# tests/window/audio.py), finds the tones, and for each takes a steady stretch of whole
# periods inside it and compares the power off the tone's harmonics (whatever folded back
# from above half the rate) with the power of the fundamental. Plain Python, no numpy.
#
#   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/tones.raw ... (or live_bench.py --keep-audio)
#   /usr/bin/python3 bench/tone_spectrum.py /tmp/tones.raw
import cmath
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
from audio import RATE, DiskAudio  # noqa: E402

KNOWN = [50] + [500 * p for p in range(1, 7)]  # the beep and the six pads
EDGE = 0.01  # seconds left out at each end at least: the ramps and the tone before


def inharmonic_db(samples, hertz, rate=RATE):
    n = len(samples)
    total = sum(s * s for s in samples) / n
    harmonics, fundamental = 0.0, 0.0
    k = 1
    while k * hertz < rate / 2:
        step = cmath.exp(-2j * math.pi * k * hertz / rate)
        turn, acc = 1 + 0j, 0j
        for s in samples:
            acc += s * turn
            turn *= step
        power = 2 * abs(acc) ** 2 / (n * n)
        harmonics += power
        if k == 1:
            fundamental = power
        k += 1
    # Below about -120 dB the difference is the rounding of the sums.
    return max(10 * math.log10(max(total - harmonics, 1e-30) / fundamental), -120.0)


def main():
    audio = DiskAudio(sys.argv[1])
    seen = {}
    for tone in audio.tones():
        hertz = min(KNOWN, key=lambda h: abs(h - tone.hertz))
        edge = max(EDGE, 3 / hertz)  # where one tone meets the next, a few periods are unsure
        if hertz in seen or tone.seconds < 4 * edge:
            continue
        # Whole periods that also span whole samples, so every harmonic falls on a bin.
        whole = hertz // math.gcd(RATE, hertz)
        periods = int((tone.seconds - 2 * edge) * hertz) // whole * whole
        start = int((tone.start + edge) * RATE)
        length = int(round(periods * RATE / hertz))
        seen[hertz] = inharmonic_db(audio.samples[start:start + length], hertz)
    # A pitch that divides the rate repeats the same samples every period: whatever folds
    # back lands on a harmonic, so only the others can show a whistle.
    for hertz in sorted(seen):
        print(f"{hertz:5d} Hz: inharmonic energy {seen[hertz]:6.1f} dB against the fundamental")


if __name__ == "__main__":
    main()
