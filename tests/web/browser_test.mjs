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
import fs from 'node:fs';
import path from 'node:path';
import { ENDED_LINE, Failure, GamePage, Player, References, TONE_TIMER_HERTZ, REACTION,
  log, sleep, textRows, waitFor } from './player.mjs';
import { runScenarios } from './scenarios.mjs';
import { soundRuns } from './sound_runs.mjs';

const FROZEN = 2000;
const HIDDEN = 8000;  // longer than the five idle seconds that end a pad choice

// The page out of sight as a tab put behind another is (its visibility, emulated) and, with
// `freeze`, frozen as a browser does to a hidden tab (headless Chromium then runs nothing
// and tells the page nothing: the game sees a stall); and back.
async function setHidden(page, devtools, hidden, freeze) {
  if (!hidden && freeze) await devtools.send('Page.setWebLifecycleState', {state: 'active'});
  await page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', {value: state, configurable: true});
    Object.defineProperty(document, 'hidden', {value: state === 'hidden', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden ? 'hidden' : 'visible');
  if (hidden && freeze) await devtools.send('Page.setWebLifecycleState', {state: 'frozen'});
}

async function playRun(game, player, page) {
  const t0 = performance.now();
  await page.goto(`${game.origin}/?record-tones`);
  await waitFor('the canvas', () => page.evaluate(() => !!document.getElementById('screen')), 10000);
  await game.locate();
  await player.awaitPicture('titled.pic', textRows(29, 30), 20000);
  log(`measure: page load to the title picture ${((performance.now() - t0) / 1000).toFixed(2)} s`);
  if (game.shots) fs.writeFileSync(path.join(game.shots, 'title.png'), await page.screenshot());

  // The first key allows the sound (where the browser holds it back) and is read by the
  // game all the same: it leaves the title.
  const before = await page.evaluate(() => Module.page.audioState());
  await player.throughIntro();
  const after = await page.evaluate(() => Module.page.audioState());
  log(`sound before the first key: ${before}, after it: ${after}`);
  if (!(await page.evaluate(() => PathsongSound.allowed()))) throw new Failure(`the sound is ${after} after the first key`);

  // A level-1 game to the win picture, turns 1-2 by clicks, 3-4 by keys.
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
  await player.answer(wrong, false, true);
  await player.awaitPrompt('gameover.pic', [29, 30], [26]);
  checkTones(await page.evaluate(() => Module.page.tones), previous[0], wrong);

  // A game left to time out at its first pad choice, the page frozen for a while meanwhile
  // (as a hidden tab's timers are held back): it goes on where it was and times out.
  await player.leave('gameover.pic', () => game.key('Space'));
  await player.throughIntro();
  await player.choose(false, '1');
  await player.watchDemonstration(1);
  await waitFor('the pointer of the pad choice', () => player.pointerAtRest(), 10000);
  const asked = performance.now();
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Page.setWebLifecycleState', {state: 'frozen'});
  await sleep(FROZEN);
  await devtools.send('Page.setWebLifecycleState', {state: 'active'});
  if (!(await player.pointerAtRest())) throw new Failure('the pad choice did not come back after the page was frozen');
  await player.awaitPicture('timeout.pic', () => false, 15000);
  log(`time-out shown ${((performance.now() - asked) / 1000).toFixed(1)} s after the pad choice, ${FROZEN / 1000} s of it frozen`);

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
  if (game.shots) fs.writeFileSync(path.join(game.shots, 'ended.png'), await page.screenshot());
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

// Hidden and frozen at a pad choice for longer than its time-out, the game waits: back in
// sight, the pad choice takes its answer and the second turn follows.
async function hiddenRun(game, player, page, freeze) {
  await page.goto(game.origin);
  await game.locate();
  await player.awaitPicture('titled.pic', textRows(29, 30), 20000);
  await player.throughIntro();
  await player.choose(false, '1');
  const pad = (await player.watchDemonstration(1))[0];
  await waitFor('the pointer of the pad choice', () => player.pointerAtRest(), 10000);
  const devtools = await page.context().newCDPSession(page);
  await setHidden(page, devtools, true, freeze);
  await sleep(HIDDEN);
  await setHidden(page, devtools, false, freeze);
  log(`the page was hidden${freeze ? ' and frozen' : ''} for ${HIDDEN / 1000} s at a pad choice`);
  // A timed-out choice would show its picture instead and light no pad.
  await player.answer(pad, true);
  const second = await player.watchDemonstration(2);
  if (second[0] !== pad) throw new Failure(`the second turn showed ${second}, not beginning with ${pad}`);
  log(`the second turn showed ${second}: the game went on`);
}

// The game's window loses the focus to another window (a second page brought to the front,
// with Chromium's focus emulation off) at a pad choice, for longer than its time-out: the
// game waits, and a key for a wrong pad pressed meanwhile is dropped. With the focus back,
// the pad choice takes its answer and the second turn follows.
async function unfocusedRun(game, player, page) {
  await page.goto(game.origin);
  await game.locate();
  await player.awaitPicture('titled.pic', textRows(29, 30), 20000);
  await player.throughIntro();
  await player.choose(false, '1');
  const pad = (await player.watchDemonstration(1))[0];
  await waitFor('the pointer of the pad choice', () => player.pointerAtRest(), 10000);
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Emulation.setFocusEmulationEnabled', {enabled: false});
  const other = await page.context().newPage();
  try {
    await other.bringToFront();
    await waitFor('the window to lose the focus', () => page.evaluate(() => !document.hasFocus()), 5000);
    // Input sent through DevTools would bring the focus back: the key is the page's own event,
    // as one that arrives while the window is elsewhere.
    await sleep(REACTION);
    const wrong = String((pad % 6) + 1);
    await page.evaluate((key) => {
      for (const type of ['keydown', 'keyup']) {
        window.dispatchEvent(new KeyboardEvent(type, {key, code: `Digit${key}`, bubbles: true}));
      }
    }, wrong);
    await sleep(HIDDEN);
    if (await page.evaluate(() => document.hasFocus())) throw new Failure('the window had the focus back too early');
  } finally {
    await page.bringToFront();
    await other.close();
  }
  await waitFor('the focus back', () => page.evaluate(() => document.hasFocus()), 5000);
  await devtools.send('Emulation.setFocusEmulationEnabled', {enabled: true});
  log(`the window was without the focus for ${HIDDEN / 1000} s at a pad choice; a wrong key was pressed meanwhile`);
  // A timed-out choice would show its picture instead, a wrong key the game-over picture.
  await player.answer(pad, true);
  const second = await player.watchDemonstration(2);
  if (second[0] !== pad) throw new Failure(`the second turn showed ${second}, not beginning with ${pad}`);
  log(`the second turn showed ${second}: the game waited and went on`);
}

// The page opened as a file says it must be served.
async function fileRun(game, page) {
  await page.goto(`file://${path.resolve(game.site, 'index.html')}`);
  const text = await waitFor('the notice', async () => (await game.notice()).includes('must be served') && game.notice(), 5000);
  log(`as a file the page says: ${text}`);
}

// On a screen of two device pixels to a CSS pixel, where twice its pixels fill most of the
// room, the canvas takes that whole multiple of device pixels, drawn without smoothing.
async function highDensityRun(game, page) {
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Emulation.setDeviceMetricsOverride',
    {width: 720, height: 640, deviceScaleFactor: 2, mobile: false});
  await page.goto(game.origin);
  const shown = await waitFor('the canvas to fit', () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return r.width > 0 ? {width: r.width * devicePixelRatio, height: r.height * devicePixelRatio,
                          rendering: getComputedStyle(canvas).imageRendering} : null;
  }), 5000);
  await devtools.send('Emulation.clearDeviceMetricsOverride');
  log(`at 2 device pixels a CSS pixel the canvas takes ${shown.width} x ${shown.height} device pixels, ${shown.rendering}`);
  if (shown.width % 640 !== 0 || shown.height / shown.width !== 0.75 || shown.width < 1280 ||
      shown.rendering !== 'pixelated') {
    throw new Failure('the canvas is not a whole multiple of its pixels, unsmoothed');
  }
}

