// keyboard_test.mjs -- the page played from the keyboard alone in headless Chromium: Tab
// between the game and the page's controls, Space and Enter on a focused control, and a
// French keyboard whose unshifted top row chooses the icon, the level and the pads.
//
//   node keyboard_test.mjs --site build-web/site --inspector .../picture-inspect.js --assets assets
import fs from 'node:fs';
import { Failure, GamePage, PADS, PARK, Player, REACTION, References, log, regionChanged, sleep,
  waitFor } from './player.mjs';
import { runScenarios } from './scenarios.mjs';

// What a French keyboard types without Shift on the keys in the places of 1 to 6.
const FRENCH_TOP_ROW = {1: '&', 2: 'é', 3: '"', 4: "'", 5: '(', 6: '-'};
// Windows' virtual key codes, which Chromium gives as keyCode: the top row's are the digits'.
const VK_TAB = 9;
const VK_DIGIT = (digit) => 48 + digit;
const SHIFT = 8;  // the DevTools protocol's modifier bit
// A stay long enough for any key to have left the title (a key-or-click wait takes 50 polls
// to flush and ends at the next key).
const SETTLE = 1000;
const WIGGLES = 30;        // moves of the mouse a player makes to find the pointer again
const WIGGLE_LOOK = 500;   // ms a look for it after each takes

// The element that has the focus, by its id ('body' when the page has nothing focused), and
// whether a ring shows it.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const style = element ? getComputedStyle(element) : null;
    const ring = style !== null && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
    return {id: element && element !== document.body ? element.id : 'body', ring};
  });
}

// A key as Chromium's input pipeline gets it from the keyboard: its place, what it types.
async function press(devtools, {key, code, keyCode, text = '', modifiers = 0}) {
  await devtools.send('Input.dispatchKeyEvent', {type: text ? 'keyDown' : 'rawKeyDown', key, code,
    text, unmodifiedText: text, windowsVirtualKeyCode: keyCode, modifiers});
  await sleep(30);
  await devtools.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode, modifiers});
}

const tab = (devtools, backwards = false) =>
  press(devtools, {key: 'Tab', code: 'Tab', keyCode: VK_TAB, modifiers: backwards ? SHIFT : 0});

// The key in the place of `digit` on a French keyboard, unshifted.
const frenchTopRow = (devtools, digit) => press(devtools,
  {key: FRENCH_TOP_ROW[digit], code: `Digit${digit}`, keyCode: VK_DIGIT(digit), text: FRENCH_TOP_ROW[digit]});

async function openAtTheTitle(game, player, page) {
  await page.goto(game.origin);
  await game.locate();
  await player.awaitPrompt('titled.pic', [29, 30]);
  await sleep(REACTION);
}

// The title, which any key the game receives leaves, is still shown and nothing was drawn.
async function titleUntouched(player, page, presents, what) {
  await sleep(SETTLE);
  await player.awaitPrompt('titled.pic', [29, 30]);
  const now = await page.evaluate(() => Module.page.presents);
  if (now !== presents) throw new Failure(`the game drew ${now - presents} frames after ${what}`);
}

// Tab goes from the game to full screen, sound and volume, out of the page (to the browser's
// own controls; in headless Chromium the page's body) and back to the game; Shift+Tab the
// other way. Every stop shows its ring, and the game never sees a Tab.
async function tabOrderRun(game, player, page) {
  await openAtTheTitle(game, player, page);
  const devtools = await page.context().newCDPSession(page);
  const start = await focused(page);
  if (start.id !== 'screen' || !start.ring) throw new Failure(`the page opens with ${JSON.stringify(start)} focused, not the game with its ring`);
  const presents = await page.evaluate(() => Module.page.presents);
  const forwards = [];
  for (let i = 0; i < 5; i++) {
    await tab(devtools);
    forwards.push(await focused(page));
  }
  const backwards = [];
  for (let i = 0; i < 5; i++) {
    await tab(devtools, true);
    backwards.push(await focused(page));
  }
  const ids = (stops) => stops.map((s) => s.id).join(', ');
  log(`Tab: ${ids(forwards)}; Shift+Tab: ${ids(backwards)}`);
  if (ids(forwards) !== 'full-screen, mute, volume, body, screen') throw new Failure(`Tab went ${ids(forwards)}`);
  if (ids(backwards) !== 'body, volume, mute, full-screen, screen') throw new Failure(`Shift+Tab went ${ids(backwards)}`);
  const unseen = [...forwards, ...backwards].filter((s) => s.id !== 'body' && !s.ring);
  if (unseen.length) throw new Failure(`no focus ring on ${ids(unseen)}`);
  await titleUntouched(player, page, presents, 'ten Tabs');
  log('the game never saw a Tab: the title stayed');
}

// Space and Enter on the focused sound button press it and never reach the game; back on
// the game, Space leaves the title.
async function controlKeysRun(game, player, page) {
  await openAtTheTitle(game, player, page);
  const devtools = await page.context().newCDPSession(page);
  const muted = () => page.evaluate(() => PathsongSound.settings().muted);
  const before = await muted();
  const presents = await page.evaluate(() => Module.page.presents);
  await tab(devtools);
  await tab(devtools);
  if ((await focused(page)).id !== 'mute') throw new Failure('two Tabs from the game did not reach the sound button');
  await page.keyboard.press('Space');
  const afterSpace = await muted();
  const label = await page.evaluate(() => document.getElementById('mute').textContent);
  log(`Space on the sound button: muted ${before} -> ${afterSpace}, the button says "${label}"`);
  if (afterSpace === before || label !== (afterSpace ? 'Sound off' : 'Sound on')) throw new Failure('Space did not press the sound button');
  await page.keyboard.press('Enter');
  if ((await muted()) !== before) throw new Failure('Enter did not press the sound button');
  await titleUntouched(player, page, presents, 'Space and Enter on the sound button');
  log('the game saw neither: the title stayed');
  await tab(devtools, true);
  await tab(devtools, true);
  if ((await focused(page)).id !== 'screen') throw new Failure('two Shift+Tabs did not come back to the game');
  await player.leave('titled.pic', () => game.key('Space'));
  log('back on the game, Space left the title');
}

