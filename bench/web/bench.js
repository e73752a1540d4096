// The web build against the floor page, side by side in one headless
// Chromium: the time from navigation to the first frame on the canvas, and
// the cost of one key (HandleKey, DrawScreen and putImageData), of one step
// of a drag and of a whole take-out by the pointer (the gesture's keys and
// one frame) against the cost of putting one ready frame on a canvas. The floor page is the game's
// own index.html with floor.js in place of the game: the same text, styles
// and canvas, so what differs is the game.
//   node bench/web/bench.js SITE_DIR [ROUNDS]
// Budgets: first frame at most 1.5 times the floor's, a key and a
// gesture's frame at most 1 ms.
// Exits non-zero when a budget is missed.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const h = require('../../tests/web/harness.js');

const site = path.resolve(process.argv[2] || '');
const rounds = Number(process.argv[3] || process.env.ROUNDS || 21);
if (!process.argv[2] || !fs.existsSync(path.join(site, 'index.html')) || !(rounds > 0)) {
  console.error('usage: node bench/web/bench.js SITE_DIR [ROUNDS]');
  process.exit(2);
}

const floorPage = () => require('./floor_page.js')(site);

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Both pages get the same probe before any of their own script runs: the
// first putImageData on the page's canvas, and the display frame after the
// one that drew it (a frame's callbacks run before its layout and paint, so
// the one after is the first that knows the canvas was painted), in
// milliseconds since the navigation started.
function probe() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.firstFrame = null;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (!window.firstFrame && this.canvas.id === 'screen') {
      const frame = { put: performance.now(), shown: 0 };
      window.firstFrame = frame;
      requestAnimationFrame(() => requestAnimationFrame(() => { frame.shown = performance.now(); }));
    }
  };
}

async function shownAt(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.firstFrame && window.firstFrame.shown > 0, { timeout: 15000 });
  return page.evaluate(() => window.firstFrame.shown);
}

// The first frame of a first visit, in a browser context of its own; with
// `again`, also that of the next visit, once the page's service worker is
// active and serves it.
async function firstFrame(browser, url, again = false) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    await page.evaluateOnNewDocument(probe);
    const first = await shownAt(page, url);
    if (!again) return first;
    await page.evaluate(async () => {
      const { active } = await navigator.serviceWorker.ready;
      if (active.state !== 'activated') {
        await new Promise((resolve) => active.addEventListener('statechange', resolve, { once: true }));
      }
    });
    const second = await shownAt(page, url);
    if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
      throw new Error('the second visit did not come from the service worker');
    }
    return [first, second];
  } finally {
    await context.close();
  }
}

// Keys in batches (the page's clock is coarse): each batch plays the same
// round of moves from a new game, every key followed by the frame.
function gameKeys(batches, perBatch) {
  const tour = [90, 40, 40, 13, 39, 40, 120, 37, 38, 13, 90, 90, 90, 88, 39, 37, 38, 40];
  const times = [];
  Module._tv_key(48, 0);
  for (let b = 0; b < batches; b++) {
    Module._tv_key(13, 0);
    Module._tv_idle();
    const start = performance.now();
    for (let i = 0; i < perBatch; i++) {
      Module._tv_key(tour[i % tour.length], 0);
      Module._tv_idle();
    }
    times.push((performance.now() - start) / perBatch);
    Module._tv_key(48, 0);
  }
  return times;
}

// A drag step: the hand's piece dragged by the pointer to the next cell
// and back, each move followed by the frame. Each batch takes piece 1 from
// its slot onto the board first, and lets go outside the frame after.
function dragSteps(batches, perBatch) {
  const times = [];
  Module._tv_key(48, 0);
  for (let b = 0; b < batches; b++) {
    Module._tv_key(13, 0);
    Module._tv_mouse_down(0, 36, 54);
    Module._tv_mouse_move(66, 54);
    Module._tv_mouse_move(144, 198);
    Module._tv_idle();
    const frames = Module.framesShown;
    const start = performance.now();
    for (let i = 0; i < perBatch; i++) {
      Module._tv_mouse_move(i % 2 ? 144 : 180, 198);
      Module._tv_idle();
    }
    times.push((performance.now() - start) / perBatch);
    // Each step moved the piece, or it was not timed.
    if (Module.framesShown - frames !== perBatch) throw new Error('a drag step showed no new frame');
    Module._tv_mouse_up(0, 420, 234);
    Module._tv_key(48, 0);
  }
  return times;
}

