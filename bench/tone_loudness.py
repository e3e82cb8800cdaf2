#!/usr/bin/env python3
# tone_loudness.py -- how loud each tone sounds, in LUFS, from the disk audio driver's file.
#
# The loudness of ITU-R BS.1770: the samples through the K-weighting filter (a high shelf
# of about +4 dB above 1.5 kHz and a high-pass below about 40 Hz, so a 50 Hz buzz counts for
# its harmonics more than for its fundamental), then -0.691 + 10 log10 of the mean square.
# Each tone is measured over its steady part while it sounds (a pad lasts 0.17 s, shorter
# than the standard's 400 ms blocks, so there is no gating). Plain Python, no numpy.
#
#   /usr/bin/python3 bench/live_bench.py ... --audio disk --keep-audio /tmp/tones.raw
#   /usr/bin/python3 bench/tone_loudness.py /tmp/tones.raw
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
from audio import RATE, DiskAudio  # noqa: E402

KNOWN = [50] + [500 * p for p in range(1, 7)]  # the beep and the six pads
EDGE = 0.01  # seconds left out at each end: the ramps and the tone before


def biquad(samples, b, a):
    b0, b1, b2 = b
    a1, a2 = a
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def k_weighted(samples, rate):
    """The two stages of BS.1770's K filter, designed for `rate` (at 48 kHz they give the
    standard's published coefficients)."""
    # Stage 1: the head's high shelf.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    # Stage 2: the high-pass.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high_a = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return biquad(biquad(samples, shelf, shelf_a), (1.0, -2.0, 1.0), high_a)


def lufs(weighted):
    mean_square = sum(s * s for s in weighted) / len(weighted)
    return -0.691 + 10 * math.log10(max(mean_square, 1e-30))


def main():
    audio = DiskAudio(sys.argv[1])
    weighted = k_weighted(audio.samples, RATE)
    heard = {}
    for tone in audio.tones():
        hertz = min(KNOWN, key=lambda h: abs(h - tone.hertz))
        edge = max(EDGE, 3 / hertz)
        if tone.seconds < 4 * edge:
            continue
        start, end = int((tone.start + edge) * RATE), int((tone.start + tone.seconds - edge) * RATE)
        peak = max(abs(s) for s in audio.samples[start:end])
        heard.setdefault(hertz, []).append((lufs(weighted[start:end]), peak))
    for hertz in sorted(heard, key=lambda h: (h == 50, h)):
        values = heard[hertz]
        loudness = sum(v[0] for v in values) / len(values)
        peak = max(v[1] for v in values)
        name = "error beep" if hertz == 50 else "pad"
        print(f"{name:>10} {hertz:5d} Hz: {loudness:6.1f} LUFS while it sounds, "
              f"peak {20 * math.log10(peak):6.1f} dBFS ({len(values)} heard)")


if __name__ == "__main__":
    main()
