# audio.py -- the tones in a file written by SDL's disk audio driver.
#
# The driver writes the device's raw samples; the game opens a mono device of 32-bit floats.
# Tones are told apart by silence and by a change of pitch, since a tone that waited for the
# one before it follows it without a gap.
import bisect
import os
import threading
from dataclasses import dataclass

import numpy

RATE = 48000
SILENCE = 1e-3
GAP = int(0.002 * RATE)


@dataclass
class Tone:
    start: float    # seconds into the file
    hertz: float
    seconds: float


class DiskAudioRecorder:
    """Keeps all the game played. The game opens its audio device only while tones sound,
    and the disk driver starts its file afresh at every opening; so the driver writes into
    a FIFO, and each opening's samples are added to one file here."""

    def __init__(self, path):
        self.path = path
        self.fifo = path + ".fifo"
        os.mkfifo(self.fifo)
        self._stopping = False
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        with open(self.path, "wb") as out:
            while not self._stopping:
                with open(self.fifo, "rb") as device:  # waits for the next opening
                    while chunk := device.read(65536):
                        out.write(chunk)

    def finish(self):
        """Stops listening (the game has ended) and leaves the samples in `path`."""
        self._stopping = True
        try:  # a reader waiting for an opening gets one, empty, and sees it is done
            os.close(os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass  # it was reading and sees the end by itself
        self._thread.join(timeout=5)
        os.unlink(self.fifo)


class DiskAudio:
    def __init__(self, path, rate=RATE):
        self.rate = rate
        with open(path, "rb") as f:
            data = f.read()
        self.samples = numpy.frombuffer(data[:len(data) // 4 * 4], numpy.float32)

    def _upward_crossings(self):
        """Sample indices where the wave rises through zero, with the segments' bounds."""
        s = self.samples
        loud = numpy.flatnonzero(numpy.abs(s[1:]) > SILENCE) + 1
        # A sounding segment begins at a loud sample more than GAP after the last loud one.
        since_loud = numpy.diff(loud, prepend=-GAP - 1)
        starts = loud[since_loud > GAP]
        crossings = numpy.flatnonzero((s[:-1] < 0) & (s[1:] >= 0)) + 1
        return crossings.tolist(), starts.tolist()

    def tones(self):
        crossings, segment_starts = self._upward_crossings()
        if not crossings:
            return []
        tones, group = [], [crossings[0]]
        for previous, current in zip(crossings, crossings[1:]):
            period = current - previous
            if len(group) >= 2:
                last_period = group[-1] - group[-2]
                new_pitch = abs(period - last_period) > 0.15 * last_period
            else:
                new_pitch = False
            k = bisect.bisect_right(segment_starts, previous)
            silent_between = k < len(segment_starts) and segment_starts[k] <= current
            if new_pitch or silent_between:
                tones.append(self._tone(group))
                group = [current]
            else:
                group.append(current)
        tones.append(self._tone(group))
        return [t for t in tones if t is not None]

    def _tone(self, group):
        if len(group) < 3:
            return None
        span = (group[-1] - group[0]) / self.rate
        hertz = (len(group) - 1) / span
        return Tone(group[0] / self.rate, hertz, span + 1 / hertz)
