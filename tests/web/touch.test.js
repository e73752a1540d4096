// Touch play in Chromium's mobile emulation (touch events, a coarse
// pointer): the keys on the screen hand the game exactly their keys' codes,
// a held arrow repeats at a rate a finger can aim with and stops when let
// go, the title key acts only when held, a game is played to CLEAR by taps
// alone frame by frame against the reference, and the frame and the keys
// fit phones and tablets without scrolling, every key big enough for a
// finger with all its words on it, every game pixel a whole block of device
// pixels up to the frame's edges. With a keyboard beside them no key
// scrolls the board away and the keys keep playing after Tab. On a desktop
// the keys stay out of the way.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

const root = path.join(__dirname, '..', '..');

// The keys on the screen: [id, the keyboard key it stands for, its code,
// the row of the controls table that says what it does].
const PAD = [
  ['key-up', 'ArrowUp', 38, 'Arrows'],
  ['key-left', 'ArrowLeft', 37, 'Arrows'],
  ['key-right', 'ArrowRight', 39, 'Arrows'],
  ['key-down', 'ArrowDown', 40, 'Arrows'],
  ['key-enter', 'Enter', 13, 'Enter'],
  ['key-z', 'Z', 90, 'Z or F11'],
  ['key-x', 'X', 88, 'X or F9'],
  ['key-title', '0', 48, '0 or keypad 0'],
];
const PAD_BY_CODE = Object.fromEntries(PAD.map(([id, , vk]) => [vk, id]));
// What the game's words mean, said beside them on the keys.
const GLOSS = {
  移動: 'move', 出す: 'take out', 格納: 'store', 戻す: 'return', 回転: 'turn', 反転: 'mirror',
};
// The least a finger can hit, each way, in CSS pixels.
const FINGER = 44;
const BACKGROUND = [0x20, 0x20, 0x20];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One server of the site and one browser for all of this suite's tests.
const suite = h.suiteSession();

async function phone(width, height, dpr) {
  const page = await h.newPage(suite.browser, { width, height, dpr });
  await page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
  await h.openGame(page, suite.server.url);
  await watch(page);
  return page;
}

// Records the game's keys (gameKeys: code and time), the touch's events and
// the keys in the order the page saw them (events), and whether a menu was
// let through (menus).
async function watch(page) {
  await page.evaluate(() => {
    window.gameKeys = [];
    window.events = [];
    window.addEventListener('pointerdown', () => { window.lastDown = performance.now(); }, { capture: true });
    for (const type of ['pointerdown', 'touchstart', 'pointerup', 'touchend', 'click']) {
      window.addEventListener(type, () => window.events.push(type), { capture: true, passive: true });
    }
    Module.onGameKey = (vk) => {
      window.gameKeys.push([vk, performance.now()]);
      window.events.push('key');
    };
    window.menus = [];
    window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
  });
}

