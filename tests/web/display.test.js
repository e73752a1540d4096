// What a player sees around the frame: crisp pixels at every device pixel
// ratio, the focus hint, the favicon, the page's notes when the game cannot
// run. Touch play has touch.test.js.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

// One server of the site and one browser for all of this suite's tests.
const suite = h.suiteSession();

// Waits until `count` display frames have passed on the page, counted on
// a requestAnimationFrame kept from before the page's own script ran (the
// busy-loop test counts the page's calls to it).
async function frames(page, count) {
  await page.evaluate((count) => new Promise((resolve) => {
    const raf = window.unwatchedFrame || requestAnimationFrame;
    let left = count;
    const next = () => (--left === 0 ? resolve() : raf(next));
    raf(next);
  }), count);
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, dpr: window.devicePixelRatio };
  });
}

// The screenshot's device pixels over the canvas must be the frame's pixels,
// each an exact factor-by-factor block: nothing blurred, nothing shifted.
function checkBlocks(shot, box, frame, factor) {
  // Where the corner is not on a whole device pixel the browser snaps it.
  const left = Math.round(box.left * box.dpr);
  const top = Math.round(box.top * box.dpr);
  let bad = 0;
  let first = '';
  for (let y = 0; y < h.HEIGHT * factor; y++) {
    for (let x = 0; x < h.WIDTH * factor; x++) {
      const f = (Math.floor(y / factor) * h.WIDTH + Math.floor(x / factor)) * 3;
      const s = ((top + y) * shot.width + left + x) * 4;
      if (shot.rgba[s] !== frame[f] || shot.rgba[s + 1] !== frame[f + 1] || shot.rgba[s + 2] !== frame[f + 2]) {
        if (!bad) first = `device pixel (${x}, ${y}) of the canvas`;
        bad++;
      }
    }
  }
  return { bad, first };
}

// [device pixel ratio, the largest whole factor whose frame fits VIEW]. The
// canvas keeps its own size in the layout and is scaled by a transform to a
// corner on a whole device pixel (library.js), so also at zoom 90 % and
// 110 % and at a ratio of 1.75 its device pixels are exactly the frame's
// (zoom.test.js looks at more ratios and desktops, into a game). WebKitGTK
// has the whole ratios of its GDK scale, each a browser of its own.
const RATIOS = h.engine.emulatesRatio ? [
  [0.9, 1], [1, 1], [1.1, 1], [1.25, 1], [1.5, 1], [1.75, 2], [2, 2], [2.5, 3], [3, 3],
] : [[1, 1], [2, 2], [3, 3]];
// Small enough for WebKit's window at ratio 3 on its private screen. Its
// height decides the factor: about 490 CSS pixels are left for the frame
// between the page's margins and above the focus hint, and each factor
// above is clear of the next by a dozen CSS pixels or more.
const VIEW = { width: 640, height: 560 };

for (const [dpr, factor] of RATIOS) {
  test(`device pixel ratio ${dpr}: factor ${factor}, every frame pixel a ${factor}x${factor} block`, async (t) => {
    let own = null;
    if (!h.engine.emulatesRatio) {
      own = await h.launch([], { dpr });
      t.after(() => own.close());
    }
    const page = await h.newPage(own || suite.browser, { ...VIEW, dpr });
    await h.openGame(page, suite.server.url);
    const box = await canvasBox(page);
    // Chromium and Firefox keep the ratio as a float.
    assert.ok(Math.abs(box.dpr - dpr) < 1e-6, `ratio ${box.dpr}`);
    assert.ok(Math.abs(box.width * dpr - h.WIDTH * factor) < 0.05, `canvas ${box.width} CSS px wide`);
    assert.ok(Math.abs(box.height * dpr - h.HEIGHT * factor) < 0.05, `canvas ${box.height} CSS px high`);
    const shot = h.decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    // The view in device pixels, give or take the one Firefox cuts (575 at 0.9).
    assert.ok(Math.abs(shot.width - VIEW.width * dpr) <= 1, `screenshot ${shot.width} device pixels wide`);
    const result = checkBlocks(shot, box, h.reference([]), factor);
    if (result.bad) {
      const dir = process.env.TV_WEB_ARTIFACTS;
      if (dir) {
        fs.mkdirSync(dir, { recursive: true });
        fs.writeFileSync(path.join(dir, `dpr-${dpr}.png`), h.encodePng(shot.rgba, shot.width, shot.height, 4));
      }
    }
    assert.equal(result.bad, 0, `${result.bad} device pixels differ from the frame, the first at ${result.first}`);
    assert.deepEqual(await h.problems(page), []);
    await page.close();
  });
}

