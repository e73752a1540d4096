// The key table in the browser: explicit KeyboardEvent key and code pairs
// sent through the DevTools protocol (a test cannot switch Chromium's
// layout or NumLock), the code the game is handed for each, and whether the
// page kept the key from the browser.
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
  ['Space', ' ', 'Space', 0, 32, false],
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

test('key and code pairs through the DevTools protocol', async (t) => {
  const server = await h.serve(h.setting('TV_WEB_SITE'));
  const browser = await h.launch();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const page = await h.newPage(browser);
  await h.openGame(page, server.url);
  await page.evaluate(() => {
    window.gameKeys = [];
    Module.onGameKey = (vk, shift) => window.gameKeys.push([vk, shift]);
    window.seen = [];
    // Listening on the window, the page's own listener on the canvas has
    // already had the event.
    window.addEventListener('keydown', (e) => window.seen.push([e.key, e.code, e.defaultPrevented]));
  });

  const wrong = [];
  for (const [what, key, code, modifiers, vk, kept] of CASES) {
    await page.evaluate(() => {
      window.gameKeys.length = 0;
      window.seen.length = 0;
    });
    await h.press(page, { key, code, modifiers });
    const { gameKeys, seen } = await page.evaluate(() => ({ gameKeys: window.gameKeys, seen: window.seen }));
    const expectedKeys = vk === null ? [] : [[vk, modifiers & SHIFT ? 1 : 0]];
    if (JSON.stringify(gameKeys) !== JSON.stringify(expectedKeys)) {
      wrong.push(`${what}: the game got ${JSON.stringify(gameKeys)}, not ${JSON.stringify(expectedKeys)}`);
    }
    if (seen.length !== 1 || seen[0][0] !== key || seen[0][1] !== code) {
      wrong.push(`${what}: the page saw ${JSON.stringify(seen)}`);
    } else if (seen[0][2] !== kept) {
      wrong.push(`${what}: ${kept ? 'left to' : 'kept from'} the browser`);
    }
  }
  assert.deepEqual(wrong, []);

  // Auto-repeat: every repeated key-down reaches the game.
  await page.evaluate(() => { window.gameKeys.length = 0; });
  await h.press(page, { key: 'ArrowUp', code: 'ArrowUp', keyUp: false });
  for (let i = 0; i < 4; i++) await h.press(page, { key: 'ArrowUp', code: 'ArrowUp', autoRepeat: true, keyUp: false });
  await h.release(page, { key: 'ArrowUp', code: 'ArrowUp' });
  assert.deepEqual(await page.evaluate(() => window.gameKeys), [[38, 0], [38, 0], [38, 0], [38, 0], [38, 0]]);

  // Arrows do not scroll the page even when it is taller than the window;
  // Page Down, not a game key, still does, so the page can scroll at all.
  await page.setViewport({ width: 500, height: 300 });
  const scrolledBy = async (k) => {
    await page.evaluate(() => window.scrollTo(0, 0));
    for (let i = 0; i < 3; i++) await h.press(page, k);
    await h.settle(page);
    await new Promise((resolve) => setTimeout(resolve, 300));  // smooth scrolling
    return page.evaluate(() => window.scrollY);
  };
  assert.equal(await scrolledBy({ key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 }), 0,
    'the arrows scrolled the page');
  assert.ok(await scrolledBy({ key: 'PageDown', code: 'PageDown', keyCode: 34 }) > 0,
    'Page Down did not scroll the page: the check above proves nothing');

  assert.deepEqual(page.problems, []);
});
