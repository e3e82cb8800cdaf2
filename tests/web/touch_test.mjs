// touch_test.mjs -- the browser build on a phone: played by touch alone, sized to the screen,
// reloaded offline, and updated to a new build.
//
// Chromium emulates a phone (its viewport, device pixels and touch screen) and the player
// only ever touches the screen (Input.dispatchTouchEvent, no mouse and no keyboard): the
// canvas for pictures, icons and pads, the page's own keys for the level, D, R and Esc. The
// canvas is not at one CSS pixel a pixel here, so the player reads the frames the game
// presents to it instead of screenshots. It taps only once the screen invites it, as a
// person does.
//
//   node touch_test.mjs --site build-web/site --inspector build-web/tools/.../picture-inspect.js
//                       --assets assets [--shots DIR]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ENDED_LINE, Failure, HEIGHT, ICON_ONE, PADS, PAD_CLICKS, Player, REACTION, References,
  WIDTH, box, either, log, serve, sleep, textRows, waitFor } from './player.mjs';
import { runScenarios } from './scenarios.mjs';
import { FRAMES_SCRIPT, TouchPage, emulate } from './touch_page.mjs';

const PHONES = [{width: 390, height: 844, ratio: 3}, {width: 844, height: 390, ratio: 3}];
// 4:3 tablets both ways, and short phones held sideways, where the help is hardest to fit.
const TABLETS = [{width: 1024, height: 768, ratio: 2}, {width: 768, height: 1024, ratio: 2}];
const SHORT_PHONES = [{width: 667, height: 375, ratio: 2}, {width: 653, height: 280, ratio: 2.625}];
const TOUCH_SCREENS = [...PHONES, ...TABLETS, ...SHORT_PHONES];
const SCREENS = [...TOUCH_SCREENS, {width: 1536, height: 730, ratio: 1.25}, {width: 1366, height: 657, ratio: 1},
  {width: 1920, height: 1080, ratio: 1}, {width: 1024, height: 768, ratio: 1}];
const WHOLE_SHARE = 0.85;
// The picture takes at least this much of the screen's limiting side on the phones and the
// tablets (a phone 280 pixels high has no room for it beside the keys and the help).
const GOOD_SHARE = 0.85;
const HOLDS_GOOD_SHARE = [...PHONES, ...TABLETS, SHORT_PHONES[0]];
const MIDDLE = [320, 240];

// A demonstration as the player hears it: each pad's tone (500 Hz a pad number) asked for
// since `mark`; the page keeps the record with ?record-tones.
const PAD_HERTZ = 500;
const toneCount = (game) => game.page.evaluate(() => Module.page.tones.length);
async function listenToDemonstration(game, mark, length) {
  const tones = await waitFor(`a demonstration of ${length}`, async () => {
    const heard = await game.page.evaluate((from) => Module.page.tones.slice(from), mark);
    return heard.length >= length ? heard : null;
  }, 30000);
  // The last flash lasts its tone; then every pad is dark again.
  const last = tones[length - 1];
  await waitFor('the last tone to end', () => game.page.evaluate((end) => performance.now() > end,
    last.at + last.seconds * 1000), 5000);
  return tones.slice(0, length).map((tone) => Math.round(tone.hertz / PAD_HERTZ));
}

// Frame by frame from the last look on: a flash is shorter than a look at the page.
async function everyFlash(game, watch) {
  game.everyFrame = true;
  try {
    return await watch();
  } finally {
    game.everyFrame = false;
  }
}

// A lifted finger leaves the game's pointer at rest in the corner, held to (616, 459).
const AT_REST = [616, 459];

async function throughIntro(game, player) {
  await player.awaitPrompt('titled.pic', [29, 30]);
  await player.leave('titled.pic', () => game.tap(...MIDDLE));
  await player.awaitPicture('credits.pic');
  await player.leave('credits.pic', () => game.tap(...MIDDLE));
  await player.awaitPrompt('reg.pic', [30]);
  await player.leave('reg.pic', () => game.tap(...MIDDLE));
}

