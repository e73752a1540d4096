// The key table in the browser: explicit KeyboardEvent key and code pairs
// typed into the page (Chromium through the DevTools protocol, where a test
// can play any layout or NumLock state; Firefox and WebKit through
// WebDriver, the pairs a US layout gives), the code the game is handed for
// each, and whether the page kept the key from the browser.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const h = require('./harness.js');

const { ALT, CTRL, META, SHIFT } = h;

// [what, key, code, modifiers, code handed to the game (null: none), kept
// from the browser]
const CASES = [
  ['Enter', 'Enter', 'Enter', 0, 13, true],
  ['keypad Enter', 'Enter', 'NumpadEnter', 0, 13, true],
  ['Left', 'ArrowLeft', 'ArrowLeft', 0, 37, true],
  ['Up', 'ArrowUp', 'ArrowUp', 0, 38, true],
  ['Right', 'ArrowRight', 'ArrowRight', 0, 39, true],
  ['Down', 'ArrowDown', 'ArrowDown', 0, 40, true],
  ['X', 'x', 'KeyX', 0, 88, true],
  ['Z', 'z', 'KeyZ', 0, 90, true],
  ['Shift+Z', 'Z', 'KeyZ', SHIFT, 90, true],
  ['F9', 'F9', 'F9', 0, 120, true],
  ['F11', 'F11', 'F11', 0, 122, true],
  ['0', '0', 'Digit0', 0, 48, true],
  ['AZERTY 0 key', 'à', 'Digit0', 0, 48, true],
  ['keypad 0, NumLock on', '0', 'Numpad0', 0, 96, true],
  ['keypad 0, NumLock off', 'Insert', 'Numpad0', 0, 45, false],
  ['keypad 2, NumLock off', 'ArrowDown', 'Numpad2', 0, 40, true],
  ['keypad 2, NumLock on', '2', 'Numpad2', 0, 98, false],
  ['German Z', 'z', 'KeyY', 0, 90, true],
  ['German Y', 'y', 'KeyZ', 0, 89, false],
  ['AZERTY Z', 'z', 'KeyW', 0, 90, true],
  ['Russian я on the Z key', 'я', 'KeyZ', 0, 90, true],
  ['Shift alone', 'Shift', 'ShiftLeft', SHIFT, 16, false],
  ['Escape', 'Escape', 'Escape', 0, 27, false],
  // Keys that would scroll the page or move the focus off the game: the
  // game's while it has the focus, though it has no commands for them.
  ['Space', ' ', 'Space', 0, 32, true],
  ['Page Down', 'PageDown', 'PageDown', 0, 34, true],
  ['Page Up', 'PageUp', 'PageUp', 0, 33, true],
  ['Home', 'Home', 'Home', 0, 36, true],
  ['End', 'End', 'End', 0, 35, true],
  ['Tab', 'Tab', 'Tab', 0, 9, true],
  ['F2', 'F2', 'F2', 0, 113, false],
  ['unknown key', 'Unidentified', '', 0, 0xff, false],
  // Held with Ctrl, Alt or Meta a key is the browser's: not the game's, not
  // prevented (Ctrl+0 resets the zoom).
  ['Ctrl+0', '0', 'Digit0', CTRL, null, false],
  ['Ctrl+Z', 'z', 'KeyZ', CTRL, null, false],
  ['Alt+X', 'x', 'KeyX', ALT, null, false],
  ['Meta+Enter', 'Enter', 'Enter', META, null, false],
  ['Ctrl+Shift+F9', 'F9', 'F9', CTRL | SHIFT, null, false],
  ['Control alone', 'Control', 'ControlLeft', CTRL, null, false],
  ['Alt alone', 'Alt', 'AltLeft', ALT, null, false],
];

