// Play by pointer in the browser: the whole games of tests/support/
// pointer.steps by mouse and by finger through each engine's input pipeline
// (pointer_input.js), every step's canvas equal to tv_render_keys' frame
// after every event so far and the game handed exactly those events; the
// wheel's parts of a notch; the page neither scrolled by a wheel nor by a
// drag on the canvas; a second finger ignored; a press the browser takes
// away; and the pointer at the page's zoom ratios on the edges of a slot.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const h = require('./harness.js');
const p = require('./pointer_input.js');

// One server of the site and one browser for all of this suite's tests.
const suite = h.suiteSession();

const TITLE = 48; // the 0 key
const ENTER = 13;

async function openGame({ width = 1000, height = 800, dpr = 1, mobile = false, browser } = {}) {
  const page = await h.newPage(browser || suite.browser, { width, height, dpr });
  if (mobile) await page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
  await h.openGame(page, suite.server.url);
  await p.watchGame(page);
  await page.evaluate(() => {
    window.menus = [];
    window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
    window.addEventListener('pointerdown', (e) => { window.lastPointer = e.pointerId; }, true);
  });
  return page;
}

const delivered = (page) => page.evaluate(() => window.pointerEvents.slice());

// Plays `section` of pointer.steps with `kind`, step by step; each step's
// frame must be the reference's after every event so far, the game must end
// at CLEAR, and it must have been handed exactly the events played.
async function playGame(page, kind, section) {
  const steps = p.pointerSteps().get(section);
  assert.ok(steps?.length, `pointer.steps has no steps in [${section}]`);
  const codes = [];
  let changed = 0;
  let before = h.reference(codes);
  const device = p.pointerOn(page, kind, await p.canvasBox(page));
  for (const { label, events } of steps) {
    // The box afresh each step: the first touch brings in the touch layout.
    device.box = await p.canvasBox(page);
    for (const e of events) {
      await device.send(e);
      codes.push(e.line);
    }
    const after = h.reference(codes);
    if (!after.equals(before)) changed++;
    before = after;
    await h.expectFrame(page, after, `${section}-${kind}-${label}`);
  }
  // Most steps show something new, or the references prove little.
  assert.ok(changed * 4 > steps.length * 3, `only ${changed} of ${steps.length} steps change the frame`);
  assert.deepEqual(await delivered(page), codes, 'the pointer events the game was handed');
  assert.deepEqual(await page.evaluate(() => window.gameKeys), [], 'keys the page sent on its own');
  // At CLEAR, and only there, Enter goes back to the title.
  assert.ok(h.reference([...codes, ENTER]).equals(h.reference([])), `[${section}] does not end at CLEAR`);
  await h.press(page, { key: 'Enter', code: 'Enter' });
  await h.expectFrame(page, h.reference([]), `${section}-${kind}-back-to-title`);
  return codes;
}

// Devices by engine: a finger where the engine has one of its own.
const FINGER = h.engine.cdp || h.ENGINE === 'firefox';
const ONE_FINGER = { skip: !FINGER && `${h.engine.name}'s touch is its mouse` };