// As Player.answer by key, with the French key in the pad's place.
async function answerByPlace(game, player, devtools, pad, wrong = false) {
  await waitFor('the pointer of the pad choice', () => player.pointerAtRest(), 10000);
  await sleep(REACTION);
  await frenchTopRow(devtools, pad);
  await waitFor(`pad ${pad} to light`, async () => player.litPad(await game.screenshot()) === pad, 5000);
  if (!wrong) await waitFor(`pad ${pad} to go dark`, async () => player.litPad(await game.screenshot()) === null, 5000);
}

const pointerRect = ([x, y]) => [x, y, x + 17, y + 18];

// Moves the mouse to `spot` and a pixel beside it, as a person wiggles it, until the pointer
// shows there: after a refused icon the grid takes the pointer's place afresh when it
// listens again, and draws the pointer at the next move after that. Returns where.
async function wiggleUntilPointer(game, picture, spot) {
  for (let attempt = 0; attempt < WIGGLES; attempt++) {
    const at = [spot[0] - (attempt % 2), spot[1]];
    await game.moveMouse(...at);
    try {
      await waitFor('the pointer', async () =>
        regionChanged(await game.screenshot(), picture, pointerRect(at), 1) > 0.1, WIGGLE_LOOK);
      return at;
    } catch (error) {
      if (!(error instanceof Failure)) throw error;
    }
  }
  throw new Failure(`no pointer on the icon screen after ${WIGGLES} moves of the mouse`);
}

// The places of 4, 5 and 6 on the icon screen, each once its pointer is up. Only the key 4,
// 5 or 6 is refused, which takes the pointer away until the mouse moves (the characters
// those places type would be dropped and leave the pointer where it is).
async function refuseLockedIcons(game, player, devtools) {
  const picture = player.refs.picture('choosed.pic');
  let at = PARK;
  for (const place of [4, 5, 6]) {
    await sleep(REACTION);
    await frenchTopRow(devtools, place);
    const rect = pointerRect(at);
    await waitFor(`icon ${place} refused`,
      async () => regionChanged(await game.screenshot(), picture, rect, 1) === 0, 5000);
    at = await wiggleUntilPointer(game, picture, place < 6 ? [at[0] - 30, at[1]] : PARK);
  }
  log('the places of 4, 5 and 6 chose locked icons, each refused');
}

async function chooseByPlace(game, player, devtools, icon, level) {
  await refuseLockedIcons(game, player, devtools);
  await player.leave('choosed.pic', () => frenchTopRow(devtools, icon));
  await player.awaitPointer('level.pic');
  await player.leave('level.pic', () => frenchTopRow(devtools, level));
  await player.awaitPlayField();
}

// A level-1 game won and one lost by a wrong pad, every choice by the French top row, the
// locked icons of the places of 4 to 6 refused before each icon is chosen.
async function frenchRun(game, player, page) {
  await page.goto(game.origin);
  await game.locate();
  const devtools = await page.context().newCDPSession(page);
  await player.throughIntro();
  await chooseByPlace(game, player, devtools, 3, 1);
  const used = new Set();
  let previous = [];
  for (let turn = 1; turn <= 4; turn++) {
    const sequence = await player.watchDemonstration(turn);
    log(`turn ${turn}: demonstrated ${sequence}`);
    if (sequence.slice(0, -1).join() !== previous.join()) throw new Failure(`turn ${turn} showed ${sequence} after ${previous}`);
    for (const pad of sequence) {
      await answerByPlace(game, player, devtools, pad);
      used.add(pad);
    }
    previous = sequence;
  }
  await player.awaitPrompt('win.pic', [29, 30]);
  log(`level 1 won by the top row's places ${[...used].sort()}`);
  await player.leave('win.pic', () => game.key('Space'));
  await player.throughIntro();
  await chooseByPlace(game, player, devtools, 1, 1);
  const shown = (await player.watchDemonstration(1))[0];
  const unused = Object.keys(PADS).map(Number).filter((p) => !used.has(p) && p !== shown);
  const wrong = unused.length ? unused[0] : (shown % 6) + 1;
  await answerByPlace(game, player, devtools, wrong, true);
  await player.awaitPrompt('gameover.pic', [29, 30], [26]);
  used.add(wrong);
  log(`pad ${wrong} by its place lost the game; places used: ${[...used].sort()}`);
}

await runScenarios(({page, origin, values}) => {
  const game = new GamePage(page);
  Object.assign(game, {origin, site: values.site});
  const references = new References(values.inspector, values.assets);
  process.on('exit', () => fs.rmSync(references.dir, {recursive: true, force: true}));
  const player = new Player(game, references);
  return [['tab order', () => tabOrderRun(game, player, page)],
    ['keys of a focused control', () => controlKeysRun(game, player, page)],
    ['French top row', () => frenchRun(game, player, page)]];
});
