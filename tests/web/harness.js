// What every web suite shares: a plain static server for the site, the
// browser of the run's engine (TV_WEB_ENGINE: chromium, firefox or webkit),
// keys typed the way each engine can, the canvas's pixels, PNG reading and
// writing, and the reference frames of tools/tv_render_keys.
//
// Chromium runs headless through puppeteer-core over the DevTools protocol,
// which types any key and code and flags repeats (Input.dispatchKeyEvent);
// Firefox ESR headless through puppeteer-core over WebDriver BiDi; WebKitGTK
// as MiniBrowser under WebKitWebDriver on a private Xvfb (webdriver.js).
// The two WebDriver engines type W3C key values, so only the key and code
// pairs a US layout gives (typable()), and a held key is hold(); WebKit
// gets keypad Enter and NumLock from its X server.
//
// Settings come from the environment (tests/web/CMakeLists.txt sets them):
//   TV_WEB_ENGINE     chromium (default), firefox or webkit
//   TV_WEB_SITE       the built site (index.html, tilvornade.js)
//   TV_RENDER_KEYS    tv_render_keys of the native build
//   TV_ICON_DUMP      tv_web_icon_dump (the built-in icon as RGBA bytes)
//   TV_CONTROLS_HTML  the controls table the build makes from the one source
//   TV_WEB_ARTIFACTS  where pictures of a failure go (optional)
//   CHROMIUM          the browser, /usr/bin/chromium unless set
//   FIREFOX           the browser, /usr/bin/firefox-esr unless set
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');
const { WebKitBrowser, instrument } = require('./webdriver.js');

const facts = require('./facts.js');

// The frame's size (exported as WIDTH and HEIGHT).
const width = () => facts().frameWidth;
const height = () => facts().frameHeight;

function setting(name, fallback) {
  const value = process.env[name];
  if (value) return value;
  if (fallback !== undefined) return fallback;
  throw new Error(`${name} is not set (see tests/web/harness.js)`);
}

// ---- Static server -------------------------------------------------------

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` under the URL path `prefix` ("/" or "/some/where/") and
// nothing else, as a plain static server does. Every request is recorded, so
// a test can see what the page asked for.
async function serve(root, prefix = '/') {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    requests.push(url.pathname);
    let file = null;
    if (req.method === 'GET' && url.pathname.startsWith(prefix)) {
      let rel = decodeURIComponent(url.pathname.slice(prefix.length));
      if (rel === '' || rel.endsWith('/')) rel += 'index.html';
      const candidate = path.resolve(root, rel);
      if (candidate.startsWith(path.resolve(root) + path.sep)) file = candidate;
    }
    fs.readFile(file || '', (err, data) => {
      if (err || !file) {
        res.writeHead(404, { 'content-type': 'text/plain' });
        res.end('not found');
        return;
      }
      res.writeHead(200, {
        'content-type': MIME[path.extname(file)] || 'application/octet-stream',
        'cache-control': 'no-store',
      });
      // WebKit's pages come with the harness's error listeners in.
      if (ENGINE === 'webkit' && path.extname(file) === '.html') {
        const transform = served.transforms.shift() || instrument;
        data = transform(data.toString('utf8'));
      }
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}${prefix}`;
  // The browser keeps its connections open; they must not hold the close up.
  // Closing twice is closing once: a test may stop its server itself.
  let closed = null;
  const close = () => closed || (closed = new Promise((resolve) => {
    servers.splice(servers.indexOf(served), 1);
    server.close(resolve);
    server.closeAllConnections?.();
  }));
  const served = { url, origin, requests, close, transforms: [] };
  servers.push(served);
  return served;
}

// ---- Browsers -----------------------------------------------------------

// The engine a suite runs in: TV_WEB_ENGINE, Chromium unless set. What an
// engine can do that others cannot is said here, so a suite asks instead of
// naming engines.
const ENGINES = {
  chromium: { name: 'Chromium', cdp: true, emulatesRatio: true, emulatesTouch: true, anyServer: true,
    switchesScript: true },
  firefox: { name: 'Firefox', cdp: false, emulatesRatio: true, emulatesTouch: false, anyServer: true,
    switchesScript: false },
  // Only whole ratios, each by a browser of its own; only pages it can
  // watch for errors (see webdriver.js).
  webkit: { name: 'WebKitGTK', cdp: false, emulatesRatio: false, emulatesTouch: false, anyServer: false,
    switchesScript: false },
};
const ENGINE = process.env.TV_WEB_ENGINE || 'chromium';
if (!ENGINES[ENGINE]) throw new Error(`TV_WEB_ENGINE=${ENGINE}: not one of ${Object.keys(ENGINES).join(', ')}`);
const engine = { id: ENGINE, ...ENGINES[ENGINE] };

