// browser_test.mjs -- plays the browser build in headless Chromium with real input events.
//
// The built folder is served on loopback by Python's own server, as `bash setup.sh web`
// serves it, and Debian's Chromium is driven over the DevTools protocol (playwright-core,
// no browser download). A test player watches screenshots of the canvas, compares them with
// the pictures as the game's own decoder draws them, learns each sequence from the lit pads
// and answers with clicks and keys, as a person does: only once the screen invites it, after
// a reaction time, and again if the screen did not move on.
//
//   node browser_test.mjs --site build-web/site --inspector build-web/tools/.../picture-inspect.js
//                         --assets assets [--shots DIR]
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { readPng } from './png.mjs';

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.error('browser test: playwright-core is missing; run "npm ci" in tests/web');
  process.exit(1);
}

const WIDTH = 640, HEIGHT = 480;
const PADS = {1: [130, 140, 210, 210], 2: [280, 140, 350, 210], 3: [450, 140, 530, 210],
              4: [130, 270, 210, 340], 5: [280, 270, 350, 340], 6: [450, 270, 530, 340]};
const PAD_CLICKS = {1: [150, 166], 2: [305, 166], 3: [477, 166],
                    4: [150, 291], 5: [305, 291], 6: [477, 291]};
const ICON_ONE = [170, 132];
const PARK = [600, 440];       // where the mouse rests: on no pad, the pointer wholly shown
const POINTER = 21;
const LIT = 0.12;              // a pad whose sampled pixels differ this much is lit
const PICTURE_WAIT = 15000;
const REACTION = 300;          // a person's reaction time, in ms
const MOVED_ON = 0.05;
const PRESS_AGAIN = 3000;
const PRESSES = 3;
const TONE_TIMER_HERTZ = 1193182 / 2048;
const ENDED_LINE = 'Pathsong has ended. Press any key or click to play again.';
const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

class Failure extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const log = (text) => console.log(text);

async function waitFor(what, predicate, timeout, interval = 10) {
  const deadline = performance.now() + timeout;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (performance.now() > deadline) throw new Failure(`timed out after ${timeout / 1000} s waiting for ${what}`);
    await sleep(interval);
  }
}

// The pictures as the game's decoder draws them (the inspector, built for Node).
class References {
  constructor(inspector, assets) {
    this.inspector = inspector;
    this.assets = assets;
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pathsong-ref-'));
    this.cache = new Map();
  }

  picture(name) {
    if (!this.cache.has(name)) {
      const out = path.join(this.dir, `${name}.png`);
      execFileSync(process.execPath, ['--no-experimental-fetch', this.inspector,
        path.join(this.assets, name), '--png', out], {stdio: 'ignore'});
      this.cache.set(name, readPng(fs.readFileSync(out)));
    }
    return this.cache.get(name);
  }
}

function textRows(...rows) {
  const spans = rows.map((r) => [16 * (r - 1), 16 * r - 1]);
  return (x, y) => spans.some(([a, b]) => a <= y && y <= b);
}
const box = (x0, y0, size = POINTER) => (x, y) => x0 <= x && x < x0 + size && y0 <= y && y < y0 + size;
const either = (...tests) => (x, y) => tests.some((t) => t(x, y));

// Sampled pixels (every `step`-th both ways) where the shot and the picture differ.
function mismatches(shot, picture, skip = () => false, step = 2) {
  let count = 0;
  for (let y = 0; y < HEIGHT; y += step) {
    for (let x = 0; x < WIDTH; x += step) {
      if (!skip(x, y) && shot.rgb(x, y) !== picture.rgb(x, y)) count++;
    }
  }
  return count;
}

