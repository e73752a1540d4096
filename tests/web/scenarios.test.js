// The web page played through the browser's input pipeline (in each engine:
// see harness.js), the same scenarios as the desktop's end-to-end test
// (tests/e2e/run.sh): after every step the canvas's pixels must equal,
// exactly, the frame tools/tv_render_keys draws for the same Windows key
// codes, texts included.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

// Keys by their X keysym names as in the desktop tests; `vk` is what the game
// must be handed. Keypad keys come with NumLock off, but for KP_Insert, which
// the steps send with NumLock on: the keypad 0.
// `instead`: the key of the same command, where the engine cannot type this
// one (null: a key the game ignores, left out there).
const K = {
  Return: { key: 'Enter', code: 'Enter', vk: 13 },
  KP_Enter: { key: 'Enter', code: 'NumpadEnter', vk: 13, instead: 'Return' },
  z: { key: 'z', code: 'KeyZ', vk: 90 },
  x: { key: 'x', code: 'KeyX', vk: 88 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', vk: 37 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', vk: 39 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40 },
  KP_Left: { key: 'ArrowLeft', code: 'Numpad4', vk: 37 },
  KP_Up: { key: 'ArrowUp', code: 'Numpad8', vk: 38 },
  KP_Right: { key: 'ArrowRight', code: 'Numpad6', vk: 39 },
  KP_Down: { key: 'ArrowDown', code: 'Numpad2', vk: 40 },
  F9: { key: 'F9', code: 'F9', vk: 120 },
  F11: { key: 'F11', code: 'F11', vk: 122 },
  Num_Lock: { key: 'NumLock', code: 'NumLock', vk: 144, instead: null },
  KP_Insert: { key: '0', code: 'Numpad0', vk: 96 },
  0: { key: '0', code: 'Digit0', vk: 48 },
};

const support = path.join(__dirname, '..', 'support');

// A key of the desktop tests, KEY=CODE[,CODE...] (see scenario.steps), as an
// entry of K, Shift+letter as { shift: K[letter] }; its codes must be the
// ones the entry gives the game.
function keyOf(token, where) {
  const [name, codes] = token.split('=');
  const shifted = name.startsWith('shift+');
  const k = K[name.replace(/^shift\+/, '').replace(/^#/, '')];
  assert.ok(k, `${where}: no key ${name} in this test's table`);
  assert.equal(codes, shifted ? `16,${k.vk}` : `${k.vk}`, `${where}: the codes of ${token}`);
  return shifted ? { shift: k } : k;
}

// The steps the desktop tests play too, by section: each a label and its
// keys.
function readSteps() {
  const file = path.join(support, 'scenario.steps');
  const sections = new Map();
  let steps = null;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (/^\s*(#|$)/.test(line)) continue;
    const header = /^\[(.*)\]$/.exec(line);
    if (header) {
      sections.set(header[1], (steps = []));
      continue;
    }
    const [label, ...tokens] = line.trim().split(/\s+/);
    assert.ok(steps && tokens.length > 0, `${file}: not a step in a section: ${line}`);
    steps.push({ label, keys: tokens.map((token) => keyOf(token, file)) });
  }
  return sections;
}
const steps = readSteps();

// The desktop tests' flood of keys, as frames.sh's make_flood builds it.
function floodKeys() {
  const frames = path.join(support, 'frames.sh');
  const out = childProcess.execFileSync(
    'bash', ['-c', 'source "$0" && make_flood && printf "%s\\n" "${flood[@]}"', frames],
    { encoding: 'utf8' });
  return out.trim().split('\n').map((token) => keyOf(token, 'make_flood'));
}

test('the desktop scenarios, frame by frame', async (t) => {
  const { server, browser } = await h.session(t);
  const page = await h.newPage(browser);
  await h.openGame(page, server.url);
  await page.evaluate(() => {
    window.gameKeys = [];
    Module.onGameKey = (vk) => window.gameKeys.push(vk);
  });

  const codes = [];
  // Shift held around a letter, as a player types it.
  const sendShifted = async (k) => {
    const shift = { key: 'Shift', code: 'ShiftLeft', modifiers: h.SHIFT };
    await h.press(page, { ...shift, keyUp: false });
    await h.press(page, { key: k.key.toUpperCase(), code: k.code, modifiers: h.SHIFT });
    await h.release(page, { ...shift, modifiers: 0 });
    codes.push(16, k.vk);
  };
  const send = async (keys) => {
    for (let k of keys) {
      if (k.shift) {
        await sendShifted(k.shift);
        continue;
      }
      const { ok, why } = h.typable(k);
      if (!ok) {
        if (!('instead' in k)) assert.fail(`${h.engine.name} cannot type ${k.code}: ${why}`);
        t.diagnostic(`${k.code} ${k.instead === null ? 'left out' : `typed as ${K[k.instead].code}`}: ${why}`);
        if (k.instead === null) continue;
        k = K[k.instead];
      }
      await h.press(page, k);
      codes.push(k.vk);
    }
  };
  // The reference must change with the step, or the step would prove nothing.
  const step = async (label, keys) => {
    const before = h.reference(codes);
    await send(keys);
    const after = h.reference(codes);
    assert.ok(!before.equals(after), `${label}: the keys change nothing in the reference frame`);
    await h.expectFrame(page, after, label);
  };

  const playSteps = async (section) => {
    assert.ok(steps.get(section)?.length, `scenario.steps has no steps in [${section}]`);
    for (const { label, keys } of steps.get(section)) await step(label, keys);
  };

  await h.expectFrame(page, h.reference([]), 'title');
  await playSteps('play');
  await playSteps('store-and-numlock');

  // 400 keys with no pause, the desktop tests' own pseudo-random sequence
  // (make_flood says how it is built, so that a lost or doubled key shows).
  await step('flood-of-400-keys', floodKeys());

  // Held from column 1, Right reaches column 5 only through the repeated
  // key-downs; once there, more repeats change nothing.
  await send([K[0], K.Return, K.Left, K.Left, K.Left, K.Left]);
  await h.expectFrame(page, h.reference(codes), 'cursor-to-column-1');
  {
    const onePress = h.reference([...codes, 39]);
    const downs = await h.hold(page, K.Right, 5);
    assert.ok(downs >= 6, `held Right: ${downs} key-downs`);
    codes.push(...Array(downs).fill(39));
    const held = h.reference(codes);
    assert.ok(!onePress.equals(held), 'held Right: one press and many look the same');
    await h.expectFrame(page, held, 'held-right-repeats');
  }

  // Covered by another tab and shown again: the same frame, and the next key
  // acts on the state as it was.
  {
    const other = await browser.newPage();
    await other.bringToFront();
    await other.close();
    await page.bringToFront();
    await h.expectFrame(page, h.reference(codes), 'uncovered');
    await step('key-after-uncover', [K.Up]);
  }

  // A new density (zoom, another screen) keeps the frame.
  if (h.engine.emulatesRatio) {
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 2 });
    await h.expectFrame(page, h.reference(codes), 'after-ratio-change');
    await step('key-after-ratio-change', [K.Down]);
  }

  const delivered = await page.evaluate(() => window.gameKeys);
  assert.deepEqual(delivered, codes, 'the codes the game was handed');
  assert.deepEqual(await h.problems(page), []);
});