test('[mouse] to CLEAR by mouse: drags, right clicks, the wheel, a drop outside', async () => {
  const page = await openGame();
  await playGame(page, 'mouse', 'mouse');
  // Each right click opened no menu.
  const menus = await page.evaluate(() => window.menus);
  assert.ok(menus.length >= 3, `${menus.length} context menus for the right clicks`);
  assert.ok(menus.every((prevented) => prevented), `a menu was let through: ${menus}`);
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

test('[tap] to CLEAR by mouse', async () => {
  const page = await openGame();
  await playGame(page, 'mouse', 'tap');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

test('[tap] to CLEAR by finger', ONE_FINGER, async () => {
  // Chromium as a phone (the touch layout from the start); Firefox as a
  // desktop page, whose first touch, the game's first tap, brings in the
  // touch layout under the finger.
  const page = h.engine.cdp ? await openGame({ width: 360, height: 640, dpr: 3, mobile: true }) : await openGame();
  await playGame(page, 'touch', 'tap');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// From the title: a game started and piece 1 in the hand over the board.
const HOLDING = ['down left 180 200', 'up left 180 200', 'down left 36 54', 'up left 36 54'].map(p.event);

async function holdPiece(page, kind = 'mouse') {
  const device = p.pointerOn(page, kind, await p.canvasBox(page));
  for (const e of HOLDING) await device.send(e);
  const codes = HOLDING.map((e) => e.line);
  await h.expectFrame(page, h.reference(codes), 'holding-piece-1');
  return { device, codes };
}

test('a notch in parts through the input pipeline turns the piece once', async () => {
  const page = await openGame();
  const { codes } = await holdPiece(page);
  const box = await p.canvasBox(page);
  const at = p.clientPoint(box, 180, 200, !h.engine.cdp);
  // Chromium takes fractions of a pixel; WebDriver only whole ones.
  const parts = h.engine.cdp ? [-33.4, -33.4, -33.4] : [-33, -33, -34];
  const sent = h.engine.cdp ? [40, 40, 40] : [39, 40, 41];
  const unturned = h.reference(codes);
  for (const [i, deltaY] of parts.entries()) {
    await p.wheel(page, at, deltaY);
    codes.push(`wheel ${sent[i]} 180 200`);
    const frame = h.reference(codes);
    // The turn comes with the third part, not before.
    assert.equal(frame.equals(unturned), i < 2, `part ${i + 1}: the reference ${i < 2 ? 'turned' : 'did not turn'}`);
    await h.expectFrame(page, frame, `wheel-part-${i + 1}`);
  }
  assert.deepEqual(await delivered(page), codes);
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// [what, WheelEvent fields, events, what the game is handed in all (null:
// nothing at all), whether the page keeps the wheel from the browser]
const WHEELS = [
  ['a notch away, in pixels', { deltaY: -100 }, 1, 120, true],
  ['a notch towards the player', { deltaY: 100 }, 1, -120, true],
  ['three lines', { deltaY: -3, deltaMode: 1 }, 1, 120, true],
  ['a line at a time', { deltaY: -1, deltaMode: 1 }, 3, 120, true],
  ['a page', { deltaY: -1, deltaMode: 2 }, 1, 120, true],
  ['half a page towards the player', { deltaY: 0.5, deltaMode: 2 }, 1, -60, true],
  // 0.75 units each: only their sum reaches a whole unit.
  ['159 parts of a unit', { deltaY: -0.625 }, 159, 119, true],
  ['160 parts of a unit', { deltaY: -0.625 }, 160, 120, true],
  ['33 pixels, three times', { deltaY: -33 }, 3, 118, true],
  ['sideways', { deltaX: -100 }, 1, null, true],
  ['with Ctrl: the browser zooms', { deltaY: -100, ctrlKey: true }, 1, null, false],
  ['with Meta', { deltaY: -100, metaKey: true }, 1, null, false],
];

test('wheel deltas in every mode add up to Windows units, kept to the sum', async () => {
  const wrong = [];
  for (const [what, fields, count, total, kept] of WHEELS) {
    const page = await openGame({ width: 800, height: 600 });
    const result = await page.evaluate((fields, count) => {
      const canvas = document.getElementById('screen');
      const r = canvas.getBoundingClientRect();
      const init = { clientX: r.left + 180.5, clientY: r.top + 200.5, bubbles: true, cancelable: true, ...fields };
      let prevented = 0;
      for (let i = 0; i < count; i++) {
        if (!canvas.dispatchEvent(new WheelEvent('wheel', init))) prevented++;
      }
      return { prevented, events: window.pointerEvents.slice() };
    }, fields, count);
    const deltas = result.events.map((line) => {
      const [kind, delta, x, y] = line.split(' ');
      if (kind !== 'wheel' || x !== '180' || y !== '200') wrong.push(`${what}: handed ${line}`);
      return Number(delta);
    });
    const sum = deltas.reduce((a, b) => a + b, 0);
    if (total === null ? deltas.length !== 0 : sum !== total) {
      wrong.push(`${what}: handed ${JSON.stringify(deltas)}, not ${total === null ? 'nothing' : `${total} in all`}`);
    }
    if (deltas.some((d) => !Number.isInteger(d) || d === 0)) wrong.push(`${what}: handed ${JSON.stringify(deltas)}`);
    if (result.prevented !== (kept ? count : 0)) {
      wrong.push(`${what}: ${result.prevented} of ${count} kept from the browser`);
    }
    await page.close();
  }
  assert.deepEqual(wrong, []);
});

// How far the page has scrolled once it stands still for three frames.
async function scrollSettled(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let at = window.scrollY;
    let still = 0;
    const look = () => {
      if (window.scrollY !== at) {
        at = window.scrollY;
        still = 0;
      }
      if (++still === 3) return resolve(at);
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }));
}

async function makeTall(page) {
  await page.evaluate(() => {
    const tall = document.createElement('div');
    tall.style.height = '4000px';
    document.body.appendChild(tall);
    window.scrollTo(0, 0);
  });
  await h.settle(page);
}

test('a wheel over the canvas does not scroll the page; beside it, it does', async () => {
  const page = await openGame({ width: 600, height: 320 });
  await makeTall(page);
  const box = await p.canvasBox(page);
  const wheelAt = async (at) => {
    await p.wheel(page, at, 100);
    return scrollSettled(page);
  };
  assert.equal(await wheelAt(p.clientPoint(box, 180, 200, true)), 0, 'the wheel over the canvas scrolled the page');
  // The title ignores the wheel; the game was handed it all the same.
  assert.deepEqual(await delivered(page), ['wheel -120 180 200']);
  await h.expectFrame(page, h.reference([]), 'wheel-over-title');
  const beside = { x: Math.round(box.left + box.width + 40), y: Math.round(box.top + 200) };
  assert.ok(await wheelAt(beside) > 0, 'the wheel beside the canvas did not scroll: the check above proves nothing');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

const EMULATED_TOUCH = { skip: !h.engine.emulatesTouch && 'no touch emulation' };
test('a drag up the board does not scroll the page (touch)', EMULATED_TOUCH, async () => {
  const page = await openGame({ width: 360, height: 640, dpr: 3, mobile: true });
  await makeTall(page);
  const box = await p.canvasBox(page);
  const touch = (type, points) => page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // 96 CSS pixels up over the board, in steps, as a finger drags.
  const dragUp = async () => {
    const from = p.clientPoint(box, 180, 250, false);
    await touch('touchStart', [{ ...from, id: 0 }]);
    for (let dy = 8; dy <= 96; dy += 8) await touch('touchMove', [{ x: from.x, y: from.y - dy, id: 0 }]);
    await touch('touchEnd', []);
    return scrollSettled(page);
  };
  assert.equal(await dragUp(), 0, 'the drag on the board scrolled the page');
  // The press, the drag's moves and the release all reached the game.
  const events = await delivered(page);
  assert.equal(events[0], 'down left 180 250');
  assert.match(events.at(-1), /^up left 180 -?[0-9]+$/);
  assert.ok(events.filter((e) => e.startsWith('move ')).length >= 8, `moves: ${events}`);
  // With the browser's own panning allowed on the canvas, the same drag
  // scrolls: the check above would see a lost touch-action.
  await page.evaluate(() => {
    document.getElementById('screen').style.touchAction = 'manipulation';
    window.scrollTo(0, 0);
  });
  await h.settle(page);
  assert.ok(await dragUp() > 0, 'the drag did not scroll the page even with panning allowed');
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// A page with the touch layout in: Chromium as a phone; Firefox, which has
// no touch emulation, as a desktop page brought over by a touch beside the
// frame.
async function touchPage() {
  if (h.engine.cdp) return openGame({ width: 360, height: 640, dpr: 3, mobile: true });
  const page = await openGame();
  const side = await page.$eval('#side', (e) => {
    const r = e.getBoundingClientRect();
    return { x: Math.round(r.left + 10), y: Math.round(r.top + 10) };
  });
  await p.webdriverInput(page, [{ type: 'pointer', id: 'tv-touch-layout', parameters: { pointerType: 'touch' },
    actions: [{ type: 'pointerMove', ...side, origin: 'viewport' }, { type: 'pointerDown', button: 0 },
      { type: 'pointerUp', button: 0 }] }]);
  await h.settle(page);
  assert.ok(await page.evaluate(() => document.documentElement.classList.contains('touch')), 'no touch layout');
  return page;
}

// Two fingers, each a point or null (lifted), moved from `before` to
// `after`: Chromium's touch events carry every finger down; WebDriver moves
// each finger as an input source of its own.
async function moveFingers(page, before, after) {
  if (h.engine.cdp) {
    const began = after.some((f, i) => f && !before[i]);
    const ended = after.some((f, i) => !f && before[i]);
    const points = after.map((f, id) => f && { ...f, id }).filter(Boolean);
    const type = began ? 'touchStart' : ended ? 'touchEnd' : 'touchMove';
    await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    return;
  }
  for (const [i, now] of after.entries()) {
    const was = before[i];
    const actions = [];
    if (now && (!was || was.x !== now.x || was.y !== now.y)) {
      actions.push({ type: 'pointerMove', x: now.x, y: now.y, origin: 'viewport' });
    }
    if (now && !was) actions.push({ type: 'pointerDown', button: 0 });
    if (!now && was) actions.push({ type: 'pointerUp', button: 0 });
    if (!actions.length) continue;
    const finger = { type: 'pointer', id: `tv-finger-${i}`, parameters: { pointerType: 'touch' } };
    await p.webdriverInput(page, [{ ...finger, actions }]);
  }
}

// A second finger lands during a drag, moves, and is still down when the
// first lifts; then it moves and lifts too. Only the first finger's events
// reach the game; the next touch is a press of its own.
test('a second finger during a drag is ignored until it lifts', ONE_FINGER, async () => {
  const page = await touchPage();
  await page.evaluate(() => { window.pointerEvents.length = 0; });
  const { codes } = await holdPiece(page, 'touch');
  const box = await p.canvasBox(page);
  const at = (x, y) => p.clientPoint(box, x, y, !h.engine.cdp);
  // [finger A, finger B, what the game gets]
  const script = [
    [at(108, 270), null, 'down left 108 270'],
    [at(144, 270), null, 'move 144 270'],
    [at(144, 270), at(324, 117), null],
    [at(144, 270), at(300, 150), null],
    [at(216, 234), at(300, 150), 'move 216 234'],
    [null, at(300, 150), 'up left 216 234'],
    [null, at(36, 243), null],
    [null, null, null],
  ];
  let before = [null, null];
  for (const [a, b] of script) {
    await moveFingers(page, before, [a, b]);
    before = [a, b];
  }
  const expected = script.map((s) => s[2]).filter(Boolean);
  assert.deepEqual((await delivered(page)).slice(HOLDING.length), expected, 'what the game was handed of the fingers');
  codes.push(...expected);
  await h.expectFrame(page, h.reference(codes), 'second-finger-ignored');
  // The next touch counts again.
  const device = p.pointerOn(page, 'touch', box);
  for (const e of ['down left 108 198', 'up left 108 198'].map(p.event)) {
    await device.send(e);
    codes.push(e.line);
  }
  await h.expectFrame(page, h.reference(codes), 'touch-after-second-finger');
  assert.deepEqual(await delivered(page), codes);
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// The browser takes a press away: a cancelled touch, and a capture lost
// without a release. The game is told at (-1, -1), which keeps the piece
// where the drag had it, and the release that follows is no event.
test('a press taken away ends at (-1, -1), and its release is ignored', async () => {
  const page = await openGame();
  const { device, codes } = await holdPiece(page);
  for (const e of ['down left 108 198', 'move 144 234'].map(p.event)) {
    await device.send(e);
    codes.push(e.line);
  }
  const released = await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('screen');
    if (!canvas.hasPointerCapture(window.lastPointer)) return resolve(false);
    canvas.releasePointerCapture(window.lastPointer);
    requestAnimationFrame(() => resolve(true));
  }));
  assert.ok(released, 'the canvas had not captured the pressed pointer');
  codes.push('up left -1 -1');
  await h.expectFrame(page, h.reference(codes), 'capture-lost');
  // The release, and moves before it, are no longer the game's.
  await device.send(p.event('move 180 270'));
  await device.send(p.event('up left 180 270'));
  await h.settle(page);
  assert.deepEqual(await delivered(page), codes);
  await h.expectFrame(page, h.reference(codes), 'release-after-capture-lost');

  if (h.engine.cdp) {
    // A touch the browser cancels (a gesture of its own took over).
    const touch = (type, points) => page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const box = await p.canvasBox(page);
    await touch('touchStart', [{ ...p.clientPoint(box, 144, 234, false), id: 0 }]);
    await touch('touchMove', [{ ...p.clientPoint(box, 216, 162, false), id: 0 }]);
    await touch('touchCancel', []);
    codes.push('down left 144 234', 'move 216 162', 'up left -1 -1');
    await h.expectFrame(page, h.reference(codes), 'touch-cancelled');
    assert.deepEqual(await delivered(page), codes);
  }
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// A press whose release never came (its pointer went away unseen, or the
// release was lost) is let go at (-1, -1) when the next press or move shows
// it over, and holds nothing up.
test('a press whose release never came ends at (-1, -1) and holds up no press after it', async () => {
  const page = await openGame();
  const { device, codes } = await holdPiece(page);
  // A pen that came down on the board and was never seen again: a press
  // the canvas cannot capture.
  await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new PointerEvent('pointerdown', { pointerId: 77, pointerType: 'pen', button: 0, buttons: 1,
      clientX: r.left + 108.5, clientY: r.top + 198.5, bubbles: true, cancelable: true }));
  });
  codes.push('down left 108 198');
  await h.expectFrame(page, h.reference(codes), 'lost-pen-press');
  // The mouse's press ends it, and counts.
  for (const e of ['down left 180 270', 'up left 180 270'].map(p.event)) {
    await device.send(e);
    if (e.kind === 'down') codes.push('up left -1 -1');
    codes.push(e.line);
  }
  await h.expectFrame(page, h.reference(codes), 'press-after-lost-pen');
  if (h.engine.cdp) {
    // A release lost on the way: the next move has no button down.
    await device.send(p.event('down left 108 90'));
    codes.push('down left 108 90');
    const at = p.clientPoint(device.box, 144, 90, false);
    await page.cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at, button: 'none', buttons: 0 });
    codes.push('up left -1 -1');
    await h.expectFrame(page, h.reference(codes), 'release-lost');
  }
  assert.deepEqual(await delivered(page), codes);
  assert.deepEqual(await h.problems(page), []);
  await page.close();
});

// The device pixel ratios the zoom and display suites check the picture
// at. WebKitGTK has whole ratios, each a browser of its own.
const RATIOS = h.engine.emulatesRatio ? [0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 2.625, 3] : [1, 2];

// Stock slot 1 (piece 1) spans frame pixels 18..53 by 36..71: a press on
// its first or its last pixel takes the piece out, one beside it does not.
const SLOT_EDGES = [
  ['first', 18, 36, [[17, 36], [18, 35]]],
  ['last', 53, 71, [[54, 71], [53, 72]]],
];

// The frame pixel under a CSS point, as the page's definition has it.
function framePixel(box, at) {
  return [
    Math.floor(((at.x - box.left) * h.WIDTH) / box.width),
    Math.floor(((at.y - box.top) * h.HEIGHT) / box.height),
  ];
}

// The CSS point to press for frame pixel (x, y): in Chromium the centre of
// its first device pixel, or of its last; elsewhere the first, or last,
// whole CSS pixel on it. Where a CSS pixel is less than a frame pixel wide,
// no whole one may lie on it: then the nearest one towards the inside of
// the slot.
function edgePoint(box, x, y, which, factor) {
  if (h.engine.cdp) {
    const edge = which === 'first' ? 0.5 / factor : 1 - 0.5 / factor;
    return { x: box.left + ((x + edge) * box.width) / h.WIDTH, y: box.top + ((y + edge) * box.height) / h.HEIGHT };
  }
  const at = p.clientPoint(box, x, y, true);
  const step = which === 'first' ? 1 : -1;
  if (which === 'last') {
    const next = p.clientPoint(box, x + 1, y + 1, true);
    Object.assign(at, { x: next.x - 1, y: next.y - 1 });
  }
  while (step * (framePixel(box, at)[0] - x) < 0) at.x += step;
  while (step * (framePixel(box, at)[1] - y) < 0) at.y += step;
  return at;
}

for (const dpr of RATIOS) {
  test(`device pixel ratio ${dpr}: a press on the first and the last pixel of a slot`, async (t) => {
    let own = null;
    if (!h.engine.emulatesRatio && dpr !== 1) {
      own = await h.launch([], { dpr });
      t.after(() => own.close());
    }
    // The display suite's view, where the desktop rule gives these factors.
    const page = await openGame({ width: 640, height: 520, dpr, browser: own });
    const box = await p.canvasBox(page);
    // Each frame pixel a whole block of device pixels (the display suite
    // checks which factor).
    const factor = Math.round((box.width * dpr) / h.WIDTH);
    assert.ok(factor >= 1 && Math.abs(box.width * dpr - h.WIDTH * factor) < 0.05, `canvas ${box.width} CSS px wide`);
    const codes = [];
    const press = async (at) => {
      const [x, y] = framePixel(box, at);
      await pressAt(page, at);
      codes.push(`down left ${x} ${y}`, `up left ${x} ${y}`);
      return [x, y];
    };
    for (const [which, x, y, beside] of SLOT_EDGES) {
      await press(edgePoint(box, 180, 200, 'first', factor));
      const taken = [...codes, `down left ${x} ${y}`, `up left ${x} ${y}`];
      for (const [bx, by] of beside) {
        const other = [...codes, `down left ${bx} ${by}`, `up left ${bx} ${by}`];
        assert.ok(!h.reference(other).equals(h.reference(taken)), `(${bx}, ${by}) acts as (${x}, ${y}) does`);
      }
      const on = await press(edgePoint(box, x, y, which, factor));
      if (on[0] !== x || on[1] !== y) {
        assert.ok(!h.engine.cdp, `pressed (${on}), not (${x}, ${y})`);
        assert.ok(on[0] >= 18 && on[0] <= 53 && on[1] >= 36 && on[1] <= 71, `(${on}) is not in the slot`);
        t.diagnostic(`no whole CSS pixel on frame pixel (${x}, ${y}): (${on}) pressed instead`);
      }
      await h.expectFrame(page, h.reference(codes), `ratio-${dpr}-${which}-pixel`);
      await h.press(page, { key: '0', code: 'Digit0' });
      codes.push(String(TITLE));
    }
    assert.deepEqual(await delivered(page), codes.filter((c) => c !== String(TITLE)));
    assert.deepEqual(await h.problems(page), []);
    await page.close();
  });
}

// A left click at a CSS point, through the engine's mouse.
async function pressAt(page, at) {
  if (h.engine.cdp) {
    const mouse = (params) => page.cdp.send('Input.dispatchMouseEvent', { ...at, ...params });
    await mouse({ type: 'mouseMoved', button: 'none', buttons: 0 });
    await mouse({ type: 'mousePressed', button: 'left', buttons: 1, clickCount: 1 });
    await mouse({ type: 'mouseReleased', button: 'left', buttons: 0, clickCount: 1 });
    return;
  }
  await p.webdriverInput(page, [{ type: 'pointer', id: 'tv-mouse', parameters: { pointerType: 'mouse' }, actions: [
    { type: 'pointerMove', ...at, origin: 'viewport' }, { type: 'pointerDown', button: 0 },
    { type: 'pointerUp', button: 0 }] }]);
}