test('key and code pairs typed into the page', async (t) => {
  const { server, browser } = await h.session(t);
  const page = await h.newPage(browser);
  await h.openGame(page, server.url);
  await page.evaluate(() => {
    window.gameKeys = [];
    Module.onGameKey = (vk, shift) => window.gameKeys.push([vk, shift]);
    window.seen = [];
    // Listening on the window, the page's own listener on the canvas has
    // already had the event, and handed the game what it got for it.
    window.addEventListener('keydown', (e) => window.seen.push(
      { key: e.key, code: e.code, kept: e.defaultPrevented, repeat: e.repeat, game: window.gameKeys.splice(0) }));
  });

  const wrong = [];
  const untypable = [];
  for (const [what, key, code, modifiers, vk, kept] of CASES) {
    const { ok, why } = h.typable({ key, code });
    if (!ok) {
      untypable.push(`${what} (${why})`);
      continue;
    }
    await page.evaluate(() => { window.seen.length = 0; });
    await h.press(page, { key, code, modifiers });
    // WebDriver presses the modifiers as keys of their own first: only the
    // events of this key count.
    const seen = (await page.evaluate(() => window.seen)).filter((e) => e.code === code);
    const expectedKeys = vk === null ? [] : [[vk, modifiers & SHIFT ? 1 : 0]];
    if (seen.length !== 1 || seen[0].key !== key) {
      wrong.push(`${what}: the page saw ${JSON.stringify(seen)}`);
      continue;
    }
    if (JSON.stringify(seen[0].game) !== JSON.stringify(expectedKeys)) {
      wrong.push(`${what}: the game got ${JSON.stringify(seen[0].game)}, not ${JSON.stringify(expectedKeys)}`);
    }
    if (seen[0].kept !== kept) wrong.push(`${what}: ${kept ? 'left to' : 'kept from'} the browser`);
  }
  assert.deepEqual(wrong, []);
  if (untypable.length) t.diagnostic(`not typable in ${h.engine.name}: ${untypable.join('; ')}`);

  // The game handed the page exactly its keys and F1 (facts.js has the
  // game's own list): every other code is left to the browser.
  const keptCodes = await page.evaluate(() => {
    const kept = [];
    for (let vk = 0; vk <= 0xffff; vk++) if (TvKeys.keptFromBrowser(vk)) kept.push(vk);
    return kept;
  });
  assert.deepEqual(keptCodes, [...h.facts.keys, 112].sort((a, b) => a - b));
  // Most of the table must be typed, or this test proves little.
  assert.ok(untypable.length * 2 < CASES.length, `${untypable.length} of ${CASES.length} cases not typed`);

  // Auto-repeat: every repeated key-down reaches the game, and the page
  // sees it flagged as a repeat.
  await page.evaluate(() => { window.seen.length = 0; });
  const up = { key: 'ArrowUp', code: 'ArrowUp' };
  const downs = await h.hold(page, up, 4);
  assert.ok(downs >= 5, `${downs} key-downs`);
  const held = await page.evaluate(() => window.seen);
  assert.deepEqual(held.map((e) => [e.code, e.repeat, e.game]),
    Array.from({ length: downs }, (_, i) => ['ArrowUp', i > 0, [[38, 0]]]));

  // Neither the arrows nor the keys that scroll a page scroll it while the
  // game has the focus, even when it is taller than the window. Page Down
  // sent to the page itself scrolls it, so the page can scroll at all. Each
  // scroll is waited for until it stands still.
  await page.setViewport({ width: 500, height: 300 });
  await page.evaluate(() => {
    const tall = document.createElement('div');
    tall.style.height = '4000px';
    document.body.appendChild(tall);
  });
  // Where the page stands after `keys`, once it has stayed put for three
  // display frames (and, if `moves`, once it has left the top).
  const scrolledBy = async (keys, moves) => {
    await page.evaluate(() => window.scrollTo(0, 0));
    await h.settle(page);
    for (const k of keys) await h.press(page, k);
    await page.waitForFunction((moves) => new Promise((resolve) => {
      const at = window.scrollY;
      let frames = 0;
      const look = () => {
        if (window.scrollY !== at || (moves && at === 0)) return resolve(false);
        if (++frames === 3) return resolve(true);
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }), { timeout: 10000 }, moves);
    return page.evaluate(() => window.scrollY);
  };
  const arrow = { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 };
  const pageDown = { key: 'PageDown', code: 'PageDown', keyCode: 34 };
  const end = { key: 'End', code: 'End', keyCode: 35 };
  await page.evaluate(() => document.getElementById('screen').blur());
  assert.ok(await scrolledBy([pageDown], true) > 0, 'Page Down did not scroll the page: the check below proves nothing');
  await page.evaluate(() => document.getElementById('screen').focus({ preventScroll: true }));
  assert.equal(await scrolledBy([arrow, arrow, arrow, pageDown, end], false), 0, 'the game\'s keys scrolled the page');

  assert.deepEqual(await h.problems(page), []);
});