// The harness's servers, so WebKit can have their pages served with its
// error listeners in.
const servers = [];

async function launchChromium(extraArgs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-profile-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    // Screenshots in plain sRGB, whatever the machine's display profile.
    '--force-color-profile=srgb',
    '--hide-scrollbars',
    '--mute-audio',
    // A scroll is done within the frame it starts in.
    '--disable-smooth-scrolling',
    `--user-data-dir=${profile}`,
    ...extraArgs,
  ];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: setting('CHROMIUM', '/usr/bin/chromium'),
    headless: true,
    // Exactly these flags: puppeteer's own list would add more.
    ignoreDefaultArgs: true,
    args: [...args, 'about:blank'],
    defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Firefox over WebDriver BiDi; puppeteer makes (and removes) its profile.
// Firefox starts as root as it is: unlike Chromium's, its sandbox does not
// refuse root, so nothing is switched off.
async function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: setting('FIREFOX', '/usr/bin/firefox-esr'),
    headless: true,
    defaultViewport: null,
    extraPrefsFirefox: {
      // A scroll is done within the frame it starts in.
      'general.smoothScroll': false,
      // Plain sRGB pixels, as in Chromium.
      'gfx.color_management.mode': 0,
      'layout.css.scrollbar-width-thin.disabled': true,
      'ui.useOverlayScrollbars': 1,
    },
  });
}

async function launchWebKit({ dpr = 1 } = {}) {
  return WebKitBrowser.launch({
    dpr,
    // Registers the page's instrumented form with the server that has it.
    serveFile: (url, transform) => {
      const server = servers.find((s) => url.startsWith(s.origin));
      if (!server) return false;
      server.transforms.push(transform);
      return true;
    },
  });
}

// The browser of this run's engine. `extraArgs` go to Chromium only; `dpr`
// fixes WebKit's device pixel ratio (the others set one per page).
async function launch(extraArgs = [], { dpr } = {}) {
  if (ENGINE === 'firefox') return launchFirefox();
  if (ENGINE === 'webkit') return launchWebKit({ dpr });
  return launchChromium(extraArgs);
}

// The site served and the engine's browser launched for one test `t`, both
// closed when it ends, passed or failed: { server, browser }. `root` and
// `prefix` are serve()'s (the built site at "/" unless given), `args`
// launch()'s.
async function session(t, { root = setting('TV_WEB_SITE'), prefix = '/', args = [] } = {}) {
  const held = {};
  t.after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  held.server = await serve(root, prefix);
  held.browser = await launch(args);
  return held;
}

// The same for every test of a suite: one server of the built site and one
// browser, from before the first test to after the last. Its server and
// browser are there once the suite's tests run.
function suiteSession() {
  const test = require('node:test');
  const held = {};
  test.before(async () => {
    held.server = await serve(setting('TV_WEB_SITE'));
    held.browser = await launch();
  });
  test.after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}

// A page that records everything that went wrong on it: console errors,
// uncaught exceptions, failed or refused requests (read them with
// problems()).
async function newPage(browser, { width = 1000, height = 800, dpr = 1 } = {}) {
  if (ENGINE === 'webkit') {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: dpr });
    return page;
  }
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: dpr });
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'assert') problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  page.problems = problems;
  if (engine.cdp) page.cdp = await page.createCDPSession();
  return page;
}

// Everything that went wrong on the page so far.
async function problems(page) {
  if (page.collect) await page.collect();
  return page.problems.slice();
}

// Opens the game and waits for its first frame.
async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.framesShown >= 1, { timeout: 15000 });
  await settle(page);
}

// Two display frames: whatever the page scheduled for the next paint (the
// frame after a key) has been drawn.
async function settle(page) {
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  );
}

// ---- Keys ---------------------------------------------------------------

// DevTools modifier bits.
const ALT = 1;
const CTRL = 2;
const META = 4;
const SHIFT = 8;

