// speech_test.mjs -- the page heard, not seen: its live regions in headless Chromium.
//
// A player who never looks at the canvas plays by what the page's live regions say (every
// change of their text is recorded as it happens) and by the tones the page is asked to play
// (pad n sounds n x 500 Hz), with keys alone: it wins a level-1 game, loses one by a wrong
// pad and lets one time out. The regions' texts are checked in order over each game, a
// result in the assertive region and the rest in the polite one; the canvas's accessible
// name follows the screen.
//
//   node speech_test.mjs --site build-web/site --inspector ... --assets assets
import { Failure, REACTION, log, sleep, waitFor } from './player.mjs';
import { runScenarios } from './scenarios.mjs';

const PROMPT = 'Press Any Key Or Left Mouse Button To Continue';
const TONE_ORDER = 'Pad 1 has the lowest tone and pad 6 the highest.';
const AFTER_OWN_TONE = 900;  // ms from the end of the own answer's tone to the next answer
const HEARD_WAIT = 20000;
const PRESS_AGAIN = 3000;
const withPrompt = (words) => `${words} ${PROMPT}`;

// The words of a game's screens up to its first turn, written out as a player hears them.
const OPENING = [
  withPrompt(`Pathsong  version 1.0. A game of memory, light and tone. ${TONE_ORDER}`),
  withPrompt('Credits. Pathsong, a six-pad memory game. Made by the Pathsong team: game flow, ' +
    'input, pictures, sound and art. Plays in a window or a web browser. Pictures drawn by the ' +
    "game's own generator, in the game's own 8x16 lettering. Thank you for playing!"),
  withPrompt(`How to play. Watch: the pads light up in turn, each with its tone. ${TONE_ORDER} ` +
    'Repeat: click them in the same order, or press 1 to 6. Grow: every round the sequence is ' +
    'one pad longer. D redraws the field, R restarts, Esc quits the game. Five idle seconds ' +
    "while it is your turn end the game. Reach your level's goal length to win: level 1, 4 " +
    'pads; level 2, 6 pads; level 3, 8 pads. Your turn begins when the pointer appears, and you ' +
    'hear "Your turn." Good luck!'),
  'Choose your flash icon. Click an icon or press 1, 2 or 3: 1, a music note; 2, a star; 3, a ' +
    'heart. Icons 4 to 9 are locked. Your icon lights up the pads as the game plays.',
  'Choose a level. How many pads must you repeat to win? 1, Easy: 4 pads. 2, Steady: 6 pads. ' +
    '3, Master: 8 pads. Click a bright bar or press 1, 2 or 3. Each round adds one pad to the ' +
    'sequence.',
  'Chosen level: 1.',
  'The play field: pads 1, 2 and 3 above, 4, 5 and 6 below. Goal length: 4.',
];
const RESULTS = /^(You win!|Game over\.|Timeout!)/;

// Every change of the two live regions' text, with when it came, kept from the page's load.
const LISTEN_SCRIPT = () => {
  window.pathsongHeard = [];
  document.addEventListener('DOMContentLoaded', () => {
    for (const id of ['spoken', 'spoken-now']) {
      const region = document.getElementById(id);
      new MutationObserver(() => window.pathsongHeard.push(
        {at: performance.now(), text: region.textContent.trim(), assertive: id === 'spoken-now'}))
        .observe(region, {childList: true, characterData: true, subtree: true});
    }
  });
};

class Ear {
  constructor(page) {
    this.page = page;
    this.heard = [];
    this.queue = [];  // heard, not yet taken by next()
  }

  // What the regions said since the last look, and the tones asked for so far.
  async listen() {
    const {said, tones} = await this.page.evaluate((from) => ({
      said: window.pathsongHeard.slice(from), tones: Module.page.tones || []}), this.heard.length);
    this.heard.push(...said);
    this.queue.push(...said);
    this.tones = tones.filter((t) => Math.round(t.hertz / 500) * 500 === t.hertz);
    return said;
  }