async function choose(game, player) {
  await player.awaitPointer('choosed.pic', AT_REST);
  await player.leave('choosed.pic', () => game.tap(...ICON_ONE));
  await player.awaitPointer('level.pic', AT_REST);
  await player.leave('level.pic', () => game.key('1'));
  const pads = Object.values(PADS).map(([x1, y1, x2]) => box(x1, y1, x2 - x1 + 1));
  await player.awaitPicture('playfld.pic', either(...pads, box(555, 5, 67), box(...AT_REST), textRows(27)));
}

// Waits for the pointer of the pad choice, taps `pad`, and returns the time from the touch
// to the frame that lit it.
async function answer(game, player, pad) {
  await player.awaitPointer('playfld.pic', AT_REST);
  await sleep(REACTION);
  await game.page.evaluate((r) => window.pathsongWatch.arm(r), PADS[pad]);
  await game.tap(...PAD_CLICKS[pad]);
  // Frame by frame until the pad is dark again: after a wrong pad the next picture follows
  // at once, and a later look would see it instead.
  return everyFlash(game, async () => {
    await waitFor(`pad ${pad} to light`, async () => player.litPad(await game.screenshot()) === pad, 5000);
    const latency = await game.page.evaluate(() => window.pathsongWatch.latency());
    await waitFor(`pad ${pad} to go dark`, async () => player.litPad(await game.screenshot()) === null, 5000);
    return latency;
  });
}

// Plays the whole round on `screen`, turned to `turned` while the third demonstration flashes.
async function playByTouch(game, player, screen, turned, latencies) {
  await emulate(game.devtools, screen, true);
  await game.page.goto(`${game.origin}/?record-tones`);
  game.keyTaps = 0;
  await waitFor('the keys for touch', () => game.page.evaluate(() =>
    document.getElementById('keys').getBoundingClientRect().width > 0), 10000);
  await throughIntro(game, player);
  await choose(game, player);
  let mark = await toneCount(game);
  let previous = [];
  for (let turn = 1; turn <= 4; turn++) {
    if (turn === 3) {
      // The phone turned in the hand: the game goes on as it was, at the new size.
      await emulate(game.devtools, turned, true);
      const fitted = await waitFor('the canvas to fit the turned screen', async () => {
        const m = await measureCanvas(game.page);
        const want = expectedFit(m.stage, turned.ratio);
        return Math.abs(m.canvas.width - WIDTH * want.scale) < 0.5 && m.viewport.width === turned.width ? m : null;
      }, 5000);
      log(`turned to ${turned.width} x ${turned.height} as turn 3 began: canvas ${fitted.canvas.width.toFixed(1)} x ${fitted.canvas.height.toFixed(1)}`);
    }
    const sequence = await listenToDemonstration(game, mark, turn);
    await waitFor('the pads dark', async () => player.litPad(await game.screenshot()) === null, 5000);
    if (sequence.slice(0, -1).join() !== previous.join()) throw new Failure(`turn ${turn} showed ${sequence} after ${previous}`);
    for (const pad of sequence) latencies.push(await answer(game, player, pad));
    mark = await toneCount(game);
    previous = sequence;
  }
  await player.awaitPrompt('win.pic', [29, 30]);
  log(`${screen.width} x ${screen.height}: a level-1 game won by taps`);
  await emulate(game.devtools, screen, true);

  await player.leave('win.pic', () => game.tap(...MIDDLE));
  await throughIntro(game, player);
  mark = await toneCount(game);
  await choose(game, player);
  const shown = (await listenToDemonstration(game, mark, 1))[0];
  await waitFor('the pads dark', async () => player.litPad(await game.screenshot()) === null, 5000);
  await answer(game, player, (shown % 6) + 1);
  await player.awaitPrompt('gameover.pic', [29, 30], [26]);
  log(`${screen.width} x ${screen.height}: a game lost by a wrong pad`);

  await player.leave('gameover.pic', () => game.tap(...MIDDLE));
  await player.awaitPrompt('titled.pic', [29, 30]);
  await sleep(REACTION);
  await game.key('Escape');
  await waitFor('the end line', async () => (await game.notice()) === ENDED_LINE, 5000);
  await sleep(REACTION);
  await game.tap(...MIDDLE);
  await waitFor('the end line to go', async () => (await game.notice()) === '', 5000);
  await player.awaitPrompt('titled.pic', [29, 30]);
  log(`${screen.width} x ${screen.height}: the page's Esc ended the game, a tap began it again`);
  // Each finger counted once: no mouse event came after a touch, one key after a key's tap.
  const heard = await game.page.evaluate(() => window.pathsongHeard);
  if (heard.mouse !== 0 || heard.keys !== game.keyTaps) {
    throw new Failure(`the page heard ${heard.mouse} mouse events and ${heard.keys} keys for ${game.keyTaps} key taps`);
  }
}