// The share of sampled pixels of rect [x1, y1, x2, y2] that differ from the picture.
function regionChanged(shot, picture, [x1, y1, x2, y2], step = 2) {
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
class GamePage {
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

class Player {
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
  // in a screenshot, and from the key event to the frame that showed it, in the page.
  async answer(pad, byKey) {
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
    await waitFor(`pad ${pad} to go dark`, async () => this.litPad(await this.game.screenshot()) === null, 5000);
    return {seen, inPage};
  }

  async throughIntro() {
    await this.awaitPrompt('titled.pic', [29, 30]);
    await this.leave('titled.pic', () => this.game.key('Space'));
    await this.awaitPicture('credits.pic');
    // A wait wants a deliberate press: a hold well past its 201 polls.
    await this.leave('credits.pic', () => this.game.click(320, 240, 1200));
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
const WATCH_SCRIPT = () => {
  const watch = {event: null, lit: null, rect: null, before: null};
  window.pathsongWatch = {
    arm(rect) {
      watch.rect = rect;
      watch.event = null;
      watch.lit = null;
      watch.before = null;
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
  const hook = () => {
    const present = Module.page.present;
    Module.page.present = (rgba) => {
      present(rgba);
      if (!watch.rect || watch.lit !== null) return;
      const [x1, y1, x2, y2] = watch.rect;
      const copy = new Uint32Array((x2 - x1 + 1) * (y2 - y1 + 1));
      const words = new Uint32Array(rgba.buffer, rgba.byteOffset, 640 * 480);
      let i = 0;
      for (let y = y1; y <= y2; y++) for (let x = x1; x <= x2; x++) copy[i++] = words[y * 640 + x];
      if (watch.event === null || !watch.before) {
        watch.before = copy;
        return;
      }
      let changed = 0;
      for (let j = 0; j < copy.length; j++) if (copy[j] !== watch.before[j]) changed++;
      if (changed > 0.12 * copy.length) watch.lit = performance.now();
      watch.before = copy;
    };
  };
  const wait = () => (window.Module && Module.page ? hook() : setTimeout(wait, 5));
  wait();
};

async function playRun(game, player, page) {
  const t0 = performance.now();
  await page.goto(`${game.origin}/?record-tones`);
  await waitFor('the canvas', () => page.evaluate(() => !!document.getElementById('screen')), 10000);
  await game.locate();
  await player.awaitPicture('titled.pic', textRows(29, 30), 20000);
  log(`measure: page load to the title picture ${((performance.now() - t0) / 1000).toFixed(2)} s`);
  if (game.shots) fs.writeFileSync(path.join(game.shots, 'title.png'), await page.screenshot());

  // A level-1 game to the win picture, turns 1-2 by clicks, 3-4 by keys.
  await player.throughIntro();
  await player.choose(true, '1');
  let previous = [];
  const latencies = [];
  for (let turn = 1; turn <= 4; turn++) {
    const sequence = await player.watchDemonstration(turn);
    log(`turn ${turn}: demonstrated ${sequence}`);
    if (sequence.slice(0, -1).join() !== previous.join()) throw new Failure(`turn ${turn} showed ${sequence} after ${previous}`);
    for (const pad of sequence) {
      const latency = await player.answer(pad, turn > 2);
      if (turn > 2) latencies.push(latency);
    }
    // The next demonstration's first flash, for the record.
    if (turn === 1 && game.shots) player.flashShot = path.join(game.shots, 'flash.png');
    previous = sequence;
  }
  await player.awaitPrompt('win.pic', [29, 30]);
  const seen = latencies.map((l) => l.seen);
  const inPage = latencies.map((l) => l.inPage).filter((l) => l !== null);
  log(`measure: key press to the flash seen in a screenshot ${Math.min(...seen).toFixed(0)}-${Math.max(...seen).toFixed(0)} ms`);
  log(`measure: key event to the frame with the flash ${inPage.map((l) => l.toFixed(1)).join(', ')} ms`);

  // A game lost by a wrong pad at the first step.
  await player.leave('win.pic', () => game.key('Space'));
  await player.throughIntro();
  await player.choose(false, '1');
  const shown = (await player.watchDemonstration(1))[0];
  const wrong = (shown % 6) + 1;
  await player.answer(wrong, false);
  await player.awaitPrompt('gameover.pic', [29, 30], [26]);
  checkTones(await page.evaluate(() => Module.page.tones), previous[0], wrong);

  // A game left to time out at its first pad choice.
  await player.leave('gameover.pic', () => game.key('Space'));
  await player.throughIntro();
  await player.choose(false, '1');
  await player.watchDemonstration(1);
  await waitFor('the pointer of the pad choice', () => player.pointerAtRest(), 10000);
  await player.awaitPicture('timeout.pic', () => false, 15000);

  // Escape ends the program; the page says so, and a key starts a fresh run.
  await player.leave('timeout.pic', () => game.key('Space'));
  await player.awaitPrompt('titled.pic', [29, 30]);
  await sleep(REACTION);
  await game.key('Escape');
  const line = await waitFor('the end line', async () => {
    const text = await game.notice();
    return text === ENDED_LINE ? text : null;
  }, 5000);
  log(`the page says: ${line}`);
  await sleep(REACTION);
  await game.key('Space');
  await waitFor('the end line to go', async () => (await game.notice()) === '', 5000);
  await player.awaitPrompt('titled.pic', [29, 30]);
  log('a key after the end started a fresh run');
}

function checkTones(tones, firstPad, wrong) {
  const audible = tones.filter((t) => t.audible);
  log(`tones asked for: ${tones.map((t) => Math.round(t.hertz)).join(' ')} (${audible.length} audible)`);
  const beep = audible.findIndex((t) => t.hertz < 100);
  if (audible.length === 0 || beep < 1) throw new Failure('no pad tone followed by the 50 Hz beep');
  const expectations = [['the first flash', audible[0], 500 * firstPad, 99 / TONE_TIMER_HERTZ],
    ['the wrong pad', audible[beep - 1], 500 * wrong, 99 / TONE_TIMER_HERTZ],
    ['the error beep', audible[beep], 50, 330 / TONE_TIMER_HERTZ]];
  for (const [what, tone, hertz, seconds] of expectations) {
    log(`${what}: ${tone.hertz} Hz for ${tone.seconds.toFixed(4)} s (expected ${hertz} Hz, ${seconds.toFixed(4)} s)`);
    if (tone.hertz !== hertz || Math.abs(tone.seconds - seconds) > 0.01 * seconds) {
      throw new Failure(`${what} asked for ${tone.hertz} Hz for ${tone.seconds} s`);
    }
  }
}

// The page opened as a file says it must be served.
async function fileRun(game, page) {
  await page.goto(`file://${path.resolve(game.site, 'index.html')}`);
  const text = await waitFor('the notice', async () => (await game.notice()).includes('must be served') && game.notice(), 5000);
  log(`as a file the page says: ${text}`);
}

// A window too small for the screen shows all of it, scaled down smoothly.
async function smallWindowRun(game, page) {
  await page.setViewportSize({width: 400, height: 300});
  await page.goto(game.origin);
  const fit = await waitFor('the canvas to fit', () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const stage = document.getElementById('stage').getBoundingClientRect();
    const r = canvas.getBoundingClientRect();
    const inside = r.left >= stage.left && r.right <= stage.right + 0.5 &&
                   r.top >= stage.top && r.bottom <= stage.bottom + 0.5 && r.width > 0;
    return inside && getComputedStyle(canvas).imageRendering === 'auto' ? {width: r.width, height: r.height} : null;
  }), 5000);
  log(`in a 400 x 300 window the canvas shows at ${fit.width.toFixed(0)} x ${fit.height.toFixed(0)}, smoothed`);
}

function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
      {cwd: site, stdio: ['ignore', 'pipe', 'ignore']});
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

async function main() {
  const {values} = parseArgs({options: {site: {type: 'string'}, inspector: {type: 'string'},
    assets: {type: 'string'}, shots: {type: 'string'}}});
  const {server, origin} = await serve(values.site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pathsong-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS,
    // Chromium's sandbox cannot run as root; playwright then adds --no-sandbox itself.
    chromiumSandbox: process.getuid() !== 0,
    viewport: {width: 800, height: 640}, deviceScaleFactor: 1,
  });
  let failed = 0;
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (error) => log(`page error: ${error.message}`));
    await page.addInitScript(WATCH_SCRIPT);
    const game = new GamePage(page);
    Object.assign(game, {origin, site: values.site, shots: values.shots});
    const player = new Player(game, new References(values.inspector, values.assets));
    for (const [name, run] of [['play', () => playRun(game, player, page)],
      ['file', () => fileRun(game, page)], ['small window', () => smallWindowRun(game, page)]]) {
      try {
        await run();
        log(`${name}: passed`);
      } catch (error) {
        failed++;
        log(`${name}: FAILED: ${error.message}`);
        if (values.shots) fs.writeFileSync(path.join(values.shots, `failed-${name}.png`), await page.screenshot());
      }
    }
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  log(`${3 - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

await main();
