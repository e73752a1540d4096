// What every web suite shares: a plain static server for the site, headless
// Chromium through puppeteer-core, keys sent through the DevTools protocol,
// the canvas's pixels, PNG reading and writing, and the reference frames of
// tools/tv_render_keys.
//
// Settings come from the environment (tests/web/CMakeLists.txt sets them):
//   TV_WEB_SITE       the built site (index.html, tilvornade.js)
//   TV_RENDER_KEYS    tv_render_keys of the native build
//   TV_ICON_DUMP      tv_web_icon_dump (the built-in icon as RGBA bytes)
//   TV_WEB_ARTIFACTS  where pictures of a failure go (optional)
//   CHROMIUM          the browser, /usr/bin/chromium unless set
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const WIDTH = 360;
const HEIGHT = 396;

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
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}${prefix}`;
  // The browser keeps its connections open; they must not hold the close up.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections?.();
  });
  return { url, requests, close };
}

// ---- Browser ------------------------------------------------------------

async function launch(extraArgs = []) {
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

// A page that records everything that went wrong on it: console errors,
// uncaught exceptions, failed or refused requests.
async function newPage(browser, { width = 1000, height = 800, dpr = 1 } = {}) {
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
  page.cdp = await page.createCDPSession();
  return page;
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

// One key press as the browser's input pipeline delivers it: `key` and
// `code` explicitly, so a test can play any layout and NumLock state.
// `keyCode` is the legacy code the browser's own default actions (scrolling)
// go by.
async function press(page, { key, code, modifiers = 0, autoRepeat = false, keyUp = true, keyCode }) {
  const base = { key, code, modifiers };
  if (keyCode !== undefined) base.windowsVirtualKeyCode = base.nativeVirtualKeyCode = keyCode;
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base, autoRepeat });
  if (keyUp) await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

async function release(page, { key, code, modifiers = 0 }) {
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers });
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
    assert.equal(rgb.length, WIDTH * HEIGHT * 3, 'tv_render_keys wrote a frame of the wrong size');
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
    fs.writeFileSync(path.join(dir, `${label}-${name}.png`), encodePng(rgb, WIDTH, HEIGHT, 3));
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
  const detail = describeDifference(actual, expected, WIDTH);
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
  WIDTH, HEIGHT, ALT, CTRL, META, SHIFT,
  setting, serve, launch, newPage, openGame, settle, press, release, canvasRgb, reference,
  describeDifference, keepPictures, expectFrame, encodePng, decodePng,
};
