// png.mjs -- reads the PNGs the browser and the picture inspector write, as RGB pixels.
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// An image: width, height and rgb(x, y) as a 0xRRGGBB number.
export function readPng(data) {
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
  const idat = [];
  let palette = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const kind = data.toString('latin1', pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colour = body[9];
      interlace = body[12];
    } else if (kind === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push((body[i] << 16) | (body[i + 1] << 8) | body[i + 2]);
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const channels = {2: 3, 6: 4, 3: 1}[colour];
  if (!channels || interlace || (colour !== 3 && depth !== 8)) throw new Error('unsupported PNG form');
  const bits = channels * depth;
  const stride = Math.ceil(width * bits / 8);
  const step = Math.max(1, bits / 8);
  const raw = inflateSync(Buffer.concat(idat));
  const pixels = new Uint32Array(width * height);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const start = y * (stride + 1);
    const filter = raw[start];
    const line = Uint8Array.from(raw.subarray(start + 1, start + 1 + stride));
    for (let i = 0; i < stride; i++) {
      const left = i >= step ? line[i - step] : 0;
      const up = previous[i];
      const corner = i >= step ? previous[i - step] : 0;
      if (filter === 1) line[i] = (line[i] + left) & 255;
      else if (filter === 2) line[i] = (line[i] + up) & 255;
      else if (filter === 3) line[i] = (line[i] + ((left + up) >> 1)) & 255;
      else if (filter === 4) line[i] = (line[i] + paeth(left, up, corner)) & 255;
    }
    for (let x = 0; x < width; x++) {
      let value;
      if (colour === 3) {
        const perByte = 8 / depth, mask = (1 << depth) - 1;
        const index = (line[Math.floor(x / perByte)] >> (8 - depth * (x % perByte + 1))) & mask;
        value = palette[index];
      } else {
        const o = x * channels;
        value = (line[o] << 16) | (line[o + 1] << 8) | line[o + 2];
      }
      pixels[y * width + x] = value;
    }
    previous = line;
  }
  return {width, height, pixels, rgb: (x, y) => pixels[y * width + x]};
}