// W3C WebDriver key values (what BiDi and WebKitWebDriver type) by the
// code of the key they press, with the key it gives; keypad keys by their
// meaning with NumLock on and off, as WebDriver has a value for each.
const WEBDRIVER_NAMED = {
  Backspace: ['Backspace', '\uE003'], Tab: ['Tab', '\uE004'], Enter: ['Enter', '\uE006'],
  NumpadEnter: ['Enter', '\uE007'], ShiftLeft: ['Shift', '\uE008'], ControlLeft: ['Control', '\uE009'],
  AltLeft: ['Alt', '\uE00A'], Pause: ['Pause', '\uE00B'], Escape: ['Escape', '\uE00C'],
  Space: [' ', '\uE00D'], PageUp: ['PageUp', '\uE00E'], PageDown: ['PageDown', '\uE00F'],
  End: ['End', '\uE010'], Home: ['Home', '\uE011'], ArrowLeft: ['ArrowLeft', '\uE012'],
  ArrowUp: ['ArrowUp', '\uE013'], ArrowRight: ['ArrowRight', '\uE014'],
  ArrowDown: ['ArrowDown', '\uE015'], Insert: ['Insert', '\uE016'], Delete: ['Delete', '\uE017'],
  MetaLeft: ['Meta', '\uE03D'], ShiftRight: ['Shift', '\uE050'], ControlRight: ['Control', '\uE051'],
  AltRight: ['Alt', '\uE052'], MetaRight: ['Meta', '\uE053'],
  NumpadMultiply: ['*', '\uE024'], NumpadAdd: ['+', '\uE025'], NumpadSubtract: ['-', '\uE027'],
  NumpadDivide: ['/', '\uE029'],
};
const WEBDRIVER_KEYPAD_OFF = {
  Numpad9: 'PageUp', Numpad3: 'PageDown', Numpad1: 'End', Numpad7: 'Home', Numpad4: 'ArrowLeft',
  Numpad8: 'ArrowUp', Numpad6: 'ArrowRight', Numpad2: 'ArrowDown', Numpad0: 'Insert',
  NumpadDecimal: 'Delete',
};
const US_PUNCTUATION = {
  Semicolon: ';', Equal: '=', Comma: ',', Minus: '-', Period: '.', Slash: '/', Backquote: '`',
  BracketLeft: '[', Backslash: '\\', BracketRight: ']', Quote: "'",
};
const MODIFIER_VALUES = [[SHIFT, '\uE008'], [CTRL, '\uE009'], [ALT, '\uE00A'], [META, '\uE03D']];
// Keys an engine cannot type although WebDriver names them. (WebKitGTK
// keeps a real F11 for its own full screen; WebDriver's F11 goes to the page
// all the same, so the game's path is tested.)
const UNTYPABLE = {
  webkit: { NumpadEnter: 'WebKitWebDriver types it as the main Enter key' },
};

// The WebDriver key value that types exactly this key and code in this
// engine, or null with the reason in `why`.
function webdriverValue({ key, code }) {
  const refused = UNTYPABLE[ENGINE]?.[code];
  if (refused) return { value: null, why: refused };
  let value = null;
  const fn = /^F([1-9]|1[0-2])$/.exec(code);
  const pad = /^Numpad([0-9])$/.exec(code);
  if (fn && key === code) value = String.fromCharCode(0xe031 + Number(fn[1]) - 1);
  else if (WEBDRIVER_NAMED[code]?.[0] === key) value = WEBDRIVER_NAMED[code][1];
  else if (pad && key === pad[1]) value = String.fromCharCode(0xe01a + Number(pad[1]));
  else if (code === 'NumpadDecimal' && key === '.') value = '\uE028';
  else if (WEBDRIVER_KEYPAD_OFF[code] === key) {
    value = String.fromCharCode(0xe054 + Object.keys(WEBDRIVER_KEYPAD_OFF).indexOf(code));
  } else if (/^Key[A-Z]$/.test(code) && key.toUpperCase() === code.slice(3)) value = key;
  else if (/^Digit[0-9]$/.test(code) && key === code.slice(5)) value = key;
  else if (US_PUNCTUATION[code] === key) value = key;
  return value ? { value, why: '' } : { value: null, why: 'WebDriver has no key value for that key and code' };
}

// Keys WebKit gets from its X server where WebDriver cannot type them, by
// code: the key the page sees, the X keysym. NumLock is the X server's own,
// so a keypad key typed there after it would follow it (WebDriver's keypad
// values name their meaning and do not).
const X_KEYS = { NumpadEnter: ['Enter', 'KP_Enter'], NumLock: ['NumLock', 'Num_Lock'] };