// The fit: the largest 4:3 size in the room the page leaves; a whole multiple of device
// pixels where one fills WHOLE_SHARE of it, otherwise the exact fit; smooth only below 1x.
function expectedFit(room, ratio) {
  const exact = Math.min(room.width / WIDTH, room.height / HEIGHT);
  const whole = Math.floor(exact * ratio + 1e-9);
  if (whole >= 1 && whole / ratio >= WHOLE_SHARE * exact) return {scale: whole / ratio, rendering: 'pixelated'};
  return {scale: exact, rendering: exact * ratio < 1 ? 'auto' : 'pixelated'};
}

async function measureCanvas(page) {
  return page.evaluate(() => {
    const rectOf = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    const canvas = document.getElementById('screen');
    const keys = [...document.querySelectorAll('#keys button')].map(rectOf).filter((r) => r.width > 0);
    const header = rectOf(document.querySelector('header'));
    const panelElement = document.getElementById('panel');
    const panel = rectOf(panelElement);
    // The help in the wording shown, and whether the panel holds more than it shows.
    const help = [...panelElement.querySelectorAll('p span')].filter((e) => e.getClientRects().length > 0 &&
      getComputedStyle(e).visibility === 'visible').map(rectOf);
    const cut = panelElement.scrollHeight > panelElement.clientHeight + 1 || panelElement.scrollWidth > panelElement.clientWidth + 1;
    return {canvas: rectOf(canvas), stage: rectOf(document.getElementById('stage')), keys, header, panel, help, cut,
      brief: document.body.classList.contains('brief'),
      rendering: getComputedStyle(canvas).imageRendering, ratio: devicePixelRatio,
      viewport: {width: innerWidth, height: innerHeight}};
  });
}

const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

// In the page from its start: the layout shifts as a measure of how much the page moved.
const SHIFTS_SCRIPT = () => {
  window.pathsongShifts = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.pathsongShifts += entry.value;
  }).observe({type: 'layout-shift', buffered: true});
};

