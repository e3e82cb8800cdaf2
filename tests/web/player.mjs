// player.mjs -- what the browser test and the page's benchmark share: Chromium on the
// built folder served on loopback, screenshots of the canvas against the pictures as the
// game's own decoder draws them, and a player that answers as a person does.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { readPng } from './png.mjs';

export const WIDTH = 640, HEIGHT = 480;
export const PADS = {1: [130, 140, 210, 210], 2: [280, 140, 350, 210], 3: [450, 140, 530, 210],
              4: [130, 270, 210, 340], 5: [280, 270, 350, 340], 6: [450, 270, 530, 340]};
export const PAD_CLICKS = {1: [150, 166], 2: [305, 166], 3: [477, 166],
                    4: [150, 291], 5: [305, 291], 6: [477, 291]};
export const ICON_ONE = [170, 132];
export const PARK = [600, 440];       // where the mouse rests: on no pad, the pointer wholly shown
const POINTER = 21;
const LIT = 0.12;              // a pad whose sampled pixels differ this much is lit
const PICTURE_WAIT = 15000;
export const REACTION = 300;          // a person's reaction time, in ms
const MOVED_ON = 0.05;
const PRESS_AGAIN = 3000;
const PRESSES = 3;
export const TONE_TIMER_HERTZ = 1193182 / 2048;
export const ENDED_LINE = 'Pathsong has ended. Press any key or click to play again.';
export const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export class Failure extends Error {}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const log = (text) => console.log(text);

export async function waitFor(what, predicate, timeout, interval = 10) {
  const deadline = performance.now() + timeout;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (performance.now() > deadline) throw new Failure(`timed out after ${timeout / 1000} s waiting for ${what}`);
    await sleep(interval);
  }
}

// The pictures as the game's decoder draws them (the inspector, built for Node); the PNG it
// writes lives only as long as its reading.
export class References {
  constructor(inspector, assets) {
    this.inspector = inspector;
    this.assets = assets;
    this.cache = new Map();
  }

  picture(name) {
    if (!this.cache.has(name)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pathsong-ref-'));
      try {
        const out = path.join(dir, `${name}.png`);
        execFileSync(process.execPath, ['--no-experimental-fetch', this.inspector,
          path.join(this.assets, name), '--png', out], {stdio: 'ignore'});
        this.cache.set(name, readPng(fs.readFileSync(out)));
      } finally {
        fs.rmSync(dir, {recursive: true, force: true});
      }
    }
    return this.cache.get(name);
  }
}

export function textRows(...rows) {
  const spans = rows.map((r) => [16 * (r - 1), 16 * r - 1]);
  return (x, y) => spans.some(([a, b]) => a <= y && y <= b);
}
export const box = (x0, y0, size = POINTER) => (x, y) => x0 <= x && x < x0 + size && y0 <= y && y < y0 + size;
export const either = (...tests) => (x, y) => tests.some((t) => t(x, y));

// Sampled pixels (every `step`-th both ways) where the shot and the picture differ.
export function mismatches(shot, picture, skip = () => false, step = 2) {
  let count = 0;
  for (let y = 0; y < HEIGHT; y += step) {
    for (let x = 0; x < WIDTH; x += step) {
      if (!skip(x, y) && shot.rgb(x, y) !== picture.rgb(x, y)) count++;
    }
  }
  return count;
}

// The share of sampled pixels of rect [x1, y1, x2, y2] that differ from the picture.
export function regionChanged(shot, picture, [x1, y1, x2, y2], step = 2) {
  let total = 0, changed = 0;
  for (let y = y1; y <= y2; y += step) {
    for (let x = x1; x <= x2; x += step) {
      total++;
      if (shot.rgb(x, y) !== picture.rgb(x, y)) changed++;
    }
  }
  return changed / total;
}

// The page in the browser: screenshots of the canvas, and input at screen pixels.
export class GamePage {
  constructor(page) {
    this.page = page;
  }

  async locate() {
    this.rect = await this.page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
    if (this.rect.width !== WIDTH || this.rect.height !== HEIGHT) {
      throw new Failure(`the canvas shows at ${this.rect.width} x ${this.rect.height}, not 1:1`);
    }
  }

  // A screenshot of the canvas, in screen pixels.
  async screenshot() {
    const png = await this.page.screenshot({clip: this.rect, animations: 'allow', caret: 'initial'});
    return readPng(png);
  }

  async key(name) {
    await this.page.keyboard.press(name);
  }

  async moveMouse(x, y) {
    await this.page.mouse.move(this.rect.x + x + 0.5, this.rect.y + y + 0.5);
  }

  async click(x, y, hold = 100) {
    await this.moveMouse(x, y);
    await this.page.mouse.down();
    await sleep(hold);
    await this.page.mouse.up();
  }