function xKeysym({ key, code, modifiers = 0 }) {
  if (ENGINE !== 'webkit' || modifiers) return null;
  const x = X_KEYS[code];
  return x && x[0] === key ? x[1] : null;
}

// Whether this engine's way of typing can give the page exactly this key
// and code (Chromium's can give any pair); `why` says why not.
function typable(k) {
  if (engine.cdp || xKeysym(k)) return { ok: true, why: '' };
  const { value, why } = webdriverValue(k);
  return { ok: value !== null, why };
}

function mustType(k) {
  const { value, why } = webdriverValue(k);
  if (value === null) throw new Error(`${engine.name} cannot type key ${JSON.stringify(k.key)} code ${k.code}: ${why}`);
  return value;
}

async function webdriverActions(page, actions) {
  if (ENGINE === 'webkit') return page.keyActions(actions);
  for (const a of actions) {
    if (a.type === 'keyDown') await page.keyboard.down(a.value);
    else await page.keyboard.up(a.value);
  }
}

// The keys WebDriver holds down on this page.
function heldKeys(page) {
  if (!page.tvHeld) page.tvHeld = new Set();
  return page.tvHeld;
}

// One key press as the browser's input pipeline delivers it: `key` and
// `code` explicitly, so a test can play any layout and NumLock state (in
// Chromium; the others type what typable() allows). `keyCode` is the legacy
// code the browser's own default actions (scrolling) go by: Chromium is told
// it, the others know it. With `keyUp` false the key stays down, and a
// second press of it with `autoRepeat` is its repeat (WebKit: see hold()).
async function press(page, { key, code, modifiers = 0, autoRepeat = false, keyUp = true, keyCode }) {
  if (engine.cdp) {
    const base = { key, code, modifiers };
    if (keyCode !== undefined) base.windowsVirtualKeyCode = base.nativeVirtualKeyCode = keyCode;
    await page.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base, autoRepeat });
    if (keyUp) await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    return;
  }
  const keysym = xKeysym({ key, code, modifiers });
  if (keysym) {
    if (autoRepeat || !keyUp) throw new Error(`${code} is typed on the X server: only whole presses`);
    return page.xPress(keysym);
  }
  const value = mustType({ key, code });
  const held = heldKeys(page);
  if (autoRepeat && ENGINE === 'webkit') {
    throw new Error('WebKitWebDriver sends no repeated key-down: hold the key with hold()');
  }
  if (autoRepeat !== held.has(value)) {
    throw new Error(`key ${code}: ${autoRepeat ? 'a repeat of a key not held' : 'pressed while held'}`);
  }
  // Modifiers go down first and up last, unless held already (or the key
  // is the modifier itself).
  const extra = MODIFIER_VALUES.filter(([bit, v]) => modifiers & bit && v !== value && !held.has(v))
    .map(([, v]) => v);
  const actions = [...extra.map((v) => ({ type: 'keyDown', value: v })), { type: 'keyDown', value }];
  if (keyUp) actions.push({ type: 'keyUp', value });
  actions.push(...extra.reverse().map((v) => ({ type: 'keyUp', value: v })));
  await webdriverActions(page, actions);
  if (keyUp) held.delete(value);
  else held.add(value);
}

async function release(page, { key, code }) {
  if (engine.cdp) {
    await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers: 0 });
    return;
  }
  const value = mustType({ key, code });
  await webdriverActions(page, [{ type: 'keyUp', value }]);
  heldKeys(page).delete(value);
}

// X keysyms for the keys a suite holds down in WebKit.
const KEYSYMS = {
  ArrowLeft: 'Left', ArrowUp: 'Up', ArrowRight: 'Right', ArrowDown: 'Down', Enter: 'Return',
  KeyZ: 'z', KeyX: 'x',
};

