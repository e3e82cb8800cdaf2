// web_page.mjs -- the browser build measured in headless Chromium: page load to the title
// picture, the processor share, wake-ups and canvas writes while the title waits, and key
// event to the pad's flash.
//
//   (cd tests/web && npm ci)   # once: the DevTools protocol driver
//   node bench/web_page.mjs --site build-web/site \
//     --inspector build-web/tools/picture-inspect/picture-inspect.js --assets assets
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { CHROMIUM_FLAGS, GamePage, Player, References, WATCH_SCRIPT, loadPlaywright, serve,
  sleep, textRows } from '../tests/web/player.mjs';

const LOADS = 5;
const WINDOW = 5000;  // ms of waiting at the title measured
const GAMES = 2;      // level-1 games answered by keys: 10 presses each

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// Processor seconds of the browser's processes by type (browser, renderer, GPU, ...).
async function cpuByType(browserSession) {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  return byType;
}

async function main() {
  const {values} = parseArgs({options: {site: {type: 'string'}, inspector: {type: 'string'},
    assets: {type: 'string'}, 'title-only': {type: 'boolean'}}});
  const chromium = await loadPlaywright();
  const {server, origin} = await serve(values.site);
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', headless: true,
    args: CHROMIUM_FLAGS, chromiumSandbox: process.getuid() !== 0});
  try {
    const context = await browser.newContext({viewport: {width: 800, height: 640}, deviceScaleFactor: 1});
    const page = await context.newPage();
    await page.addInitScript(WATCH_SCRIPT);
    // Every write to a canvas, counted: a waiting screen should make none.
    await page.addInitScript(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        window.canvasWrites = (window.canvasWrites || 0) + 1;
        return put.apply(this, args);
      };
    });
    const game = new GamePage(page);
    const player = new Player(game, new References(values.inspector, values.assets));
    player.refs.picture('titled.pic');

    const loads = [];
    for (let i = 0; i < LOADS; i++) {
      const start = performance.now();
      await page.goto(origin);
      await game.locate();
      await player.awaitPicture('titled.pic', textRows(29, 30), 20000);
      loads.push(performance.now() - start);
    }
    console.log(`page load to the title picture: ${loads.map((l) => l.toFixed(0)).join(', ')} ms ` +
                `(median ${median(loads).toFixed(0)} ms)`);

    // Waiting at the title: nothing pressed, the prompt up.
    await player.awaitPrompt('titled.pic', [29, 30]);
    await sleep(1000);
    const browserSession = await browser.newBrowserCDPSession();
    const pageSession = await context.newCDPSession(page);
    await pageSession.send('Performance.enable');
    const metric = async (name) =>
      (await pageSession.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    const cpuBefore = await cpuByType(browserSession);
    const taskBefore = await metric('TaskDuration');
    const wakesBefore = await page.evaluate(() => Module.wakes);
    const writesBefore = await page.evaluate(() => window.canvasWrites || 0);
    await sleep(WINDOW);
    const wakes = (await page.evaluate(() => Module.wakes)) - wakesBefore;
    const writes = (await page.evaluate(() => window.canvasWrites || 0)) - writesBefore;
    const cpuAfter = await cpuByType(browserSession);
    const taskAfter = await metric('TaskDuration');
    const shares = Object.keys(cpuAfter).map((type) =>
      `${type} ${(100 * (cpuAfter[type] - (cpuBefore[type] || 0)) / (WINDOW / 1000)).toFixed(2)} %`);
    console.log(`processor share while the title waits, over ${WINDOW / 1000} s: ${shares.join(', ')}`);
    console.log(`wake-ups while the title waits: ${(wakes / (WINDOW / 1000)).toFixed(1)} a second`);
    console.log(`canvas writes while the title waits: ${writes} in ${WINDOW / 1000} s`);
    console.log(`the page's main thread busy (TaskDuration): ` +
                `${(100 * (taskAfter - taskBefore) / (WINDOW / 1000)).toFixed(2)} %`);

    if (values['title-only']) return;
    // Key event to the frame showing the flash, and to the flash seen in a screenshot.
    const inPage = [];
    const seen = [];
    for (let g = 0; g < GAMES; g++) {
      await player.throughIntro();
      await player.choose(false, '1');
      for (let turn = 1; turn <= 4; turn++) {
        const sequence = await player.watchDemonstration(turn);
        for (const pad of sequence) {
          const latency = await player.answer(pad, true);
          seen.push(latency.seen);
          if (latency.inPage !== null) inPage.push(latency.inPage);
        }
      }
      await player.awaitPrompt('win.pic', [29, 30]);
      await player.leave('win.pic', () => game.key('Space'));
    }
    console.log(`key event to the frame with the flash, ${inPage.length} presses: median ` +
                `${median(inPage).toFixed(1)} ms, worst ${Math.max(...inPage).toFixed(1)} ms`);
    console.log(`key press to the flash seen in a screenshot, ${seen.length} presses: median ` +
                `${median(seen).toFixed(0)} ms, worst ${Math.max(...seen).toFixed(0)} ms`);
    const folder = fs.readdirSync(values.site).reduce(
      (sum, name) => sum + fs.statSync(path.join(values.site, name)).size, 0);
    console.log(`the built folder: ${folder} bytes in ${fs.readdirSync(values.site).length} files`);
  } finally {
    await browser.close();
    server.kill();
  }
}

await main();