async function sizes(game) {
  for (const screen of SCREENS) {
    const touch = TOUCH_SCREENS.includes(screen);
    await emulate(game.devtools, screen, touch);
    await game.page.goto(game.origin);
    const seen = await waitFor('the canvas to fit', async () => {
      const m = await measureCanvas(game.page);
      return m.canvas.width > 0 && (!touch || m.keys.length === 9) ? m : null;
    }, 5000);
    await sleep(200);  // a late layout would show in a second look
    const m = await measureCanvas(game.page);
    const want = expectedFit(m.stage, screen.ratio);
    const share = Math.max(m.canvas.width / m.viewport.width, m.canvas.height / m.viewport.height);
    log(`measure: ${screen.width} x ${screen.height} at ${screen.ratio}: canvas ${m.canvas.width.toFixed(1)} x ` +
        `${m.canvas.height.toFixed(1)} CSS px, ${m.rendering}, ${(share * 100).toFixed(1)} % of the limiting side` +
        `${touch ? `, ${m.keys.length} keys of at least ${Math.min(...m.keys.map((k) => Math.min(k.width, k.height))).toFixed(0)} px` : ''}`);
    if (Math.abs(m.canvas.width - WIDTH * want.scale) > 0.5 || Math.abs(m.canvas.height - HEIGHT * want.scale) > 0.5 ||
        m.rendering !== want.rendering) {
      throw new Failure(`expected ${WIDTH * want.scale} x ${HEIGHT * want.scale}, ${want.rendering}`);
    }
    if (seen.canvas.width !== m.canvas.width) throw new Failure('the canvas changed size after the page settled');
    const shifts = await game.page.evaluate(() => window.pathsongShifts);
    log(`  help ${m.brief ? 'brief' : 'long'}${m.cut ? ', CUT' : ''}; layout shift ${shifts.toFixed(4)}`);
    if (shifts > 0.01) throw new Failure(`the page moved as it opened (layout shift ${shifts.toFixed(3)})`);
    if (HOLDS_GOOD_SHARE.includes(screen) && share < GOOD_SHARE - 1e-9) {
      throw new Failure(`the picture takes ${(share * 100).toFixed(1)} % of the limiting side, under ${GOOD_SHARE * 100} %`);
    }
    const inside = (r) => r.left > m.panel.left - 0.5 && r.right < m.panel.right + 0.5 && r.top > m.panel.top - 0.5 &&
      r.bottom < Math.min(m.panel.bottom, m.viewport.height) + 0.5;
    if (m.cut || m.help.length === 0 || !m.help.every(inside)) throw new Failure('the help is cut short');
    const onScreen = (r) => r.left > -0.5 && r.top > -0.5 && r.right < m.viewport.width + 0.5 && r.bottom < m.viewport.height + 0.5;
    for (const k of m.keys) {
      if (k.width < 44 || k.height < 44 || overlaps(k, m.canvas)) throw new Failure(`a key at ${JSON.stringify(k)} is too small or covers the picture`);
      if (!onScreen(k)) throw new Failure(`a key at ${JSON.stringify(k)} lies off the screen`);
    }
    if (m.canvas.right > m.viewport.width + 0.5 || m.canvas.bottom > m.viewport.height + 0.5) throw new Failure('the canvas leaves the screen');
  }
}

// Full screen shows the canvas alone, centred and unsmoothed.
async function fullScreen(game, player) {
  await emulate(game.devtools, {width: 1366, height: 657, ratio: 1}, false);
  await game.page.goto(game.origin);
  await player.awaitPrompt('titled.pic', [29, 30]);
  await game.page.evaluate(() => document.documentElement.requestFullscreen());
  await waitFor('full screen', () => game.page.evaluate(() => !!document.fullscreenElement), 5000);
  const m = await waitFor('the canvas alone', async () => {
    const seen = await measureCanvas(game.page);
    return seen.header.height === 0 && seen.panel.height === 0 ? seen : null;
  }, 5000);
  const centred = Math.abs(m.canvas.left + m.canvas.right - m.viewport.width) < 1 &&
    Math.abs(m.canvas.top + m.canvas.bottom - m.viewport.height) < 1;
  log(`measure: full screen ${m.viewport.width} x ${m.viewport.height}: canvas ${m.canvas.width.toFixed(1)} x ${m.canvas.height.toFixed(1)}, ${m.rendering}, centred ${centred}`);
  if (!centred || m.rendering !== 'pixelated' || Math.max(m.canvas.width / m.viewport.width, m.canvas.height / m.viewport.height) < 0.999) {
    throw new Failure('full screen does not show the canvas alone, filling the screen unsmoothed');
  }
  await game.page.evaluate(() => document.exitFullscreen());
  await waitFor('the page again', () => game.page.evaluate(() => !document.fullscreenElement), 5000);
}

// The line that says how offline play stands, as it shows now.
const offlineLine = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#offline span')].filter((e) => getComputedStyle(e).visibility === 'visible')
    .map((e) => e.textContent).join(''));
const READY_LINE = 'Ready to play offline.';
const UPDATED_LINE = 'Updated: a reload plays the new version.';
const NO_STORAGE_LINE = 'Offline play is not available here: too little storage.';
async function awaitOfflineLine(page, line) {
  await waitFor(`the line "${line}"`, async () => (await offlineLine(page)) === line, 10000);
  log(`the page says: ${line}`);
}

