// scenarios.mjs -- the frame both browser tests run in: options, the served folder, Chromium
// on one page, and the test's scenarios one after another.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { Failure, WATCH_SCRIPT, launch, loadPlaywright, log, serve } from './player.mjs';

// A browser test's frame: its options (--site, --inspector, --assets, --shots), the built
// folder served, Chromium on one page, and its scenarios run one after another. A scenario
// fails on its own Failure or on an error the page threw meanwhile; the process ends with
// the count of both. `scenarios` is given {page, origin, server, values} and returns
// [name, run] pairs.
export async function runScenarios(scenarios) {
  const {values} = parseArgs({options: {site: {type: 'string'}, inspector: {type: 'string'},
    assets: {type: 'string'}, shots: {type: 'string'}}});
  const {server, origin} = await serve(values.site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pathsong-chromium-'));
  let context = null;
  let failed = 0;
  let count = 0;
  try {
    context = await launch(await loadPlaywright(), profile);
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(WATCH_SCRIPT);
    const runs = await scenarios({page, origin, server, values});
    count = runs.length;
    for (const [name, run] of runs) {
      try {
        await run();
        if (errors.length) throw new Failure(`the page threw: ${errors.splice(0).join('; ')}`);
        log(`${name}: passed`);
      } catch (error) {
        failed++;
        log(`${name}: FAILED: ${error.message}`);
        const shot = `failed-${name.replace(/[^\w ]+/g, '-')}.png`;
        if (values.shots) fs.writeFileSync(path.join(values.shots, shot), await page.screenshot());
      }
    }
  } finally {
    if (context) await context.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  log(`${count - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
