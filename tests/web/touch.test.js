// Touch play in Chromium's mobile emulation (touch events, a coarse
// pointer): the keys on the screen hand the game exactly their keys' codes,
// a held arrow repeats and stops when let go, a game is played to CLEAR by
// taps alone frame by frame against the reference, and the frame and the
// keys fit phones and tablets without scrolling, every game pixel a whole
// block of device pixels. On a desktop the keys stay out of the way.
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
// game pixel a factor-by-factor block; also that the canvas starts on a
// whole device pixel.
async function crispness(page, frame, factor) {
  const box = await page.$eval('#screen', (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, dpr: window.devicePixelRatio };
  });
  const shot = h.decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const left = Math.round(box.left * box.dpr);
  const top = Math.round(box.top * box.dpr);
  let bad = 0;
  for (let y = 0; y < h.HEIGHT * factor; y++) {
    for (let x = 0; x < h.WIDTH * factor; x++) {
      const f = (Math.floor(y / factor) * h.WIDTH + Math.floor(x / factor)) * 3;
      const s = ((top + y) * shot.width + left + x) * 4;
      if (shot.rgba[s] !== frame[f] || shot.rgba[s + 1] !== frame[f + 1] || shot.rgba[s + 2] !== frame[f + 2]) bad++;
    }
  }
  return bad;
}

// [what, CSS width, height, device pixel ratio, expected factor]
const LAYOUTS = [
  ['phone in portrait', 360, 640, 3, 3],
  ['phone in landscape', 640, 360, 3, 2],
  ['large phone in portrait', 412, 915, 2.625, 3],
  ['small phone in portrait', 320, 568, 2, 1],
  // Installed, the page has the whole screen but the status bar; it has no
  // rules of its own for display-mode: standalone.
  ['installed page on that phone', 360, 616, 3, 3],
  ['tablet in portrait', 768, 1024, 2, 4],
  ['tablet in landscape', 1024, 768, 2, 3],
];

for (const [what, width, height, dpr, factor] of LAYOUTS) {
  test(`${what} (${width}x${height} at ${dpr}): frame and keys fit, factor ${factor}, crisp`, async () => {
    const page = await phone(width, height, dpr);
    const layout = await page.evaluate(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
      };
      const root = document.documentElement;
      return {
        viewport: { width: root.clientWidth, height: root.clientHeight },
        scrollWidth: root.scrollWidth,
        canvas: box(document.getElementById('screen')),
        keys: [...document.querySelectorAll('#pad button')].map((b) => ({ id: b.id, ...box(b) })),
      };
    });
    assert.equal(layout.viewport.width, width);
    assert.ok(layout.scrollWidth <= width, `the page scrolls sideways: ${layout.scrollWidth} CSS px wide`);
    assert.ok(Math.abs(layout.canvas.width * dpr - h.WIDTH * factor) < 0.05,
      `canvas ${layout.canvas.width} CSS px wide, not ${h.WIDTH * factor} device pixels`);
    assert.equal(layout.keys.length, PAD.length);
    for (const item of [{ id: 'screen', ...layout.canvas }, ...layout.keys]) {
      assert.ok(item.left >= -0.01 && item.top >= -0.01 && item.right <= width + 0.01 &&
        item.bottom <= height + 0.01, `${item.id} is not fully in the viewport: ${JSON.stringify(item)}`);
    }
    assert.equal(await crispness(page, h.reference([]), factor), 0, 'device pixels differ from the frame');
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

test('a held arrow repeats after a delay at a steady rate, and stops when let go', async () => {
  const page = await phone(360, 640, 3);
  await page.evaluate(() => { window.events.length = 0; });
  await touchStart(page, 'key-down');
  await waitForKeys(page, 6);
  await touchEnd(page);
  const released = await page.evaluate(() => performance.now());
  await waitForKeys(page, 1);
  // Well over the repeat interval: a repeat that outlived the release
  // would have come by now.
  await new Promise((resolve) => setTimeout(resolve, 400));
  const keys = await page.evaluate(() => window.gameKeys);
  assert.ok(keys.every(([vk]) => vk === 40), JSON.stringify(keys));
  const times = keys.map(([, t]) => t);
  // The first press at the touch, the repeats only after a delay.
  await beforeFirstKey(page);
  const delay = times[1] - times[0];
  assert.ok(delay >= 300, `the first repeat came after ${delay.toFixed(0)} ms, without a delay`);
  const gaps = times.slice(2).map((t, i) => t - times[i + 1]);
  assert.ok(gaps.every((g) => g > 10 && g < delay), `repeat gaps ${gaps.map((g) => g.toFixed(0))}`);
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
  const gameTexts = header.split('\n').filter((l) => /ReturnText =|LabelTexts\[\d\] =/.test(l))
    .flatMap((l) => [...l.matchAll(/"([^"]+)"/g)].map((g) => g[1]));
  assert.ok(gameTexts.includes('移動') && gameTexts.includes('戻す'), `game texts ${gameTexts}`);

  const rows = Object.fromEntries(await page.$$eval('#controls tr', (trs) =>
    trs.map((tr) => [tr.querySelector('th').textContent, tr.querySelector('td').textContent.replace(/\s+/g, ' ')])));
  const keys = await page.$$eval('#pad button', (buttons) => buttons.map((b) => ({
    id: b.id,
    kbd: b.querySelector('kbd')?.textContent ?? '',
    words: [...b.childNodes].filter((n) => n.nodeName !== 'KBD').map((n) => n.textContent).join(' '),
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
    for (const word of words) {
      if (!rows[row].includes(word)) wrong.push(`${id}: "${word}" is not in the row ${row}`);
      if (/[^\x00-\x7f]/.test(word) && !gameTexts.includes(word)) wrong.push(`${id}: "${word}" is not a text of the game`);
    }
    const name = named.find((n) => n.startsWith(key));
    if (!name || !words.every((w) => name.includes(w))) wrong.push(`${id}: accessible name ${name}`);
  }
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
  // never lands on a key on the screen.
  await h.press(page, { key: 'z', code: 'KeyZ' });
  assert.deepEqual(await keysSoFar(page), [13, 90, 90]);
  await h.press(page, { key: 'Tab', code: 'Tab' });
  assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
  // A click, as a screen reader gives one, presses the key once.
  await page.$eval('#key-x', (b) => b.click());
  assert.deepEqual(await keysSoFar(page), [13, 90, 90, 9, 88]);
  assert.deepEqual(page.problems, []);
  await page.close();
});
