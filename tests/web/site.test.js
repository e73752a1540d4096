// The built site as files: small, self-contained, relative, and working
// from any static server, under any path, from a copied folder and from
// file://.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

const site = h.setting('TV_WEB_SITE');

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(path.join(dir, e.name)).map((f) => path.join(e.name, f)) : [e.name]);
}

test('the whole site is at most 200 KiB', () => {
  const sizes = files(site).map((f) => fs.statSync(path.join(site, f)).size);
  const total = sizes.reduce((a, b) => a + b, 0);
  assert.ok(total <= 200 * 1024, `${total} bytes`);
});

test('the site is one page with the game in it, and nothing from elsewhere', () => {
  // Beside the page only what installing and offline play take
  // (offline.test.js).
  assert.deepEqual(files(site).sort(), ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
    'index.html', 'manifest.webmanifest', 'sw.js']);
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  assert.match(html, /<script type="text\/x-tilvornade" id="game-code">var Module/);
  assert.ok(html.includes(`<title>${h.facts.name}</title>`), "the page's title is not the game's name");
  // Nothing fetched to play: no font, no library, no second file; the
  // manifest and the worker are named only by the loader, where a browser
  // allows them.
  const plain = html.replace("link.href = 'manifest.webmanifest';", '');
  assert.doesNotMatch(plain, /(src|href)\s*=\s*["'](?!data:)[^"']/);
  assert.doesNotMatch(html, /@[A-Z_]+@/, 'a placeholder of the template is left');
});

test('the page\'s words say how the game is played: keys, mouse and touch', () => {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const text = (pattern, what) => {
    const m = pattern.exec(html);
    assert.ok(m, `the page has no ${what}`);
    return m[1].replace(/\s+/g, ' ');
  };
  const description = text(/<meta name="description" content="([^"]*)">/, 'description');
  for (const word of [/arrows/, /Enter, Z and X/, /mouse/, /finger|touch/, /drag/]) assert.match(description, word);
  // On a touch screen: the board plays too, and the keys that act only
  // when held say so.
  const touch = text(/<p id="touch-hint">([^<]*)<\/p>/, 'touch hint');
  for (const word of [/[Tt]ap the keys/, /tap and drag the pieces on the board/, /hold an arrow/, /hold 0/]) {
    assert.match(touch, word);
  }
  // A click on the board plays now: the hint sends the player beside it.
  const focus = text(/<p id="focus-hint"[^>]*>([^<]*)<\/p>/, 'focus hint');
  assert.match(focus, /^Keys lost: click here or beside the board\.$/);
});

// Opens the game at `url` and plays a few keys against the reference.
async function playAt(browser, url) {
  const page = await h.newPage(browser);
  await h.openGame(page, url);
  await h.expectFrame(page, h.reference([]), 'title');
  const keys = [
    { key: 'Enter', code: 'Enter', vk: 13 },
    { key: 'z', code: 'KeyZ', vk: 90 },
    { key: 'Enter', code: 'Enter', vk: 13 },
  ];
  for (const k of keys) await h.press(page, k);
  await h.expectFrame(page, h.reference(keys.map((k) => k.vk)), 'after-take-out');
  const problems = await h.problems(page);
  await page.close();
  return problems;
}

test('a copied folder served under another path prefix', async (t) => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-copy-'));
  const copy = path.join(top, 'elsewhere');
  fs.cpSync(site, copy, { recursive: true });
  t.after(() => fs.rmSync(top, { recursive: true, force: true }));
  // Only this path serves anything; a page that asked for /tilvornade.js
  // or /index.html would get a 404.
  const { server, browser } = await h.session(t, { root: copy, prefix: '/games/puzzles/tilvornade/' });
  assert.deepEqual(await playAt(browser, server.url), []);
  // Everything the page asked for lies under its own folder.
  assert.deepEqual(server.requests.filter((p) => !p.startsWith('/games/puzzles/tilvornade/')), []);
});

test('the page opened from file://', async (t) => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-file-'));
  fs.cpSync(site, top, { recursive: true });
  const browser = await h.launch();
  t.after(async () => {
    await browser.close();
    fs.rmSync(top, { recursive: true, force: true });
  });
  assert.deepEqual(await playAt(browser, `file://${path.join(top, 'index.html')}`), []);
});

test('served by Python\'s static server, as `./dev.sh web` does', { skip: !h.engine.anyServer &&
  `${h.engine.name}'s page errors are seen only on pages the harness serves` }, async (t) => {
  const server = childProcess.spawn('python3',
    ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const browser = await h.launch();
  t.after(async () => {
    server.kill();
    await browser.close();
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}`)));
  });
  assert.deepEqual(await playAt(browser, `http://127.0.0.1:${port}/`), []);
});
