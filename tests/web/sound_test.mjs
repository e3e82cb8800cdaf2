// sound_test.mjs -- the page's volume and mute in headless Chromium: its controls and keys,
// kept over a reload, a page without localStorage, and an AudioContext that sleeps in silence.
//
//   node sound_test.mjs --site build-web/site --inspector build-web/tools/.../picture-inspect.js
//                       --assets assets
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { Failure, GamePage, Player, References, REACTION, WATCH_SCRIPT, launch, loadPlaywright,
  log, serve, sleep, waitFor } from './player.mjs';

const DEFAULT_VOLUME = 63;
const SILENCE_BEFORE_SUSPENDING = 1000;

const settings = (page) => page.evaluate(() => PathsongSound.settings());
const shown = (page) => page.evaluate(() => ({
  volume: Number(document.getElementById('volume').value),
  muted: document.getElementById('mute').getAttribute('aria-pressed') === 'true',
}));

function expectSound(what, seen, volume, muted) {
  log(`${what}: volume ${seen.volume}, ${seen.muted ? 'muted' : 'not muted'}`);
  if (seen.volume !== volume || seen.muted !== muted) {
    throw new Failure(`${what}: volume ${seen.volume} muted ${seen.muted}, not ${volume} ${muted}`);
  }
}

async function openAtTheTitle(game, player, page) {
  await page.goto(game.origin);
  await game.locate();
  await player.awaitPrompt('titled.pic', [29, 30]);
  await sleep(REACTION);
}

// The slider and the button set the sound; the page reloaded shows and plays what was set.
async function keptRun(game, player, page) {
  await openAtTheTitle(game, player, page);
  expectSound('at first', await shown(page), DEFAULT_VOLUME, false);
  await page.focus('#volume');
  await page.keyboard.press('Home');
  for (let i = 0; i < 30; i++) await page.keyboard.press('ArrowRight');
  await page.click('#mute');
  expectSound('after the slider and the button', await shown(page), 30, true);
  // The slider's keys were its own: the title, which any key leaves, is still there.
  await player.awaitPrompt('titled.pic', [29, 30]);
  await page.reload();
  await game.locate();
  await player.awaitPrompt('titled.pic', [29, 30]);
  expectSound('after a reload, the controls', await shown(page), 30, true);
  const playing = await settings(page);
  expectSound('after a reload, the sound', playing, 30, true);
  if (playing.gain !== 0) throw new Failure(`muted, the level is ${playing.gain}`);
}

// Ctrl+M and Ctrl+Minus or Plus change the sound and never reach the game.
async function keysRun(game, player, page) {
  await openAtTheTitle(game, player, page);
  const start = await settings(page);
  await page.keyboard.press('Control+Minus');
  await page.keyboard.press('Control+m');
  await page.keyboard.press('Control+Equal');
  await page.keyboard.press('Control+Equal');
  expectSound('after the keys', await settings(page), Math.min(100, start.volume + 10), !start.muted);
  await player.awaitPrompt('titled.pic', [29, 30]);
  await waitFor('the level to follow', async () => {
    const s = await settings(page);
    const wanted = s.muted ? 0 : (s.volume / 100) ** 2;
    return Math.abs(s.gain - wanted) < 1e-3;
  }, 2000);
  log('the keys changed the sound; the title stayed');
}

// The context runs while tones sound and sleeps a second after; a tone wakes it again.
async function sleepRun(game, player, page) {
  await openAtTheTitle(game, player, page);
  await player.throughIntro();
  if (!(await page.evaluate(() => PathsongSound.allowed()))) throw new Failure('the first key did not allow the sound');
  await player.choose(false, '1');
  const shownPad = (await player.watchDemonstration(1))[0];
  await waitFor('the pointer of the pad choice', () => player.pointerAtRest(), 10000);
  await waitFor('the context to sleep', async () => (await page.evaluate(() => PathsongSound.audioState())) === 'suspended',
    SILENCE_BEFORE_SUSPENDING + 2000);
  log('a second after the demonstration the AudioContext is suspended');
  await player.answer(shownPad, true);
  await waitFor('the context to run for the flash', async () => (await page.evaluate(() => PathsongSound.audioState())) === 'running',
    2000, 2);
  log('the flash\'s tone woke it');
  await sleep(REACTION);
  await game.key('Escape');
  await waitFor('the context to sleep at the end', async () => (await page.evaluate(() => PathsongSound.audioState())) === 'suspended', 2000);
  log('the run ended and the AudioContext is suspended');
}

// A private window may refuse localStorage, or find it full: the page plays on, and the
// volume still changes (for this visit).
async function noStorageRun(game, player, context, references, storage) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(WATCH_SCRIPT);
  await page.addInitScript((kind) => {
    if (kind === 'refused') {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('refused', 'SecurityError'); }});
    } else {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    }
  }, storage);
  try {
    const alone = new GamePage(page);
    Object.assign(alone, {origin: game.origin});
    const visitor = new Player(alone, references);
    await openAtTheTitle(alone, visitor, page);
    const before = await settings(page);
    await page.keyboard.press('Control+Minus');
    expectSound(`with localStorage ${storage}`, await settings(page), before.volume - 10, before.muted);
    await visitor.leave('titled.pic', () => alone.key('Space'));
    await visitor.awaitPicture('credits.pic');
    if (errors.length) throw new Failure(`the page threw: ${errors.join('; ')}`);
    log(`with localStorage ${storage} the page plays on`);
  } finally {
    await page.close();
  }
}

async function main() {
  const {values} = parseArgs({options: {site: {type: 'string'}, inspector: {type: 'string'},
    assets: {type: 'string'}}});
  const {server, origin} = await serve(values.site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pathsong-chromium-'));
  const context = await launch(await loadPlaywright(), profile);
  let failed = 0;
  let count = 0;
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(WATCH_SCRIPT);
    const game = new GamePage(page);
    Object.assign(game, {origin});
    const references = new References(values.inspector, values.assets);
    const player = new Player(game, references);
    const runs = [['kept over a reload', () => keptRun(game, player, page)],
      ['keys', () => keysRun(game, player, page)],
      ['asleep in silence', () => sleepRun(game, player, page)],
      ['no localStorage', () => noStorageRun(game, player, context, references, 'refused')],
      ['localStorage full', () => noStorageRun(game, player, context, references, 'full')]];
    count = runs.length;
    for (const [name, run] of runs) {
      try {
        await run();
        if (errors.length) throw new Failure(`the page threw: ${errors.splice(0).join('; ')}`);
        log(`${name}: passed`);
      } catch (error) {
        failed++;
        log(`${name}: FAILED: ${error.message}`);
      }
    }
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  log(`${count - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

await main();