// After one load the server goes; a reload still reaches the title.
async function offline(game, player, server) {
  await game.page.goto(game.origin);
  await waitFor('the service worker', () => game.page.evaluate(async () =>
    !!(await navigator.serviceWorker.ready).active), 10000);
  await awaitOfflineLine(game.page, READY_LINE);
  await player.awaitPrompt('titled.pic', [29, 30]);
  server.kill();
  await sleep(500);
  await game.page.reload();
  await player.awaitPrompt('titled.pic', [29, 30]);
  log('offline: the title came back with the server stopped');
}

// A new build served where an old one is kept: the next load still runs the kept build,
// whole, while the new one fills a cache of its own; the load after that runs the new build.
async function newBuild(game, player, site) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'pathsong-site-'));
  fs.cpSync(site, copy, {recursive: true});
  const {server, origin} = await serve(copy);
  const cacheNames = () => game.page.evaluate(async () => (await caches.keys()).join());
  const build = () => game.page.evaluate(() => window.pathsongBuild || 'kept');
  try {
    await game.page.goto(origin);
    await waitFor('the service worker', () => game.page.evaluate(async () =>
      !!(await navigator.serviceWorker.ready).active), 10000);
    await player.awaitPrompt('titled.pic', [29, 30]);
    const kept = await cacheNames();
    // The next build: a page script of its own, and the worker made for it.
    fs.appendFileSync(path.join(copy, 'page.js'), "\nwindow.pathsongBuild = 'next';\n");
    const worker = path.join(copy, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/pathsong-[0-9a-f]+/, 'pathsong-next'));
    await game.page.reload();
    await player.awaitPrompt('titled.pic', [29, 30]);
    if (await build() !== 'kept') throw new Failure('the load after a new build did not run the kept one');
    await waitFor('the new build to take over', async () => (await cacheNames()) === 'pathsong-next', 10000);
    await awaitOfflineLine(game.page, UPDATED_LINE);
    await game.page.reload();
    await player.awaitPrompt('titled.pic', [29, 30]);
    if (await build() !== 'next') throw new Failure('the second load after a new build did not run it');
    log(`new build: the kept build (${kept}) ran once more, then the new one alone`);
  } finally {
    server.kill();
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

// With a storage quota of 1000 bytes the build cannot be kept: the page says so, and why,
// and the game plays all the same.
async function noStorage(game, player, site) {
  const {server, origin} = await serve(site);
  try {
    await game.devtools.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1000});
    await game.page.goto(origin);
    await awaitOfflineLine(game.page, NO_STORAGE_LINE);
    await player.awaitPrompt('titled.pic', [29, 30]);
  } finally {
    await game.devtools.send('Storage.overrideQuotaForOrigin', {origin});
    server.kill();
  }
}

const median = (values) => values[Math.floor(values.length / 2)];

await runScenarios(async ({page, origin, server, values}) => {
  await page.addInitScript(FRAMES_SCRIPT);
  await page.addInitScript(SHIFTS_SCRIPT);
  const game = new TouchPage(page, await page.context().newCDPSession(page));
  game.origin = origin;
  const player = new Player(game, new References(values.inspector, values.assets));
  const latencies = [];
  const byTouch = async (screen, turned) => {
    await playByTouch(game, player, screen, turned, latencies);
    const measured = latencies.filter((l) => l !== null).sort((a, b) => a - b);
    log(`measure: touch to the frame with the flash, median of ${measured.length} so far: ` +
        `${median(measured).toFixed(1)} ms (${measured[0].toFixed(1)}-${measured[measured.length - 1].toFixed(1)})`);
  };
  const games = PHONES.map((screen, i) => [`touch ${screen.width} x ${screen.height}`,
    () => byTouch(screen, PHONES[1 - i])]);
  return [...games,
    ['sizes', () => sizes(game)], ['full screen', () => fullScreen(game, player)],
    ['offline', () => offline(game, player, server)], ['new build', () => newBuild(game, player, values.site)],
    ['offline without storage', () => noStorage(game, player, values.site)]];
});