async function centre(page, id) {
  return page.$eval(`#${id}`, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
}

async function touchStart(page, id) {
  const { x, y } = await centre(page, id);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
}

async function touchEnd(page) {
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tap(page, id) {
  await touchStart(page, id);
  await touchEnd(page);
}

const keysSoFar = (page) => page.evaluate(() => window.gameKeys.map((k) => k[0]));

// What the page saw of a touch up to its first key: the finger came down,
// and had not yet lifted, nor had a click come.
async function beforeFirstKey(page) {
  const events = await page.evaluate(() => window.events.splice(0));
  const at = events.indexOf('key');
  assert.ok(at >= 0, `no key among ${events}`);
  const before = events.slice(0, at);
  assert.ok(before.includes('pointerdown') || before.includes('touchstart'), `the key came before the touch: ${events}`);
  assert.deepEqual(before.filter((e) => e === 'pointerup' || e === 'touchend' || e === 'click'), [],
    `the key waited for the finger to lift: ${events}`);
}

async function waitForKeys(page, count) {
  await page.waitForFunction((n) => window.gameKeys.length >= n, { timeout: 10000 }, count);
}

// The screenshot's device pixels over the canvas against the frame, each
// game pixel a factor-by-factor block from the canvas's corner, and one
// device pixel round it (where the screenshot has it) the page's
// background: a column lost or doubled at an edge shows either way.
async function edges(page, frame, factor) {
  const box = await page.$eval('#screen', (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, dpr: window.devicePixelRatio };
  });
  const shot = h.decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const left = Math.round(box.left * box.dpr);
  const top = Math.round(box.top * box.dpr);
  const corner = [box.left * box.dpr, box.top * box.dpr];
  let bad = 0;
  let first = '';
  for (let y = -1; y <= h.HEIGHT * factor; y++) {
    for (let x = -1; x <= h.WIDTH * factor; x++) {
      if (top + y < 0 || left + x < 0 || top + y >= shot.height || left + x >= shot.width) continue;
      const inside = x >= 0 && y >= 0 && x < h.WIDTH * factor && y < h.HEIGHT * factor;
      const f = (Math.floor(y / factor) * h.WIDTH + Math.floor(x / factor)) * 3;
      const want = inside ? [frame[f], frame[f + 1], frame[f + 2]] : BACKGROUND;
      const s = ((top + y) * shot.width + left + x) * 4;
      if (shot.rgba[s] !== want[0] || shot.rgba[s + 1] !== want[1] || shot.rgba[s + 2] !== want[2]) {
        if (!bad) first = ` the first at device pixel (${x}, ${y}) of the canvas`;
        bad++;
      }
    }
  }
  if (bad && process.env.TV_WEB_ARTIFACTS) {
    const dir = process.env.TV_WEB_ARTIFACTS;
    fs.mkdirSync(dir, { recursive: true });
    const [w, ht] = [shot.width / box.dpr, shot.height / box.dpr].map(Math.round);
    fs.writeFileSync(path.join(dir, `touch-${w}x${ht}-${box.dpr}.png`),
      h.encodePng(shot.rgba, shot.width, shot.height, 4));
  }
  return { bad, first, corner };
}

// The keys' boxes, and each key's words that stand out of its box (inside
// its border), clipped or hidden.
async function keyBoxes(page) {
  return page.evaluate(() => [...document.querySelectorAll('#pad button')].map((b) => {
    const r = b.getBoundingClientRect();
    const style = getComputedStyle(b);
    const inner = {
      left: r.left + parseFloat(style.borderLeftWidth), right: r.right - parseFloat(style.borderRightWidth),
      top: r.top + parseFloat(style.borderTopWidth), bottom: r.bottom - parseFloat(style.borderBottomWidth),
    };
    const range = document.createRange();
    range.selectNodeContents(b);
    const words = [...range.getClientRects()].filter((q) => q.width > 0 && q.height > 0);
    const out = words.filter((q) => q.left < inner.left - 0.01 || q.right > inner.right + 0.01 ||
      q.top < inner.top - 0.01 || q.bottom > inner.bottom + 0.01);
    return {
      id: b.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
      words: words.length,
      out: out.map((q) => `${range.toString().trim()} at ${q.left.toFixed(1)}..${q.right.toFixed(1)}, ` +
        `${q.top.toFixed(1)}..${q.bottom.toFixed(1)} in ${inner.left}..${inner.right}, ` +
        `${inner.top}..${inner.bottom}`),
    };
  }));
}

// [what, CSS width, height, device pixel ratio, expected factor]
const LAYOUTS = [
  ['phone in portrait', 360, 640, 3, 3],
  ['phone in landscape', 640, 360, 3, 2],
  ['large phone in portrait', 412, 915, 2.625, 3],
  ['tall phone in portrait', 390, 844, 3, 3],
  ['small phone in portrait', 320, 568, 2, 1],
  ['small phone in landscape', 568, 320, 2, 1],
  ['the same at a ratio of 3', 568, 320, 3, 1],
  ['phone in landscape', 667, 375, 2, 1],
  ['the same at a ratio of 3', 667, 375, 3, 2],
  // A folded phone's outer screen, the narrowest there is.
  ['folded phone', 280, 653, 3, 2],
  // The same phone unfolded.
  ['unfolded phone', 673, 841, 2, 3],
  ['the same at a ratio of 2.625', 673, 841, 2.625, 4],
  // Installed, the page has the whole screen but the status bar; it has no
  // rules of its own for display-mode: standalone.
  ['installed page on that phone', 360, 616, 3, 3],
  ['tablet in portrait', 768, 1024, 2, 4],
  ['tablet in landscape', 1024, 768, 2, 3],
];

for (const [what, width, height, dpr, factor] of LAYOUTS) {
  test(`${what} (${width}x${height} at ${dpr}): frame and keys fit, keys a finger wide with all their ` +
    `words, factor ${factor}, crisp to the edges`, async () => {
    const page = await phone(width, height, dpr);
    // Into a game, so that the frame has edges everywhere.
    const codes = [13, 90, 13];
    for (const [key, code] of [['Enter', 'Enter'], ['z', 'KeyZ'], ['Enter', 'Enter']]) {
      await h.press(page, { key, code });
    }
    const frame = h.reference(codes);
    await h.expectFrame(page, frame, `touch-${width}x${height}`);
    const layout = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const root = document.documentElement;
      return {
        viewport: { width: root.clientWidth, height: root.clientHeight },
        scrollWidth: root.scrollWidth,
        canvas: { id: 'screen', left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width },
      };
    });
    const keys = await keyBoxes(page);
    assert.equal(layout.viewport.width, width);
    assert.ok(layout.scrollWidth <= width, `the page scrolls sideways: ${layout.scrollWidth} CSS px wide`);
    assert.ok(Math.abs(layout.canvas.width * dpr - h.WIDTH * factor) < 0.05,
      `canvas ${layout.canvas.width} CSS px wide, not ${h.WIDTH * factor} device pixels`);
    assert.equal(keys.length, PAD.length);
    const wrong = [];
    for (const item of [layout.canvas, ...keys]) {
      if (!(item.left >= -0.01 && item.top >= -0.01 && item.right <= width + 0.01 && item.bottom <= height + 0.01)) {
        wrong.push(`${item.id} is not fully in the viewport: ${JSON.stringify(item)}`);
      }
    }
    for (const key of keys) {
      if (key.width < FINGER || key.height < FINGER) wrong.push(`${key.id} is ${key.width}x${key.height}`);
      if (key.words === 0) wrong.push(`${key.id} shows nothing`);
      for (const out of key.out) wrong.push(`${key.id}: words out of the key: ${out}`);
    }
    assert.deepEqual(wrong, []);
    const { bad, first, corner } = await edges(page, frame, factor);
    assert.ok(corner.every((c) => Math.abs(c - Math.round(c)) < 0.01),
      `the corner is not on a whole device pixel: ${corner}`);
    assert.equal(bad, 0, `${bad} device pixels are not their game pixel's colour or the page's,${first}`);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('each key on the screen hands the game exactly its key code, at the touch', async () => {
  const page = await phone(360, 640, 3);
  for (const [id, , vk] of PAD) {
    await page.evaluate(() => {
      window.gameKeys.length = 0;
      window.events.length = 0;
    });
    // The code arrives while the finger is still down: no waiting for a
    // click, no double-tap delay.
    await touchStart(page, id);
    await waitForKeys(page, 1);
    await touchEnd(page);
    await h.settle(page);
    assert.deepEqual(await keysSoFar(page), [vk], id);
    await beforeFirstKey(page);
  }
  // Nothing was selected, scrolled, zoomed or focused, and no menu opened.
  const after = await page.evaluate(() => ({
    selection: String(window.getSelection()),
    scroll: [window.scrollX, window.scrollY],
    zoom: window.visualViewport ? window.visualViewport.scale : 1,
    focused: document.activeElement ? document.activeElement.id || document.activeElement.tagName : '',
    menus: window.menus,
    touchAction: [...document.querySelectorAll('#pad button')].map((b) => getComputedStyle(b).touchAction),
  }));
  assert.deepEqual(after.selection, '');
  assert.deepEqual(after.scroll, [0, 0]);
  assert.equal(after.zoom, 1);
  assert.notEqual(after.focused, 'BUTTON');
  assert.ok(after.menus.every((prevented) => prevented), 'a long-press menu was let through');
  // No panning or zooming gesture starts on a key.
  assert.ok(after.touchAction.every((a) => a === 'none'), `touch-action ${after.touchAction}`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a held arrow repeats after half a second at a rate a finger can aim with, and stops when let go', async () => {
  const page = await phone(360, 640, 3);
  await page.evaluate(() => { window.events.length = 0; });
  await touchStart(page, 'key-down');
  // Held for about a second.
  await sleep(1000);
  await touchEnd(page);
  const released = await page.evaluate(() => performance.now());
  // Well over the repeat interval: a repeat that outlived the release
  // would have come by now.
  await sleep(400);
  const keys = await page.evaluate(() => window.gameKeys);
  assert.ok(keys.every(([vk]) => vk === 40), JSON.stringify(keys));
  const times = keys.map(([, t]) => t);
  // The first press at the touch, the repeats only after a delay.
  await beforeFirstKey(page);
  const delay = times[1] - times[0];
  assert.ok(delay >= 450, `the first repeat came after ${delay.toFixed(0)} ms, not half a second`);
  // About 7 a second: no faster than 10, and steady.
  const gaps = times.slice(2).map((t, i) => t - times[i + 1]);
  assert.ok(gaps.length >= 2 && gaps.every((g) => g >= 100 && g < 300),
    `repeat gaps ${gaps.map((g) => g.toFixed(0))} ms`);
  // A second's hold is a few steps, not a slide to the wall (at 25 a
  // second it was 13).
  assert.ok(keys.length >= 4 && keys.length <= 7, `${keys.length} steps in a hold of a second`);
  assert.ok(times.every((t) => t <= released), 'a repeat came after the arrow was let go');

  // A long hold on a key that does not repeat is one press, and no menu.
  await page.evaluate(() => { window.gameKeys.length = 0; });
  await touchStart(page, 'key-enter');
  await waitForKeys(page, 1);
  await new Promise((resolve) => setTimeout(resolve, 900));
  await touchEnd(page);
  await h.settle(page);
  assert.deepEqual(await keysSoFar(page), [13]);
  assert.ok(await page.evaluate(() => window.menus.every((prevented) => prevented)), 'a menu opened');
  assert.equal(await page.evaluate(() => String(window.getSelection())), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// How far the title key's fill has grown: 0 empty, 1 full.
async function fill(page) {
  return page.$eval('#key-title', (b) => {
    const m = /^matrix\(([^,]+),/.exec(getComputedStyle(b, '::before').transform);
    return m ? Number(m[1]) : getComputedStyle(b, '::before').transform === 'none' ? 1 : NaN;
  });
}

test('the title key on the screen acts only when held for half a second, filling while held', async () => {
  const page = await phone(360, 640, 3);
  await tap(page, 'key-enter');
  await waitForKeys(page, 1);
  await h.expectFrame(page, h.reference([13]), 'hold-game');
  // A tap, and a touch let go a fifth of a second in: nothing, but the
  // key showed that it fills.
  await tap(page, 'key-title');
  await touchStart(page, 'key-title');
  await sleep(200);
  const part = await fill(page);
  await touchEnd(page);
  await h.settle(page);
  const after = await fill(page);
  // Past the hold's time: a press that outlived the release would have
  // come by now.
  await sleep(700);
  assert.deepEqual(await keysSoFar(page), [13], 'a short touch of the title key went to the title');
  await h.expectFrame(page, h.reference([13]), 'hold-short');
  assert.ok(part > 0.1 && part < 0.9, `the fill is ${part} of the key a fifth of a second into the hold`);
  assert.equal(after, 0, 'the fill stays after the key is let go');

  // Held: the key goes once, when the fill is full, with the finger down.
  await touchStart(page, 'key-title');
  await waitForKeys(page, 2);
  const [, [vk, at]] = await page.evaluate(() => window.gameKeys);
  const held = at - (await page.evaluate(() => window.lastDown));
  assert.equal(vk, 48);
  assert.ok(held >= 450 && held < 1500, `the title key went ${held.toFixed(0)} ms into the hold`);
  assert.ok(await fill(page) > 0.95, 'the key is not full when it goes');
  await sleep(600);
  await touchEnd(page);
  await h.settle(page);
  assert.deepEqual(await keysSoFar(page), [13, 48], 'the held title key went more than once');
  assert.ok(h.reference([13, 48]).equals(h.reference([])), 'the key 0 does not lead to the title');
  await h.expectFrame(page, h.reference([13, 48]), 'hold-title');

  // The keyboard's 0 acts at once, as ever.
  await tap(page, 'key-enter');
  await waitForKeys(page, 3);
  await h.press(page, { key: '0', code: 'Digit0' });
  assert.deepEqual(await keysSoFar(page), [13, 48, 13, 48]);
  await h.expectFrame(page, h.reference([13, 48, 13, 48]), 'keyboard-title');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// A key typed as a keyboard beside a tablet types it: with its legacy code,
// which the browser's scrolling goes by, and its text where it has one
// (Space scrolls on the character it types).
async function typeKey(page, { key, code, keyCode, text, modifiers = 0 }) {
  const base = { key, code, modifiers, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
  await page.cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...base });
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

// Where the page stands once a scroll started by `k` from `from` has come
// to rest (smooth scrolling is off: within a few display frames).
async function scrollAfter(page, k, from) {
  await page.evaluate((y) => window.scrollTo(0, y), from);
  await h.settle(page);
  const start = await page.evaluate(() => window.scrollY);
  await typeKey(page, k);
  for (let i = 0; i < 3; i++) await h.settle(page);
  return { start, end: await page.evaluate(() => window.scrollY) };
}

test('with a keyboard on a tablet no key scrolls the board away, and Tab leaves the keys playing', async () => {
  const page = await phone(768, 1024, 2);
  const bottom = await page.evaluate(() => document.documentElement.scrollHeight - window.innerHeight);
  assert.ok(bottom > 200, `the page is not taller than the screen (${bottom}): nothing to prove`);
  const SHIFT = h.SHIFT;
  // [key, what it does to the page left to the browser: from where]
  const KEYS = [
    [{ key: ' ', code: 'Space', keyCode: 32, text: ' ' }, 0],
    [{ key: 'PageDown', code: 'PageDown', keyCode: 34 }, 0],
    [{ key: 'End', code: 'End', keyCode: 35 }, 0],
    // Keypad 3 with NumLock off.
    [{ key: 'PageDown', code: 'Numpad3', keyCode: 34 }, 0],
    [{ key: ' ', code: 'Space', keyCode: 32, text: ' ', modifiers: SHIFT }, bottom],
    [{ key: 'PageUp', code: 'PageUp', keyCode: 33 }, bottom],
    [{ key: 'Home', code: 'Home', keyCode: 36 }, bottom],
  ];
  // With the focus off the canvas, the browser scrolls for each: the check
  // below can fail.
  await page.evaluate(() => document.getElementById('screen').blur());
  for (const [k, from] of KEYS) {
    const { start, end } = await scrollAfter(page, k, from);
    assert.notEqual(end, start, `${k.code} does not scroll even without the game: the check proves nothing`);
  }
  await page.evaluate(() => {
    document.getElementById('screen').focus({ preventScroll: true });
    window.gameKeys.length = 0;
  });
  for (const [k, from] of KEYS) {
    const { start, end } = await scrollAfter(page, k, from);
    assert.equal(end, start, `${k.code} scrolled the page with the game focused`);
  }
  assert.deepEqual(await keysSoFar(page), [32, 34, 35, 34, 32, 33, 36], 'the game is not handed the keys');

  // Tab and Shift+Tab keep the focus on the game, and its keys play on.
  await page.evaluate(() => {
    window.scrollTo(0, 0);
    window.gameKeys.length = 0;
  });
  await typeKey(page, { key: 'Tab', code: 'Tab', keyCode: 9 });
  await typeKey(page, { key: 'Tab', code: 'Tab', keyCode: 9, modifiers: SHIFT });
  await h.press(page, { key: 'Enter', code: 'Enter' });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab took the focus away');
  assert.deepEqual(await keysSoFar(page), [9, 9, 13]);
  await h.expectFrame(page, h.reference([13]), 'after-tab');

  // Had the focus gone elsewhere (the browser's toolbar), a tap on a key
  // brings it back, as a tap on the page does.
  await page.evaluate(() => document.getElementById('screen').blur());
  await tap(page, 'key-z');
  await waitForKeys(page, 4);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'a tap left the keyboard deaf');
  await h.press(page, { key: 'z', code: 'KeyZ' });
  assert.deepEqual(await keysSoFar(page), [9, 9, 13, 90, 90]);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// One solution of the board, as the native tests keep it: letters E L U R D
// Z X for Enter, the arrows, Z and X.
function playthrough() {
  const source = fs.readFileSync(path.join(root, 'tests', 'support', 'session_keys.cpp'), 'utf8');
  const m = /kPlaythrough\s*=\s*((?:\s*"[^"]*")+)\s*;/.exec(source);
  assert.ok(m, 'tests/support/session_keys.cpp has no kPlaythrough');
  const letters = [...m[1].matchAll(/"([^"]*)"/g)].map((g) => g[1]);
  const code = { E: 13, L: 37, U: 38, R: 39, D: 40, Z: 90, X: 88, 0: 48 };
  return letters.map((group) => [...group].map((c) => {
    assert.ok(c in code, `unknown letter ${c}`);
    return code[c];
  }));
}

test('a game played to CLEAR by taps alone, frame by frame', async () => {
  const page = await phone(360, 640, 3);
  const codes = [];
  await h.expectFrame(page, h.reference([]), 'touch-title');
  for (const [i, group] of playthrough().entries()) {
    for (const vk of group) {
      await tap(page, PAD_BY_CODE[vk]);
      codes.push(vk);
    }
    await h.expectFrame(page, h.reference(codes), `touch-piece-${i}`);
  }
  // That was CLEAR: the last key changed the frame, and the next Enter
  // leads back to the title.
  assert.ok(!h.reference(codes).equals(h.reference(codes.slice(0, -1))));
  assert.ok(h.reference([...codes, 13]).equals(h.reference([])), 'the playthrough did not end in CLEAR');
  await tap(page, 'key-enter');
  codes.push(13);
  await h.expectFrame(page, h.reference([]), 'touch-back-to-title');
  assert.deepEqual(await keysSoFar(page), codes);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the keys are buttons named for what they do, in the controls table\'s words', async () => {
  const page = await phone(360, 640, 3);
  const header = fs.readFileSync(path.join(root, 'view', 'texts.h'), 'utf8');
  const gameTexts = header.split('\n').filter((l) => /ReturnText =|Labels\[\d\] =/.test(l))
    .flatMap((l) => [...l.matchAll(/"([^"]+)"/g)].map((g) => g[1]));
  assert.ok(gameTexts.includes('移動') && gameTexts.includes('戻す'), `game texts ${gameTexts}`);

  const rows = Object.fromEntries(await page.$$eval('#controls tr', (trs) =>
    trs.map((tr) => [tr.querySelector('th').textContent, tr.querySelector('td').textContent.replace(/\s+/g, ' ')])));
  const keys = await page.$$eval('#pad button', (buttons) => buttons.map((b) => ({
    id: b.id,
    kbd: b.querySelector('kbd')?.textContent ?? '',
    words: [...b.childNodes].filter((n) => n.nodeName !== 'KBD' && !n.classList?.contains('how'))
      .map((n) => n.textContent).join(' '),
    how: b.querySelector('.how')?.textContent ?? '',
    label: b.getAttribute('aria-label'),
    tabIndex: b.tabIndex,
  })));
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const named = [];
  (function walk(node) {
    if (node.role === 'button') named.push(node.name);
    for (const child of node.children || []) walk(child);
  })(tree);

  const wrong = [];
  const seen = new Set();
  for (const [id, key, , row] of PAD) {
    const k = keys.find((b) => b.id === id);
    if (!k) { wrong.push(`${id}: missing`); continue; }
    if (!(row in rows)) { wrong.push(`${id}: the controls table has no row ${row}`); continue; }
    if (k.tabIndex !== -1) wrong.push(`${id}: takes the keyboard's focus`);
    if (row === 'Arrows') {
      // An arrow's picture says where it goes; its name says so in words.
      if (k.label !== key.replace('Arrow', '')) wrong.push(`${id}: named ${k.label}`);
      if (!named.includes(k.label)) wrong.push(`${id}: no button named ${k.label}`);
      continue;
    }
    if (k.kbd !== key) wrong.push(`${id}: shows the key ${k.kbd}, not ${key}`);
    const words = k.words.split(/[\s·↔]+/).filter(Boolean);
    if (words.length === 0) wrong.push(`${id}: says nothing about what it does`);
    for (let i = 0; i < words.length; i++) {
      const word = words[i];
      if (/[^\x00-\x7f]/.test(word)) {
        if (!gameTexts.includes(word)) wrong.push(`${id}: "${word}" is not a text of the game`);
        if (!rows[row].includes(word)) wrong.push(`${id}: "${word}" is not in the row ${row}`);
        // Each of the game's words has its meaning beside it, in the
        // table's words where the table gives one in brackets.
        const gloss = GLOSS[word];
        const beside = words.slice(i + 1, i + 1 + (gloss || '').split(' ').length).join(' ');
        if (!gloss || beside !== gloss) wrong.push(`${id}: "${word}" is followed by "${beside}", not its meaning`);
        const bracket = new RegExp(`${word} \\(([^)]*)\\)`).exec(rows[row]);
        if (bracket && bracket[1] !== gloss) wrong.push(`${id}: the table says ${word} is ${bracket[1]}`);
        seen.add(word);
        i += gloss ? gloss.split(' ').length : 0;
      } else if (!rows[row].includes(word)) {
        wrong.push(`${id}: "${word}" is not in the row ${row}`);
      }
    }
    // How to use the key, on the keys that need one.
    if (k.how !== (id === 'key-title' ? 'hold' : '')) wrong.push(`${id}: says "${k.how}" about how to use it`);
    const name = named.find((n) => n.startsWith(key));
    if (!name || ![...words, k.how].every((w) => name.includes(w))) wrong.push(`${id}: accessible name ${name}`);
  }
  assert.deepEqual([...seen].sort(), Object.keys(GLOSS).sort(), 'not every word of the game is on a key');
  assert.deepEqual(wrong, []);
  await page.close();
});

test('on a desktop the keys stay hidden until a touch, and never take the focus', async () => {
  const page = await h.newPage(suite.browser, { width: 1000, height: 800 });
  await h.openGame(page, suite.server.url);
  await watch(page);
  const state = () => page.evaluate(() => ({
    pad: getComputedStyle(document.getElementById('pad')).display !== 'none',
    hint: getComputedStyle(document.getElementById('touch-hint')).display !== 'none',
    focused: document.activeElement === document.getElementById('screen'),
    width: document.getElementById('screen').getBoundingClientRect().width,
  }));
  assert.deepEqual(await state(), { pad: false, hint: false, focused: true, width: h.WIDTH });
  await h.press(page, { key: 'Enter', code: 'Enter' });
  assert.deepEqual(await keysSoFar(page), [13]);

  // A touch screen beside the keyboard: touches, with the mouse still the
  // main pointer.
  assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), false);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 900, y: 700 }] });
  await touchEnd(page);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('pad')).display !== 'none');
  assert.deepEqual((await state()).pad, true);
  assert.deepEqual((await state()).hint, true);
  await tap(page, 'key-z');
  await waitForKeys(page, 2);
  assert.equal((await state()).focused, true, 'a key on the screen took the focus');
  // The keyboard still plays, and Tab (a key the game is handed as well)
  // leaves the focus on the game, never on a key on the screen.
  await h.press(page, { key: 'z', code: 'KeyZ' });
  assert.deepEqual(await keysSoFar(page), [13, 90, 90]);
  await h.press(page, { key: 'Tab', code: 'Tab' });
  assert.equal((await state()).focused, true, 'Tab took the focus off the game');
  // A click, as a screen reader gives one, presses the key once.
  await page.$eval('#key-x', (b) => b.click());
  assert.deepEqual(await keysSoFar(page), [13, 90, 90, 9, 88]);
  assert.deepEqual(page.problems, []);
  await page.close();
});