  async next(timeout = HEARD_WAIT) {
    const deadline = performance.now() + timeout;
    while (performance.now() < deadline) {
      await this.listen();
      if (this.queue.length) return this.queue.shift();
      await sleep(10);
    }
    return null;
  }
}

// Plays one game by ear from its title: `slip` is 'none', 'wrong' (a wrong pad at the first
// step of the second turn) or 'silent' (no answer in the first turn). Returns what was heard
// from the title to the result, the pads of each turn and the answers.
async function playByEar(page, ear, slip) {
  const start = ear.heard.length;
  const demos = [];
  const answers = [];
  let turn = 0;
  let turnAt = 0;
  let pressed = null;
  const key = async (name) => {
    await page.keyboard.press(name);
    pressed = {name, tries: 1};
  };
  for (;;) {
    const said = await ear.next(pressed ? PRESS_AGAIN : HEARD_WAIT);
    if (!said) {
      if (!pressed || pressed.tries >= 3) throw new Failure(`nothing more was said after ${JSON.stringify(ear.heard.slice(-2))}`);
      log(`nothing said after ${pressed.name}: pressing again`);
      await page.keyboard.press(pressed.name);
      pressed.tries++;
      continue;
    }
    pressed = null;
    const text = said.text;
    const turnMatch = /^Turn (\d) of 4\./.exec(text);
    if (turnMatch) {
      turn = Number(turnMatch[1]);
      turnAt = said.at;
    } else if (text === 'Your turn.' && turn > demos.length) {
      await ear.listen();
      // The demonstration: the turn's pads, the last tones asked for before "Your turn."
      // (the first flash's tone starts just before its turn is said).
      const before = ear.tones.filter((t) => t.at >= turnAt - 100 && t.at < said.at);
      const demo = before.slice(-turn).map((t) => t.hertz / 500);
      demos.push(demo);
      log(`turn ${turn}: heard ${demo}`);
      if (slip === 'silent') continue;
      await sleep(REACTION);
      for (let step = 0; step < demo.length; step++) {
        const pad = slip === 'wrong' && turn === 2 && step === 0 ? demo[0] % 6 + 1 : demo[step];
        const tone = await answer(page, ear, pad);
        answers.push(pad);
        if (!tone || slip === 'wrong' && turn === 2) break;
        if (step + 1 < demo.length) {
          const wait = tone.at + 1000 * tone.seconds + AFTER_OWN_TONE - await page.evaluate(() => performance.now());
          await sleep(Math.max(0, wait));
        }
      }
    } else if (/^(You win!|Game over\.)/.test(text) || text.startsWith("Time's up!")) {
      return {heard: ear.heard.slice(start), demos, answers};
    } else if (text.startsWith('Timeout!')) {
      continue;  // its picture follows
    } else if (text.includes(PROMPT) || text.startsWith('Choose')) {
      await sleep(REACTION);
      await key(text.startsWith('Choose') ? '1' : 'Space');
    }
  }
}

// Presses the pad's key until its tone is asked for: an answer given before the game
// listened is thrown away, and the game then says "Your turn." again. The tone, or null when
// the game ended instead.
async function answer(page, ear, pad) {
  const before = ear.tones.length;
  await page.keyboard.press(String(pad));
  const deadline = performance.now() + HEARD_WAIT;
  while (performance.now() < deadline) {
    const said = await ear.listen();
    if (ear.tones.length > before) return ear.tones[before];
    for (const s of said) {
      if (RESULTS.test(s.text)) return null;
      if (s.text === 'Your turn.') {
        ear.queue.splice(ear.queue.indexOf(s), 1);
        s.reminder = true;
        await sleep(REACTION);
        await ear.listen();
        if (ear.tones.length > before) return ear.tones[before];
        log(`asked again for pad ${pad}: answering again`);
        await page.keyboard.press(String(pad));
      }
    }
    await sleep(10);
  }
  throw new Failure(`pad ${pad}'s tone was never asked for`);
}

