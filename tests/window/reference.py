# reference.py -- the pictures as the game's own decoder draws them, for comparing screenshots.
import os
import struct
import subprocess
import tempfile
import zlib

import numpy

WIDTH = 640
HEIGHT = 480


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, line, previous, step):
    """Undoes one row's filter in place: None, Up and Sub at once, Average and Paeth (which
    the project's own writer never uses) byte by byte."""
    if kind == 2:
        line += previous
    elif kind == 1:
        # Each byte adds the one `step` before it: a running sum per channel, modulo 256.
        width = len(line) // step * step
        sums = numpy.cumsum(line[:width].reshape(-1, step), axis=0, dtype=numpy.uint8)
        line[:width] = sums.reshape(-1)
    elif kind in (3, 4):
        for i in range(len(line)):
            left = int(line[i - step]) if i >= step else 0
            up = int(previous[i])
            corner = int(previous[i - step]) if i >= step else 0
            guess = (left + up) // 2 if kind == 3 else _paeth(left, up, corner)
            line[i] = (int(line[i]) + guess) & 255
    elif kind != 0:
        raise ValueError(f"unknown PNG filter {kind}")


def read_png(path):
    """Decodes a non-interlaced PNG (8-bit RGB or RGBA, or indexed) into an array of rows of
    (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, header, palette = 8, b"", None, numpy.zeros((0, 3), numpy.uint8)
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = numpy.frombuffer(body, numpy.uint8).reshape(-1, 3)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4, 3: 1}.get(colour)
    if channels is None or interlace or (colour != 3 and depth != 8) or depth not in (1, 2, 4, 8):
        raise ValueError(f"{path}: unsupported PNG form")
    bits = channels * depth
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)  # the byte distance to the "left" neighbour of a filter
    raw = numpy.frombuffer(zlib.decompress(idat), numpy.uint8)
    if len(raw) < height * (stride + 1):
        raise ValueError(f"{path}: too few rows")
    rows = raw[:height * (stride + 1)].reshape(height, stride + 1)
    lines = rows[:, 1:].copy()
    for y in range(height):
        previous = lines[y - 1] if y else numpy.zeros(stride, numpy.uint8)
        _unfilter(rows[y, 0], lines[y], previous, step)
    if colour == 3:
        # Each byte holds 8 / depth indices, the first in its highest bits.
        indices = numpy.unpackbits(lines, axis=1).reshape(height, -1, depth)
        weights = 1 << numpy.arange(depth - 1, -1, -1)
        indices = (indices * weights).sum(axis=2)[:, :width]
        return palette[indices]
    return lines.reshape(height, width, channels)[:, :, :3].copy()


class References:
    """Decodes each picture once with the project's inspector and keeps its colours; the PNG
    the inspector writes lives only as long as its reading."""

    def __init__(self, inspector, assets):
        self.inspector, self.assets = inspector, assets
        self.cache = {}

    def picture(self, name):
        if name not in self.cache:
            with tempfile.TemporaryDirectory(prefix="pathsong-ref-") as workdir:
                out = os.path.join(workdir, name + ".png")
                subprocess.run([self.inspector, os.path.join(self.assets, name), "--png", out],
                               check=True, stdout=subprocess.DEVNULL)
                self.cache[name] = read_png(out)
        return self.cache[name]


def mismatches(shot, picture, skip=None, step=2):
    """Counts sampled pixels (every `step`-th in both directions) where shot and picture
    differ, outside the screen pixels that the mask `skip` marks."""
    differ = _differing(shot, picture, (0, 0, WIDTH - 1, HEIGHT - 1), step)
    if skip is not None:
        differ &= ~skip[::step, ::step]
    return int(numpy.count_nonzero(differ))


def region_changed(shot, picture, rect, step=2):
    """The fraction of sampled pixels in rect = (x1, y1, x2, y2) that differ from picture."""
    return float(_differing(shot, picture, rect, step).mean())


def _differing(shot, picture, rect, step):
    """Per sampled pixel of rect (every `step`-th, both corners' rows and columns
    included): whether the shot shows another colour than the picture."""
    x1, y1, x2, y2 = rect
    seen = shot.pixels(x1, y1, x2, y2, step)
    return (seen != picture[y1:y2 + 1:step, x1:x2 + 1:step]).any(axis=2)