test('a new ratio at run time resizes the canvas and keeps the frame', { skip: !h.engine.emulatesRatio &&
  `${h.engine.name} cannot change its ratio at run time` }, async () => {
  const page = await h.newPage(suite.browser, { width: 800, height: 700, dpr: 1 });
  await h.openGame(page, suite.server.url);
  await h.press(page, { key: 'Enter', code: 'Enter' });
  const frame = h.reference([13]);
  await h.expectFrame(page, frame, 'before-ratio-change');
  // In a window of 800 by 700 CSS pixels, some 630 of them for the frame.
  for (const [dpr, factor] of [[2, 3], [1.5, 2], [3, 4], [1, 1]]) {
    await page.setViewport({ width: 800, height: 700, deviceScaleFactor: dpr });
    // An emulated ratio comes without the resize event a real zoom brings.
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await h.settle(page);
    const box = await canvasBox(page);
    assert.ok(Math.abs(box.dpr - dpr) < 1e-6, `ratio ${box.dpr}`);
    assert.ok(Math.abs(box.width * dpr - h.WIDTH * factor) < 0.05, `at ${dpr}: ${box.width} CSS px wide`);
    await h.expectFrame(page, frame, `ratio-${dpr}`);
  }
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

test('the canvas has the keys from the start, and a hint shows while it has not', async () => {
  const page = await h.newPage(suite.browser);
  await h.openGame(page, suite.server.url);
  await page.evaluate(() => {
    window.gameKeys = [];
    Module.onGameKey = (vk) => window.gameKeys.push(vk);
  });
  const state = () => page.evaluate(() => ({
    focused: document.activeElement === document.getElementById('screen'),
    hint: getComputedStyle(document.getElementById('focus-hint')).visibility,
    keys: window.gameKeys.splice(0),
  }));
  const enter = { key: 'Enter', code: 'Enter' };

  await h.press(page, enter);
  assert.deepEqual(await state(), { focused: true, hint: 'hidden', keys: [13] });

  await page.evaluate(() => document.getElementById('screen').blur());
  await h.press(page, enter);
  assert.deepEqual(await state(), { focused: false, hint: 'visible', keys: [] });

  await page.click('#screen');
  await h.press(page, enter);
  assert.deepEqual(await state(), { focused: true, hint: 'hidden', keys: [13] });

  // A click on the page's text brings the keys back as well, and so does
  // one on the hint itself, as it says: a click beside the board does
  // nothing in the game.
  for (const where of ['h1', '#focus-hint']) {
    await page.evaluate(() => document.getElementById('screen').blur());
    assert.match(await page.$eval('#focus-hint', (e) => e.textContent), /Keys lost: click here or beside the board/);
    await page.click(where);
    await h.press(page, enter);
    assert.deepEqual(await state(), { focused: true, hint: 'hidden', keys: [13] }, where);
  }

  // The canvas draws no focus ring over the frame's edge.
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle), 'none');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// On a small desktop window the controls stand beside the game at factor 1,
// its column as wide as the frame: the hint below it is one short line.
test('a 920 by 600 window: the controls beside the game, the hint under the frame', async () => {
  const page = await h.newPage(suite.browser, { width: 920, height: 600, dpr: 1 });
  await h.openGame(page, suite.server.url);
  await h.settle(page);
  const boxes = await page.evaluate(() => Object.fromEntries(['game', 'screen', 'focus-hint', 'side']
    .map((id) => [id, document.getElementById(id).getBoundingClientRect().toJSON()])));
  assert.equal(boxes.game.width, boxes.screen.width, 'the game column is wider than its frame');
  assert.ok(boxes['focus-hint'].height < 40, `the hint takes ${boxes['focus-hint'].height} px`);
  assert.equal(boxes.side.top, boxes.game.top, 'the controls went below the game');
  await page.close();
});

test('no busy loop: with no key pressed the page schedules nothing', async () => {
  const page = await h.newPage(suite.browser);
  await page.evaluateOnNewDocument(() => {
    window.scheduled = 0;
    window.unwatchedFrame = window.requestAnimationFrame.bind(window);
    for (const name of ['requestAnimationFrame', 'setTimeout', 'setInterval']) {
      const original = window[name];
      window[name] = function (...args) {
        // WebKitWebDriver runs a test's scripts with timers of the page's.
        if (!/evaluateJavaScriptFunction/.test(new Error().stack)) window.scheduled++;
        return original.apply(this, args);
      };
    }
  });
  await h.openGame(page, suite.server.url);
  // Idle for 30 display frames: a loop on any of the three would have run
  // in them.
  await page.evaluate(() => { window.scheduled = 0; });
  await frames(page, 30);
  assert.equal(await page.evaluate(() => window.scheduled), 0, 'callbacks scheduled while idle');
  // A key schedules its one frame, and that is all: once the frame is on
  // the canvas, 30 more display frames see nothing more.
  await page.evaluate(() => {
    window.scheduled = 0;
    window.shownBefore = Module.framesShown;
  });
  await h.press(page, { key: 'Enter', code: 'Enter' });
  // Watched on the kept requestAnimationFrame: puppeteer's own waits poll
  // with the page's.
  assert.ok(await page.evaluate(() => new Promise((resolve) => {
    let left = 600;
    const look = () => {
      if (Module.framesShown > window.shownBefore) return resolve(true);
      if (--left === 0) return resolve(false);
      window.unwatchedFrame(look);
    };
    look();
  })), 'no frame for the key');
  await frames(page, 30);
  assert.equal(await page.evaluate(() => window.scheduled), 1, 'callbacks scheduled for one key');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

test('the title, the controls table and the favicon drawn from the built-in icon', async () => {
  const page = await h.newPage(suite.browser);
  await h.openGame(page, suite.server.url);
  assert.equal(await page.title(), h.facts.name);
  // The controls table says, key for key and word for word, what the one
  // controls source says (its table as the build writes it for the page,
  // from which the README's comes too), with its key and label markup.
  const rows = await page.$$eval('#controls tr', (trs) => trs.map((tr) =>
    [...tr.children].map((cell) => `${cell.localName}:${cell.innerHTML}`)));
  const source = fs.readFileSync(h.setting('TV_CONTROLS_HTML'), 'utf8');
  const expected = [...source.matchAll(/<tr><th>(.*?)<\/th><td>(.*?)<\/td><\/tr>/g)]
    .map((m) => [`th:${m[1]}`, `td:${m[2]}`]);
  assert.ok(expected.length > 0, 'no rows in the controls source');
  assert.equal(expected.length, source.split('<tr>').length - 1, 'a row of the source not read');
  assert.deepEqual(rows, expected);

  const href = await page.$eval('link[rel~="icon"]', (link) => link.href);
  assert.match(href, /^data:image\/png;base64,/);
  const icon = h.decodePng(Buffer.from(href.slice(href.indexOf(',') + 1), 'base64'));
  assert.equal(icon.width, 32);
  assert.equal(icon.height, 32);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-icon-'));
  try {
    const out = path.join(dir, 'icon.rgba');
    childProcess.execFileSync(h.setting('TV_ICON_DUMP'), [out]);
    const expected = fs.readFileSync(out);
    assert.ok(icon.rgba.equals(expected), 'the favicon is not the built-in icon');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

test('without WebAssembly the page says so instead of staying blank', async () => {
  {
    const page = await h.newPage(suite.browser);
    // As in a browser without it (Chromium has no switch for that).
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    const asked = suite.server.requests.length;
    await page.goto(suite.server.url, { waitUntil: 'load' });
    const message = await page.$eval('#message', (e) => (e.hidden ? '' : e.textContent));
    assert.match(message, /WebAssembly/);
    assert.equal(await page.title(), h.facts.name);
    assert.ok(await page.$eval('#controls', (e) => e.getBoundingClientRect().height > 0));
    // Nothing that cannot run is downloaded. The page itself may come from
    // the service worker an earlier page of this browser installed, which
    // then asks for its own newer version.
    assert.deepEqual(suite.server.requests.slice(asked).filter((p) => p !== '/' && p !== '/sw.js'), []);
    assert.deepEqual(await h.problems(page), []);
    await page.close();
  }
});

test('without JavaScript the page says that it needs it', { skip: !h.engine.switchesScript &&
  `${h.engine.name}'s driver cannot switch JavaScript off` }, async () => {
  const page = await h.newPage(suite.browser);
  await page.setJavaScriptEnabled(false);
  await page.goto(suite.server.url, { waitUntil: 'load' });
  const text = await page.evaluate(() => document.body.innerText);
  assert.match(text, /needs JavaScript/);
  await page.close();
});

test('a damaged copy of the page leaves a message, not a blank page', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-broken-'));
  const html = fs.readFileSync(path.join(h.setting('TV_WEB_SITE'), 'index.html'), 'utf8');
  // Cut off in the middle of the game's code, as a download that broke off.
  const start = html.indexOf('id="game-code">');
  const cut = start + Math.floor((html.indexOf('</script>', start) - start) / 2);
  fs.writeFileSync(path.join(dir, 'index.html'), html.slice(0, cut) + '</script>\n' +
    html.slice(html.indexOf('<script>', cut)));
  const broken = await h.serve(dir);
  try {
    const page = await h.newPage(suite.browser);
    await page.goto(broken.url, { waitUntil: 'load' });
    assert.match(await page.$eval('#message', (e) => (e.hidden ? '' : e.textContent)), /damaged/);
    assert.ok(await page.$eval('#controls', (e) => e.getBoundingClientRect().height > 0));
    await page.close();
  } finally {
    await broken.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
