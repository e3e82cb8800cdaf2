// touch_page.mjs -- the page on an emulated phone for the touch test: the frames the game
// presents, read in turn, and touches on the canvas and on the page's keys.
import { Failure, HEIGHT, WIDTH, sleep } from './player.mjs';

const TAP = 90;          // how long a finger rests on the glass in a tap, ms

// The canvas as the page presents it, and touches at screen pixels.
export class TouchPage {
  constructor(page, devtools) {
    this.page = page;
    this.devtools = devtools;
    this.everyFrame = false;
    this.keyTaps = 0;
  }

  async locate() {
    this.rect = await this.page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
  }

  // The frame the game presented last, as the test player reads a screenshot; while
  // `everyFrame` is set (a demonstration), each frame in turn from the last look on, so that
  // not even a short flash is missed.
  async screenshot() {
    // Sent as one byte a pixel, an index into the frame's colours: a quarter of the frame.
    const data = await this.page.evaluate((everyFrame) => {
      const queue = window.pathsongFrames;
      if (!queue || !queue.last) return null;
      const frame = everyFrame && queue.unread.length ? queue.unread.shift() : queue.last;
      if (!everyFrame) queue.unread = [];
      const words = new Uint32Array(frame.buffer, frame.byteOffset, frame.length / 4);
      const colours = new Map();
      const indices = new Uint8Array(words.length);
      for (let i = 0; i < words.length; i++) {
        let index = colours.get(words[i]);
        if (index === undefined) {
          index = colours.size & 255;
          colours.set(words[i], index);
        }
        indices[i] = index;
      }
      let text = '';
      for (let i = 0; i < indices.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, indices.subarray(i, i + 0x8000));
      }
      return {colours: [...colours.keys()], indices: btoa(text)};
    }, this.everyFrame);
    const indices = data ? Buffer.from(data.indices, 'base64') : Buffer.alloc(WIDTH * HEIGHT);
    // A colour word is red, green, blue, alpha in memory order: 0xAABBGGRR.
    const rgbOf = (data ? data.colours : [0]).map((w) => ((w & 0xff) << 16) | (w & 0xff00) | ((w >>> 16) & 0xff));
    return {width: WIDTH, height: HEIGHT, rgb: (x, y) => rgbOf[indices[y * WIDTH + x]]};
  }

  async touch(clientX, clientY, hold) {
    await this.devtools.send('Input.dispatchTouchEvent',
      {type: 'touchStart', touchPoints: [{x: clientX, y: clientY, id: 1}]});
    await sleep(hold);
    await this.devtools.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  // A tap on the canvas at screen pixel (x, y).
  async tap(x, y, hold = TAP) {
    await this.locate();
    await this.touch(this.rect.x + (x + 0.5) * this.rect.width / WIDTH,
      this.rect.y + (y + 0.5) * this.rect.height / HEIGHT, hold);
  }

  // A tap on one of the page's keys.
  async key(name) {
    const r = await this.page.evaluate((key) => {
      const button = document.querySelector(`#keys button[data-key="${key}"]`);
      const rect = button && button.getBoundingClientRect();
      return rect && rect.width > 0 ? {x: rect.left + rect.width / 2, y: rect.top + rect.height / 2} : null;
    }, name);
    if (!r) throw new Failure(`no key ${name} on the page`);
    this.keyTaps += 1;
    await this.touch(r.x, r.y, TAP);
  }

  async notice() {
    return this.page.evaluate(() => {
      const n = document.getElementById('notice');
      return n.hidden ? '' : n.textContent;
    });
  }
}

// In the page: every presented frame, kept until the test has read it, and the mouse events
// and keys the page heard.
export const FRAMES_SCRIPT = () => {
  const queue = {unread: [], last: null};
  window.pathsongFrames = queue;
  const heard = {mouse: 0, keys: 0};
  window.pathsongHeard = heard;
  for (const type of ['mousedown', 'mouseup', 'click']) {
    window.addEventListener(type, () => { heard.mouse += 1; }, {capture: true});
  }
  window.addEventListener('keydown', () => { heard.keys += 1; }, {capture: true});
  const hook = () => {
    const present = Module.page.present;
    Module.page.present = (rgba) => {
      present(rgba);
      queue.last = rgba.slice();
      queue.unread.push(queue.last);
      if (queue.unread.length > 200) queue.unread.shift();
    };
  };
  const wait = () => (window.Module && Module.page ? hook() : setTimeout(wait, 5));
  wait();
};

export async function emulate(devtools, screen, touch) {
  await devtools.send('Emulation.setDeviceMetricsOverride',
    {width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio, mobile: touch});
  await devtools.send('Emulation.setTouchEmulationEnabled', {enabled: touch, maxTouchPoints: 5});
}