  async notice() {
    return this.page.evaluate(() => {
      const n = document.getElementById('notice');
      return n.hidden ? '' : n.textContent;
    });
  }
}

export class Player {
  constructor(game, refs) {
    this.game = game;
    this.refs = refs;
  }

  async awaitPicture(name, skip = () => false, timeout = PICTURE_WAIT) {
    const picture = this.refs.picture(name);
    await waitFor(`"${name}" on the screen`,
      async () => mismatches(await this.game.screenshot(), picture, skip) === 0, timeout);
    log(`showing ${name}`);
  }

  async awaitPrompt(name, rows, others = []) {
    await this.awaitPicture(name, textRows(...rows, ...others));
    const picture = this.refs.picture(name);
    const band = [0, 16 * (Math.min(...rows) - 1), 639, 16 * Math.max(...rows) - 1];
    await waitFor(`the prompt over "${name}"`,
      async () => regionChanged(await this.game.screenshot(), picture, band, 1) > 0, PICTURE_WAIT);
  }

  async awaitPointer(name, at = PARK) {
    const picture = this.refs.picture(name);
    const rect = [at[0], at[1], at[0] + 17, at[1] + 18];
    await waitFor(`the pointer over "${name}"`,
      async () => regionChanged(await this.game.screenshot(), picture, rect, 1) > 0.1, PICTURE_WAIT);
  }

  // Answers the screen showing `name` after a reaction time, and again if it stays.
  async leave(name, press) {
    const picture = this.refs.picture(name);
    const movedOn = async () =>
      mismatches(await this.game.screenshot(), picture, () => false, 4) > MOVED_ON * 160 * 120;
    await sleep(REACTION);
    for (let attempt = 1; attempt <= PRESSES; attempt++) {
      await press();
      try {
        await waitFor(`the game to leave "${name}"`, movedOn, PRESS_AGAIN);
        return;
      } catch (error) {
        if (!(error instanceof Failure)) throw error;
        log(`"${name}" did not answer press ${attempt}`);
      }
    }
    throw new Failure(`"${name}" stayed on the screen after ${PRESSES} presses`);
  }

  async awaitPlayField() {
    const pads = Object.values(PADS).map(([x1, y1, x2]) => box(x1, y1, x2 - x1 + 1));
    await this.awaitPicture('playfld.pic', either(...pads, box(555, 5, 67), box(...PARK), textRows(27)));
  }

  litPad(shot) {
    const field = this.refs.picture('playfld.pic');
    const lit = Object.entries(PADS).filter(([, rect]) => regionChanged(shot, field, rect, 3) > LIT)
      .map(([pad]) => Number(pad));
    if (lit.length > 1) throw new Failure(`pads ${lit} lit at once`);
    return lit.length ? lit[0] : null;
  }

  async watchDemonstration(length, timeout = 30000) {
    const flashes = [];
    let lit = null;
    const deadline = performance.now() + timeout;
    while (flashes.length < length || lit !== null) {
      if (performance.now() > deadline) throw new Failure(`saw only ${flashes} of a ${length}-step demonstration`);
      const current = this.litPad(await this.game.screenshot());
      if (current !== null && current !== lit) flashes.push(current);
      if (current !== null && this.flashShot) {
        fs.writeFileSync(this.flashShot, await this.game.page.screenshot());
        this.flashShot = null;
      }
      lit = current;
    }
    return flashes;
  }

  async pointerAtRest() {
    const field = this.refs.picture('playfld.pic');
    const rect = [PARK[0], PARK[1], PARK[0] + 17, PARK[1] + 18];
    return regionChanged(await this.game.screenshot(), field, rect, 1) > 0.1;
  }

  // Waits for the pad choice, answers `pad`, and returns the times until it lit: as seen
  // in a screenshot, and from the key event to the frame that showed it, in the page. After
  // a `wrong` pad the game-over picture follows its flash at once, so no dark pads come.
  async answer(pad, byKey, wrong = false) {
    await waitFor('the pointer of the pad choice', () => this.pointerAtRest(), 10000);
    await sleep(REACTION);
    await this.game.page.evaluate((rect) => window.pathsongWatch.arm(rect), PADS[pad]);
    const start = performance.now();
    if (byKey) {
      await this.game.key(String(pad));
    } else {
      await this.game.click(...PAD_CLICKS[pad]);
    }
    await waitFor(`pad ${pad} to light`, async () => this.litPad(await this.game.screenshot()) === pad, 5000);
    const seen = performance.now() - start;
    const inPage = await this.game.page.evaluate(() => window.pathsongWatch.latency());
    await this.game.moveMouse(...PARK);
    if (!wrong) {
      await waitFor(`pad ${pad} to go dark`, async () => this.litPad(await this.game.screenshot()) === null, 5000);
    }
    return {seen, inPage};
  }

