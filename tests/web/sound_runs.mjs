// sound_runs.mjs -- the page's volume and mute in headless Chromium: its controls and keys,
// kept over a reload, a page without localStorage, and an AudioContext that sleeps in
// silence. browser_test.mjs plays these runs after its own.
import { Failure, GamePage, Player, REACTION, WATCH_SCRIPT, log, sleep, waitFor } from './player.mjs';

const DEFAULT_VOLUME = 63;
const VIEWPORT = {width: 800, height: 640};  // the canvas at 1:1, as launch() opens it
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
  await page.setViewportSize(VIEWPORT);  // whatever the run before left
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
async function noStorageRun(game, context, references, storage) {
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

// The runs of this file, for the browser test to play after its own.
export function soundRuns(game, player, page, references) {
  return [['sound kept over a reload', () => keptRun(game, player, page)],
    ['sound keys', () => keysRun(game, player, page)],
    ['sound asleep in silence', () => sleepRun(game, player, page)],
    ['no localStorage', () => noStorageRun(game, page.context(), references, 'refused')],
    ['localStorage full', () => noStorageRun(game, page.context(), references, 'full')]];
}
