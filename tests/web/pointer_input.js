// The pointer for the web suites: the games of tests/support/pointer.steps
// (read once), and a mouse or a finger on the page through each engine's
// input pipeline, pointing at frame pixels through the canvas's box:
//   Chromium: the DevTools protocol's mouse and touch (Input.dispatch*),
//     any CSS position, fractions included;
//   Firefox: WebDriver BiDi's pointer (mouse or touch) and wheel sources,
//     which take whole CSS pixels (it rounds a fraction; a wheel's delta
//     must be whole);
//   WebKitGTK: WebDriver's mouse and wheel, whole CSS pixels (it cuts a
//     fraction off); its touch arrives as that mouse, so it has no finger
//     of its own. WebDriver's right button is let go without the page
//     seeing it, after which the page's buttons stay 2 for good, so the
//     right button is pressed and let go on the X server (xMouse in
//     webdriver.js), which WebKit reports as a real mouse does.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness.js');

const STEPS = path.join(__dirname, '..', 'support', 'pointer.steps');

// One event as tv_render_keys reads it: { kind, button, x, y, delta, line }.
function parseEvent(text, where) {
  const words = text.trim().split(/\s+/);
  const number = (word) => {
    assert.match(word ?? '', /^-?[0-9]+$/, `${where}: not a whole number in "${text}"`);
    return Number(word);
  };
  const event = { kind: words[0], line: words.join(' ') };
  if (event.kind === 'down' || event.kind === 'up') {
    assert.ok(words.length === 4 && ['left', 'right'].includes(words[1]), `${where}: not a button event: "${text}"`);
    Object.assign(event, { button: words[1], x: number(words[2]), y: number(words[3]) });
  } else if (event.kind === 'move') {
    assert.equal(words.length, 3, `${where}: not a move: "${text}"`);
    Object.assign(event, { x: number(words[1]), y: number(words[2]) });
  } else if (event.kind === 'wheel') {
    assert.equal(words.length, 4, `${where}: not a wheel event: "${text}"`);
    Object.assign(event, { delta: number(words[1]), x: number(words[2]), y: number(words[3]) });
  } else {
    assert.fail(`${where}: not a pointer event: "${text}"`);
  }
  return event;
}

// The games by section, each a list of { label, events }.
function readSteps(file = STEPS) {
  const sections = new Map();
  let steps = null;
  fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
    if (/^\s*(#|$)/.test(line)) return;
    const where = `${file}:${i + 1}`;
    const header = /^\[(.*)\]$/.exec(line.trim());
    if (header) {
      sections.set(header[1], (steps = []));
      return;
    }
    const at = line.trim().search(/\s/);
    assert.ok(steps && at > 0, `${where}: not a step in a section: ${line}`);
    const label = line.trim().slice(0, at);
    const events = line.trim().slice(at).split(';').map((e) => parseEvent(e, where));
    steps.push({ label, events });
  });
  return sections;
}

let steps = null;
const pointerSteps = () => steps || (steps = readSteps());

const event = (line) => parseEvent(line, 'pointer_input.js');

// The canvas's box in CSS pixels, and the frame's size in its pixels.
async function canvasBox(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [canvas.width, canvas.height] };
  });
}

// Where a frame pixel lies in CSS pixels: its centre, or (whole) the first
// whole CSS pixel inside it, for engines that take no fractions.
function clientPoint(box, x, y, whole) {
  const sx = box.width / box.pixels[0];
  const sy = box.height / box.pixels[1];
  if (!whole) return { x: box.left + (x + 0.5) * sx, y: box.top + (y + 0.5) * sy };
  // A whole pixel inside where the frame pixel is at least one CSS pixel
  // wide; beyond the frame the point only has to be outside.
  return { x: Math.ceil(box.left + x * sx - 1e-9), y: Math.ceil(box.top + y * sy - 1e-9) };
}

const BIT = { left: 1, right: 2 };

// A pointer of `kind` ('mouse' or 'touch') on `page`: send(event) plays one
// event of pointer.steps there, in frame pixels through `box` (the canvas's
// box, canvasBox(); again after a layout change). A press or a wheel goes
// to its point first, with no button down; a release and a move with a
// button down are at the pointer's own point or are the move itself, so
// the page sees exactly the event and nothing between.
function pointerOn(page, kind, box) {
  assert.ok(kind === 'mouse' || kind === 'touch', `no pointer ${kind}`);
  if (kind === 'touch' && h.ENGINE === 'webkit') {
    throw new Error('WebKitGTK has no touch of its own: its touch is the mouse');
  }
  const whole = !h.engine.cdp;
  const device = { kind, box, at: null, buttons: 0 };
  let driver;
  if (h.engine.cdp) driver = kind === 'mouse' ? chromiumMouse(page, device) : chromiumTouch(page);
  else if (h.ENGINE === 'firefox') driver = bidiPointer(page, kind, device);
  else driver = webkitMouse(page, device);

  device.send = async (e) => {
    const to = clientPoint(device.box, e.x, e.y, whole);
    const here = device.at && device.at.x === to.x && device.at.y === to.y;
    if (kind === 'touch' && (e.kind === 'wheel' || e.button === 'right')) {
      throw new Error(`a finger has no ${e.kind === 'wheel' ? 'wheel' : 'right button'}: ${e.line}`);
    }
    if (e.kind === 'down' || e.kind === 'wheel') {
      if (!here && device.buttons) throw new Error(`${e.line}: a press elsewhere while a button is down`);
      if (e.kind === 'down' && device.buttons & BIT[e.button]) throw new Error(`${e.line}: pressed while down`);
    } else if (e.kind === 'up') {
      if (!here) throw new Error(`${e.line}: let go away from the pointer (${JSON.stringify(device.at)})`);
      if (!(device.buttons & BIT[e.button])) throw new Error(`${e.line}: not pressed`);
    }
    await driver(e, to, here);
    device.at = to;
    if (e.kind === 'down') device.buttons |= BIT[e.button];
    if (e.kind === 'up') device.buttons &= ~BIT[e.button];
  };
  return device;
}

