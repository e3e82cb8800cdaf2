# reference.py -- the pictures as the game's own decoder draws them, for comparing screenshots.
import os
import struct
import subprocess
import tempfile
import zlib

WIDTH = 640
HEIGHT = 480


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Decodes a non-interlaced PNG (8-bit RGB or RGBA, or indexed) into rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, header, palette = 8, b"", None, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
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
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, corner)) & 255
        if colour == 3:
            per_byte, mask = 8 // depth, (1 << depth) - 1
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
                       for x in range(width)]
            rows.append([palette[i] for i in indices])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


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


def mismatches(shot, picture, skip=lambda x, y: False, step=2):
    """Counts sampled pixels (every `step`-th in both directions) where shot and picture differ."""
    count = 0
    for y in range(0, HEIGHT, step):
        row = picture[y]
        for x in range(0, WIDTH, step):
            if not skip(x, y) and shot.rgb(x, y) != row[x]:
                count += 1
    return count


def region_changed(shot, picture, rect, step=2):
    """The fraction of sampled pixels in rect = (x1, y1, x2, y2) that differ from picture."""
    x1, y1, x2, y2 = rect
    total = changed = 0
    for y in range(y1, y2 + 1, step):
        row = picture[y]
        for x in range(x1, x2 + 1, step):
            total += 1
            if shot.rgb(x, y) != row[x]:
                changed += 1
    return changed / total