// Alt+Enter and the button beside the canvas toggle full screen; the Enter never reaches the
// game (the title, which any key leaves, stays).
async function fullScreenRun(game, player, page) {
  await page.goto(game.origin);
  await game.locate();
  await player.awaitPrompt('titled.pic', [29, 30]);
  const full = () => page.evaluate(() => (document.fullscreenElement === document.documentElement ? 'page' : ''));
  await sleep(REACTION);
  await page.keyboard.press('Alt+Enter');
  await waitFor('full screen', async () => (await full()) === 'page', 5000);
  await page.keyboard.press('Alt+Enter');
  await waitFor('the window again', async () => (await full()) === '', 5000);
  await page.click('#full-screen');
  await waitFor('full screen by the button', async () => (await full()) === 'page', 5000);
  // Full screen shows the canvas alone, without the button: Alt+Enter leaves it.
  await page.keyboard.press('Alt+Enter');
  await waitFor('the window again', async () => (await full()) === '', 5000);
  // Out of full screen the page lays itself out again for the window.
  await waitFor('the canvas at 1:1 again', () => game.locate().then(() => true, () => false), 5000);
  await player.awaitPrompt('titled.pic', [29, 30]);
  log('Alt+Enter and the button toggled full screen; the title stayed');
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

await runScenarios(({page, origin, values}) => {
  const game = new GamePage(page);
  Object.assign(game, {origin, site: values.site, shots: values.shots});
  const references = new References(values.inspector, values.assets);
  const player = new Player(game, references);
  return [['play', () => playRun(game, player, page)],
    ['hidden', () => hiddenRun(game, player, page, false)],
    ['hidden and frozen', () => hiddenRun(game, player, page, true)],
    ['window without the focus', () => unfocusedRun(game, player, page)],
    ['file', () => fileRun(game, page)],
    ['full screen', () => fullScreenRun(game, player, page)],
    ['high density', () => highDensityRun(game, page)],
    ['small window', () => smallWindowRun(game, page)],
    ...soundRuns(game, player, page, references)];
});