function chromiumMouse(page, device) {
  const held = () => (device.buttons & 1 ? 'left' : device.buttons & 2 ? 'right' : 'none');
  const mouse = (params) => page.cdp.send('Input.dispatchMouseEvent', params);
  return async (e, to, here) => {
    if (!here && e.kind !== 'move') await mouse({ type: 'mouseMoved', ...to, button: 'none', buttons: 0 });
    if (e.kind === 'move') {
      await mouse({ type: 'mouseMoved', ...to, button: held(), buttons: device.buttons });
    } else if (e.kind === 'down') {
      const buttons = device.buttons | BIT[e.button];
      await mouse({ type: 'mousePressed', ...to, button: e.button, buttons, clickCount: 1 });
    } else if (e.kind === 'up') {
      const buttons = device.buttons & ~BIT[e.button];
      await mouse({ type: 'mouseReleased', ...to, button: e.button, buttons, clickCount: 1 });
    } else {
      await wheel(page, to, notchPixels(e.delta));
    }
  };
}

function chromiumTouch(page) {
  const touch = (type, points) => page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return async (e, to) => {
    if (e.kind === 'down') await touch('touchStart', [{ ...to, id: 0 }]);
    else if (e.kind === 'move') await touch('touchMove', [{ ...to, id: 0 }]);
    else await touch('touchEnd', []);
  };
}

// WebDriver input sources (BiDi's in Firefox, the classic protocol's in
// WebKit) performed together.
async function webdriverInput(page, sources) {
  if (h.ENGINE === 'firefox') await page.mainFrame().browsingContext.performActions(sources);
  else await page.inputActions(sources);
}

// One turn of the wheel by `deltaY` CSS pixels (positive towards the
// player) at the CSS point `at`. WebDriver's deltas are whole pixels.
// WebKitWebDriver takes a wheel source's deltas as running totals (-100,
// then 100, scrolls by -100 and then 200), so each turn there has a source
// of its own.
let wheels = 0;
async function wheel(page, at, deltaY) {
  if (h.engine.cdp) {
    await page.cdp.send('Input.dispatchMouseEvent', { type: 'mouseWheel', ...at, deltaX: 0, deltaY });
    return;
  }
  if (!Number.isInteger(deltaY)) throw new Error(`WebDriver turns the wheel by whole pixels, not ${deltaY}`);
  await webdriverInput(page, [{ type: 'wheel', id: `tv-wheel-${++wheels}`, actions: [
    { type: 'scroll', ...at, deltaX: 0, deltaY }] }]);
}

// A notch is 100 pixels (pointer.js).
const notchPixels = (delta) => (-delta * 100) / 120;

function bidiPointer(page, kind, device) {
  const source = { type: 'pointer', id: `tv-${kind}`, parameters: { pointerType: kind } };
  const pointer = (actions) => webdriverInput(page, [{ ...source, actions }]);
  const move = (to) => ({ type: 'pointerMove', x: to.x, y: to.y, origin: 'viewport' });
  const button = (e) => (e.button === 'right' ? 2 : 0);
  return async (e, to, here) => {
    if (e.kind === 'wheel') {
      await wheel(page, to, notchPixels(e.delta));
    } else if (e.kind === 'down') {
      await pointer([...(here && device.at ? [] : [move(to)]), { type: 'pointerDown', button: button(e) }]);
    } else if (e.kind === 'up') {
      await pointer([{ type: 'pointerUp', button: button(e) }]);
    } else {
      await pointer([move(to)]);
    }
  };
}

function webkitMouse(page, device) {
  const source = { type: 'pointer', id: 'tv-mouse', parameters: { pointerType: 'mouse' } };
  const move = (to) => ({ type: 'pointerMove', x: to.x, y: to.y, origin: 'viewport' });
  const pointer = (actions) => webdriverInput(page, [{ ...source, actions }]);
  return async (e, to) => {
    if (e.button === 'right') {
      // On the X server (see the top of this file).
      if (device.buttons & BIT.left) {
        throw new Error(`${e.line}: the X server's right button with WebDriver's left one down`);
      }
      await page.xMouse(to.x, to.y, [[e.kind, 3]]);
    } else if (e.kind === 'wheel') {
      await wheel(page, to, notchPixels(e.delta));
    } else if (e.kind === 'down') {
      await pointer([move(to), { type: 'pointerDown', button: 0 }]);
    } else if (e.kind === 'up') {
      await pointer([{ type: 'pointerUp', button: 0 }]);
    } else {
      await pointer([move(to)]);
    }
  };
}

// Records every pointer event the game is handed, as tv_render_keys reads
// it, in window.pointerEvents, and the keys in window.gameKeys.
async function watchGame(page) {
  await page.evaluate(() => {
    window.pointerEvents = [];
    window.gameKeys = [];
    Module.onPointerEvent = (line) => window.pointerEvents.push(line);
    Module.onGameKey = (vk) => window.gameKeys.push(vk);
  });
}

module.exports = {
  pointerSteps, readSteps, parseEvent, event, canvasBox, clientPoint, pointerOn, webdriverInput, wheel, watchGame,
};
