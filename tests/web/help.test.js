// F1, the game's help, on the page: the key reaches the game and is kept
// from the browser (no help of its own opens), the page's controls table
// comes into view and is lit up for a moment, the game's frame stays as it
// was, and the canvas keeps the keys.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const h = require('./harness.js');

const suite = h.suiteSession();

const F1 = { key: 'F1', code: 'F1' };
const ENTER = { key: 'Enter', code: 'Enter' };
const RIGHT = { key: 'ArrowRight', code: 'ArrowRight' };
const DOWN = { key: 'ArrowDown', code: 'ArrowDown' };

// Where the controls table is, against the viewport, and how it is lit.
async function table(page) {
  return page.evaluate(() => {
    const r = document.getElementById('controls').getBoundingClientRect();
    const lit = document.getElementById('controls').getAnimations();
    return {
      top: r.top, bottom: r.bottom, viewport: window.innerHeight, scrollY: window.scrollY,
      lit: lit.filter((a) => a.playState === 'running').length,
      focused: document.activeElement === document.getElementById('screen'),
    };
  });
}

test('F1 brings the controls into view and lights them up; the game stays, and keeps the keys', async () => {
  const tabs = h.engine.cdp || h.ENGINE === 'firefox' ? (await suite.browser.pages()).length : 0;
  // A view too small for the table beside or below the frame.
  const page = await h.newPage(suite.browser, { width: 520, height: 440 });
  await h.openGame(page, suite.server.url);
  await page.evaluate(() => {
    window.gameKeys = [];
    Module.onGameKey = (vk) => window.gameKeys.push(vk);
    window.kept = [];
    // After the canvas's own listener.
    window.addEventListener('keydown', (e) => window.kept.push([e.code, e.defaultPrevented]));
  });
  const codes = [13, 39];
  for (const k of [ENTER, RIGHT]) await h.press(page, k);
  await h.expectFrame(page, h.reference(codes), 'before-help');
  const hidden = await table(page);
  assert.ok(hidden.top >= hidden.viewport, `the table is in view before F1: ${JSON.stringify(hidden)}`);
  assert.equal(hidden.lit, 0);

  await page.evaluate(() => { window.kept.length = 0; });
  await h.press(page, F1);
  codes.push(112);
  await h.settle(page);
  const shown = await table(page);
  // Its top at the viewport's, to the layout's fraction of a pixel.
  assert.ok(shown.scrollY > 0 && shown.top > -1 && shown.top < shown.viewport,
    `the table is not in view after F1: ${JSON.stringify(shown)}`);
  assert.equal(shown.lit, 1, 'the table is not lit up');
  assert.ok(shown.focused, 'the canvas lost the focus');
  // F1 changes nothing in the game: its frame is the one before.
  assert.ok(h.reference(codes).equals(h.reference(codes.slice(0, -1))), 'F1 changes the reference frame');
  await h.expectFrame(page, h.reference(codes), 'after-help');
  assert.deepEqual(await page.evaluate(() => window.kept.splice(0)), [['F1', true]], 'F1 was left to the browser');

  // Again while lit: lit afresh, once.
  await h.press(page, F1);
  codes.push(112);
  await h.settle(page);
  assert.equal((await table(page)).lit, 1);

  // The keys go on reaching the game.
  await h.press(page, DOWN);
  codes.push(40);
  assert.ok(!h.reference(codes).equals(h.reference(codes.slice(0, -1))), 'Down changes nothing: it proves little');
  await h.expectFrame(page, h.reference(codes), 'key-after-help');
  assert.deepEqual(await page.evaluate(() => window.gameKeys), codes);

  // The light goes out within a moment.
  await page.waitForFunction(() => document.getElementById('controls').getAnimations().length === 0, { timeout: 5000 });
  // No help page of the browser's opened beside the game.
  if (tabs) assert.equal((await suite.browser.pages()).length, tabs + 1, 'F1 opened a page of the browser');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});