// A key held down long enough for at least `repeats` auto-repeats, then
// let go: Chromium is sent repeated key-downs flagged as repeats, Firefox
// the same key-down again (WebDriver makes that a repeat), and WebKit's key
// is held on its X server, whose own auto-repeat sends them. Gives how many
// key-downs the page was sent in all; in WebKit a repeat may slip in before
// the release, so that can be more than 1 + repeats.
async function hold(page, k, repeats) {
  if (ENGINE === 'webkit') {
    mustType(k);
    const keysym = KEYSYMS[k.code];
    if (!keysym) throw new Error(`hold(): no X keysym for ${k.code}`);
    const seen = await page.holdKey(keysym, k.code, 1 + repeats);
    return seen.downs;
  }
  await press(page, { ...k, keyUp: false });
  for (let i = 0; i < repeats; i++) await press(page, { ...k, autoRepeat: true, keyUp: false });
  await release(page, k);
  return 1 + repeats;
}

// ---- Pixels -------------------------------------------------------------

// The canvas's own pixels as R, G, B bytes, row by row: the form
// tv_render_keys writes.
async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) {
      s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    }
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// The frame the game shows after `codes` (Windows key codes), drawn without
// a window by the native build.
function reference(codes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-ref-'));
  try {
    const keys = path.join(dir, 'keys.txt');
    const out = path.join(dir, 'frame.rgb');
    fs.writeFileSync(keys, codes.join('\n') + '\n');
    childProcess.execFileSync(setting('TV_RENDER_KEYS'), [out, '--keys', keys], { stdio: 'pipe' });
    const rgb = fs.readFileSync(out);
    assert.equal(rgb.length, width() * height() * 3, 'tv_render_keys wrote a frame of the wrong size');
    return rgb;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// How two frames differ, for a failure message.
function describeDifference(actual, expected, width) {
  if (actual.length !== expected.length) return `${actual.length} bytes, expected ${expected.length}`;
  let count = 0;
  let first = -1;
  for (let i = 0; i < actual.length; i += 3) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 3;
      ++count;
    }
  }
  if (count === 0) return 'equal';
  const hex = (b, i) => b.subarray(i * 3, i * 3 + 3).toString('hex');
  return `${count} pixels differ, the first at (${first % width}, ${Math.floor(first / width)}): ` +
    `#${hex(actual, first)} instead of #${hex(expected, first)}`;
}

// Keeps pictures of a failed comparison where TV_WEB_ARTIFACTS says.
function keepPictures(label, pictures) {
  const dir = process.env.TV_WEB_ARTIFACTS;
  if (!dir) return '';
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, rgb] of Object.entries(pictures)) {
    fs.writeFileSync(path.join(dir, `${label}-${name}.png`), encodePng(rgb, width(), height(), 3));
  }
  return `; pictures in ${dir}`;
}

// Waits (bounded) until the canvas shows `expected`, and fails with what
// differs otherwise.
async function expectFrame(page, expected, label) {
  let actual = null;
  for (let i = 0; i < 50; i++) {
    await settle(page);
    actual = await canvasRgb(page);
    if (actual.equals(expected)) return;
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  const detail = describeDifference(actual, expected, width());
  const kept = keepPictures(label, { actual, expected });
  assert.fail(`${label}: the canvas does not show the reference frame: ${detail}${kept}`);
}

// ---- PNG ----------------------------------------------------------------

const CRC_TABLE = (() => {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

function crc32(bytes) {
  let c = -1;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function encodePng(pixels, width, height, channels) {
  const rows = Buffer.alloc((width * channels + 1) * height);
  for (let y = 0; y < height; y++) {
    pixels.copy(rows, y * (width * channels + 1) + 1, y * width * channels, (y + 1) * width * channels);
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = channels === 4 ? 6 : 2;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// 8-bit RGB or RGBA PNGs without interlacing (what Chromium and canvas
// toDataURL write), as { width, height, rgba }.
function decodePng(png) {
  assert.equal(png.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'not a PNG');
  let offset = 8;
  let width = 0, height = 0, type = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const kind = png.toString('latin1', offset + 4, offset + 8);
    const data = png.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.equal(data[8], 8, 'PNG bit depth');
      type = data[9];
      assert.ok(type === 2 || type === 6, `PNG colour type ${type}`);
      assert.equal(data[12], 0, 'interlaced PNG');
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(prev);
  }
  return { width, height, rgba: out };
}

module.exports = {
  get WIDTH() { return width(); },
  get HEIGHT() { return height(); },
  get facts() { return facts(); },
  ALT, CTRL, META, SHIFT, ENGINE, engine,
  setting, serve, launch, session, suiteSession, newPage, problems, openGame, settle, press, release, hold, typable,
  canvasRgb, reference, describeDifference, keepPictures, expectFrame, encodePng, decodePng,
};