  async throughIntro() {
    await this.awaitPrompt('titled.pic', [29, 30]);
    await this.leave('titled.pic', () => this.game.key('Space'));
    await this.awaitPicture('credits.pic');
    // A wait wants a deliberate press: a hold well past its 201 polls.
    await this.leave('credits.pic', () => this.game.click(320, 240, 400));
    await this.awaitPrompt('reg.pic', [30]);
    await this.game.moveMouse(...PARK);
    await this.leave('reg.pic', () => this.game.key('Enter'));
    await this.awaitPointer('choosed.pic');
    await this.awaitPicture('choosed.pic', box(...PARK));
  }

  async choose(iconByClick, levelKey) {
    if (iconByClick) {
      await this.leave('choosed.pic', () => this.game.click(...ICON_ONE));
    } else {
      await this.leave('choosed.pic', () => this.game.key('2'));
    }
    await this.game.moveMouse(...PARK);
    await this.awaitPointer('level.pic');
    await this.leave('level.pic', () => this.game.key(levelKey));
    await this.awaitPlayField();
  }
}

// In the page: the time from a key or button event to the first frame whose pad area
// differs from the frame before the event by a lit pad's share.
export const WATCH_SCRIPT = () => {
  const watch = {event: null, lit: null, rect: null, before: null, last: null};
  const region = (words, [x1, y1, x2, y2]) => {
    const copy = new Uint32Array((x2 - x1 + 1) * (y2 - y1 + 1));
    let i = 0;
    for (let y = y1; y <= y2; y++) for (let x = x1; x <= x2; x++) copy[i++] = words[y * 640 + x];
    return copy;
  };
  window.pathsongWatch = {
    arm(rect) {
      watch.rect = rect;
      watch.event = null;
      watch.lit = null;
      watch.before = watch.last ? region(watch.last, rect) : null;
    },
    latency() {
      return watch.event !== null && watch.lit !== null ? watch.lit - watch.event : null;
    },
  };
  const mark = (event) => {
    if (watch.rect && watch.event === null) watch.event = event.timeStamp;
  };
  window.addEventListener('keydown', mark, true);
  window.addEventListener('mousedown', mark, true);
  window.addEventListener('touchstart', mark, true);
  const hook = () => {
    const present = Module.page.present;
    Module.page.present = (rgba) => {
      present(rgba);
      const at = performance.now();
      watch.last = new Uint32Array(rgba.slice().buffer);
      if (!watch.rect || watch.event === null || watch.lit !== null || !watch.before) return;
      const now = region(watch.last, watch.rect);
      let changed = 0;
      for (let j = 0; j < now.length; j++) if (now[j] !== watch.before[j]) changed++;
      if (changed > 0.12 * now.length) watch.lit = at;
    };
  };
  const wait = () => (window.Module && Module.page ? hook() : setTimeout(wait, 5));
  wait();
};

// The built folder on a free loopback port, as `bash setup.sh web` serves it (web/serve.py).
const SERVER = fileURLToPath(new URL('../../web/serve.py', import.meta.url));
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', SERVER, site, '0'], {stdio: ['ignore', 'pipe', 'ignore']});
    server.on('error', reject);
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const port = /port (\d+)/.exec(out);
      if (port) resolve({server, origin: `http://127.0.0.1:${port[1]}`});
    });
    setTimeout(() => reject(new Error('the web server did not start')), 10000);
  });
}

// Debian's Chromium, headless, with a fresh profile; input and screenshots at 1:1. Its home
// and temporary folder are inside the profile's folder, so removing that leaves nothing of
// the browser behind, even after a crash, and it never reads the runner's own.
export async function launch(chromium, profile) {
  const home = path.join(profile, 'home'), tmp = path.join(profile, 'tmp');
  fs.mkdirSync(home);
  fs.mkdirSync(tmp);
  return chromium.launchPersistentContext(path.join(profile, 'profile'), {
    executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS,
    env: {...process.env, HOME: home, TMPDIR: tmp, XDG_CONFIG_HOME: path.join(home, '.config'),
          XDG_CACHE_HOME: path.join(home, '.cache'), XDG_RUNTIME_DIR: tmp},
    // Chromium's sandbox cannot run as root; playwright then adds --no-sandbox itself.
    chromiumSandbox: process.getuid() !== 0,
    viewport: {width: 800, height: 640}, deviceScaleFactor: 1,
  });
}

export async function loadPlaywright() {
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    console.error('playwright-core is missing: run "npm ci" in tests/web');
    process.exit(1);
  }
}