function expectHeard(heard, expected, what) {
  // "Your turn." said again (an answer came before the game listened) is no screen of its own.
  const reminders = heard.filter((s) => s.reminder).length;
  if (reminders) log(`${what}: "Your turn." said again ${reminders} times`);
  heard = heard.filter((s) => !s.reminder);
  const texts = heard.map((s) => s.text);
  for (let i = 0; i < Math.max(texts.length, expected.length); i++) {
    if (texts[i] !== expected[i]) {
      throw new Failure(`${what}: heard ${JSON.stringify(texts[i])} where ${JSON.stringify(expected[i])} was due (at ${i})`);
    }
  }
  for (const s of heard) {
    if (s.assertive !== RESULTS.test(s.text)) {
      throw new Failure(`${what}: ${JSON.stringify(s.text)} came in the ${s.assertive ? 'assertive' : 'polite'} region`);
    }
  }
}

async function canvasName(page) {
  const devtools = await page.context().newCDPSession(page);
  const {nodes} = await devtools.send('Accessibility.getFullAXTree');
  await devtools.detach();
  const canvas = nodes.find((n) => n.role && n.role.value === 'application');
  return canvas && canvas.name ? canvas.name.value : '';
}

async function open(page, origin) {
  await page.goto(`${origin}/?record-tones`);
  await waitFor('the game', () => page.evaluate(() => !!(window.Module && Module.page)), 20000);
  return new Ear(page);
}

async function wonRun(page, origin) {
  const ear = await open(page, origin);
  const game = await playByEar(page, ear, 'none');
  const expected = [...OPENING];
  const scores = [0, 5, 15, 30];
  for (let turn = 1; turn <= 4; turn++) expected.push(`Turn ${turn} of 4. Score: ${scores[turn - 1]}. Listen.`, 'Your turn.');
  expected.push(withPrompt('You win! You repeated the whole sequence. Score: 50. Well played! ' +
    'Play again, at this level or another.'));
  expectHeard(game.heard, expected, 'a game won');
  if (game.answers.join() !== game.demos.flat().join()) throw new Failure(`answered ${game.answers} to ${game.demos}`);
  const name = await canvasName(page);
  log(`the canvas is named: ${name.slice(0, 60)}...`);
  if (!name.startsWith("The game's screen: You win!")) throw new Failure(`the canvas is named ${JSON.stringify(name)} at the win`);
  log(`won by ear: ${game.answers}`);
}

async function lostRun(page, origin) {
  const ear = await open(page, origin);
  const game = await playByEar(page, ear, 'wrong');
  const expected = [...OPENING, 'Turn 1 of 4. Score: 0. Listen.', 'Your turn.',
    'Turn 2 of 4. Score: 5. Listen.', 'Your turn.',
    withPrompt('Game over. That was not the next pad. Your score: 5. Level: 1. Watch closely and try again!')];
  expectHeard(game.heard, expected, 'a game lost');
  log('the loss was said at once, with the score and the level');
}

async function timedOutRun(page, origin) {
  const ear = await open(page, origin);
  const game = await playByEar(page, ear, 'silent');
  const expected = [...OPENING, 'Turn 1 of 4. Score: 0. Listen.', 'Your turn.', withPrompt('Timeout!'),
    withPrompt("Time's up! Five seconds went by without a move. Be quicker next time!")];
  expectHeard(game.heard, expected, 'a game timed out');
  const name = await canvasName(page);
  if (!name.startsWith("The game's screen: Time's up!")) throw new Failure(`the canvas is named ${JSON.stringify(name)} at the time-out`);
  log('the time-out was said at once, then its picture');
}

await runScenarios(async ({page, origin}) => {
  await page.addInitScript(LISTEN_SCRIPT);
  return [['won by ear', () => wonRun(page, origin)], ['lost by a wrong pad', () => lostRun(page, origin)],
    ['timed out', () => timedOutRun(page, origin)]];
});
