#!/usr/bin/python3
# compact_png.py -- copies PNG files with their image data deflated, for the page's download.
#
# The project's PNG writer deflates with fixed codes only; zlib's best makes the icons a
# little smaller again for the page's download. The pixels stay exactly as they were.
#   compact_png.py OUT_DIR FILE...
import os
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def compact(data):
    parts = list(chunks(data))
    pixels = zlib.decompress(b''.join(body for kind, body in parts if kind == b'IDAT'))
    out = data[:8]
    for kind, body in parts:
        if kind == b'IDAT':
            if pixels is not None:
                out += chunk(b'IDAT', zlib.compress(pixels, 9))
                pixels = None
        else:
            out += chunk(kind, body)
    return out


def main():
    out_dir = sys.argv[1]
    for name in sys.argv[2:]:
        with open(name, 'rb') as f:
            data = compact(f.read())
        with open(os.path.join(out_dir, os.path.basename(name)), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