// A whole take-out gesture, a tap on a stock slot: the mode, the slot, the
// take-out's keys, and the frame. With a piece in the hand it is a swap
// (that piece back first), so each tap takes out the other of two pieces.
function takeOuts(batches, perBatch) {
  const times = [];
  Module._tv_key(48, 0);
  for (let b = 0; b < batches; b++) {
    Module._tv_key(13, 0);
    Module._tv_mouse_down(0, 36, 54);
    Module._tv_mouse_up(0, 36, 54);
    Module._tv_idle();
    const frames = Module.framesShown;
    const start = performance.now();
    for (let i = 0; i < perBatch; i++) {
      const y = i % 2 ? 54 : 117;
      Module._tv_mouse_down(0, 36, y);
      Module._tv_mouse_up(0, 36, y);
      Module._tv_idle();
    }
    times.push((performance.now() - start) / perBatch);
    if (Module.framesShown - frames !== perBatch) throw new Error('a take-out showed no new frame');
    Module._tv_key(48, 0);
  }
  return times;
}

function floorKeys(batches, perBatch) {
  const times = [];
  for (let b = 0; b < batches; b++) {
    const start = performance.now();
    for (let i = 0; i < perBatch; i++) window.floor.context.putImageData(window.floor.frame, 0, 0);
    times.push((performance.now() - start) / perBatch);
  }
  return times;
}

async function main() {
  const server = await h.serve(site, '/game/');
  const floorDir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'tv-web-floor-'));
  fs.writeFileSync(path.join(floorDir, 'floor.html'), floorPage());
  const floorServer = await h.serve(floorDir, '/floor/');
  const browser = await h.launch();
  try {
    // Both are loaded in turn, the order swapped every round, so a slow
    // spell of the machine falls on both.
    const game = [];
    const floor = [];
    const second = [];
    await firstFrame(browser, server.url);
    await firstFrame(browser, `${floorServer.url}floor.html`);
    for (let r = 0; r < rounds; r++) {
      const pair = [
        async () => {
          const [one, two] = await firstFrame(browser, server.url, true);
          game.push(one);
          second.push(two);
        },
        async () => floor.push(await firstFrame(browser, `${floorServer.url}floor.html`)),
      ];
      if (r % 2) pair.reverse();
      for (const run of pair) await run();
    }

    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.framesShown >= 1);
    const keyTimes = await page.evaluate(gameKeys, 31, 200);
    const dragTimes = await page.evaluate(dragSteps, 31, 200);
    const takeOutTimes = await page.evaluate(takeOuts, 31, 200);

    const floorPage = await browser.newPage();
    await floorPage.goto(`${floorServer.url}floor.html`, { waitUntil: 'load' });
    const floorTimes = await floorPage.evaluate(floorKeys, 31, 200);

    const siteBytes = fs.readdirSync(site).reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0);
    const firstRatio = median(game) / median(floor);
    const secondRatio = median(second) / median(game);
    const key = median(keyTimes);
    const drag = median(dragTimes);
    const takeOut = median(takeOutTimes);
    const floorKey = median(floorTimes);
    const rows = [
      ['site', `${(siteBytes / 1024).toFixed(1)} KiB`, 'budget 200 KiB'],
      ['first frame', `${median(game).toFixed(1)} ms`, `floor ${median(floor).toFixed(1)} ms`,
        `ratio ${firstRatio.toFixed(2)} (budget 1.5)`],
      ['second visit', `${median(second).toFixed(1)} ms`, 'served by the service worker',
        `ratio ${secondRatio.toFixed(2)} to the first visit (budget 1)`],
      ['one key', `${(key * 1000).toFixed(0)} µs`, `floor ${(floorKey * 1000).toFixed(0)} µs`,
        `ratio ${(key / floorKey).toFixed(2)} (budget 1 ms a key)`],
      ['drag step', `${(drag * 1000).toFixed(0)} µs`, `floor ${(floorKey * 1000).toFixed(0)} µs`,
        `ratio ${(drag / floorKey).toFixed(2)} (budget 1 ms, a key's)`],
      ['take-out', `${(takeOut * 1000).toFixed(0)} µs`, `floor ${(floorKey * 1000).toFixed(0)} µs`,
        `ratio ${(takeOut / floorKey).toFixed(2)} (budget 1 ms, a key's)`],
    ];
    console.log(`web build against the floor page, ${rounds} rounds, medians`);
    for (const row of rows) console.log(`  ${row[0].padEnd(12)} ${row.slice(1).join('   ')}`);
    const missed = [];
    if (siteBytes > 200 * 1024) missed.push('site size');
    if (firstRatio > 1.5) missed.push('first frame');
    if (secondRatio > 1) missed.push('second visit');
    if (key > 1) missed.push('key');
    if (drag > 1) missed.push('drag step');
    if (takeOut > 1) missed.push('take-out');
    if (missed.length) {
      console.log(`over budget: ${missed.join(', ')}`);
      process.exitCode = 1;
    }
  } finally {
    await browser.close();
    await server.close();
    await floorServer.close();
    fs.rmSync(floorDir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
