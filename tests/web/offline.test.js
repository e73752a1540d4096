// The page as an installed app in Chromium: its manifest and icons, the
// service worker that keeps it for offline play, its update rule, and none
// of it where a browser allows no worker (file://, plain http from another
// machine), where the page must still play.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

const site = h.setting('TV_WEB_SITE');

// A copy of the site in a folder of its own, served under a path of its
// own, so a test can change or stop it, and a browser for the test (`args`
// for Chromium): { dir, server, browser }.
async function servedCopy(t, { prefix = '/apps/tilvornade/', args = [] } = {}) {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-app-'));
  fs.cpSync(site, top, { recursive: true });
  t.after(() => fs.rmSync(top, { recursive: true, force: true }));
  return { dir: top, ...await h.session(t, { root: top, prefix, args }) };
}

// Plays a few keys and compares the frames: the page is the game.
async function plays(page, label) {
  await page.waitForFunction(() => window.Module && Module.framesShown >= 1, { timeout: 15000 });
  await h.settle(page);
  await h.expectFrame(page, h.reference([]), `${label}-title`);
  const keys = [['Enter', 'Enter', 13], ['z', 'KeyZ', 90], ['Enter', 'Enter', 13]];
  for (const [key, code] of keys) await h.press(page, { key, code });
  await h.expectFrame(page, h.reference(keys.map((k) => k[2])), `${label}-after-keys`);
}

async function workerReady(page) {
  return page.evaluate(async () => {
    const { active } = await navigator.serviceWorker.ready;
    // Ready comes with the worker activating; its caches are done once it
    // is activated.
    if (active.state === 'activating') {
      await new Promise((resolve) => active.addEventListener('statechange', resolve, { once: true }));
    }
    return active.state;
  });
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
const version = (dir) => /const VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];

test('the manifest makes the page installable, with crisp icons and a maskable one', async (t) => {
  const { dir, server, browser } = await servedCopy(t);
  const page = await h.newPage(browser);
  await h.openGame(page, server.url);
  assert.equal(await workerReady(page), 'activated');
  const { installabilityErrors } = await page.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, h.facts.name);
  assert.equal(manifest.short_name, h.facts.name);
  assert.equal(await page.title(), h.facts.name);
  assert.equal(manifest.display, 'standalone');
  const background = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  const hex = (c) => `#${c.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('')}`;
  assert.equal(manifest.background_color, hex(background));
  assert.equal(manifest.theme_color, hex(background));
  const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
  assert.deepEqual(sizes, ['192x192 any', '512x512 any', '512x512 maskable']);

  const dump = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-icon-')), 'icon.rgba');
  childProcess.execFileSync(h.setting('TV_ICON_DUMP'), [dump]);
  const built = fs.readFileSync(dump);
  fs.rmSync(path.dirname(dump), { recursive: true, force: true });
  for (const icon of manifest.icons) {
    const png = h.decodePng(fs.readFileSync(path.join(dir, icon.src)));
    const side = Number(icon.sizes.split('x')[0]);
    assert.deepEqual([png.width, png.height], [side, side], icon.src);
    if (icon.purpose === 'any') {
      // The built-in 32 by 32 icon, each pixel a whole square.
      const factor = side / 32;
      let bad = 0;
      for (let y = 0; y < side; y++) {
        for (let x = 0; x < side; x++) {
          const s = (Math.floor(y / factor) * 32 + Math.floor(x / factor)) * 4;
          if (!png.rgba.subarray((y * side + x) * 4, (y * side + x) * 4 + 4).equals(built.subarray(s, s + 4))) bad++;
        }
      }
      assert.equal(bad, 0, `${icon.src}: ${bad} pixels are not the built-in icon's`);
    } else {
      // Opaque everywhere, and all of the picture inside the safe zone: out
      // of the middle circle of 40 % of the side, one colour.
      const at = (x, y) => png.rgba.readUInt32BE((y * side + x) * 4);
      const outside = at(0, 0);
      let bad = 0;
      let opaque = true;
      for (let y = 0; y < side; y++) {
        for (let x = 0; x < side; x++) {
          if ((png.rgba[(y * side + x) * 4 + 3]) !== 255) opaque = false;
          const r = Math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2);
          if (r > 0.4 * side && at(x, y) !== outside) bad++;
        }
      }
      assert.ok(opaque, `${icon.src} is not opaque`);
      assert.equal(bad, 0, `${icon.src}: ${bad} pixels of the picture lie outside the safe zone`);
      assert.ok(new Set(Array.from({ length: side }, (_, i) => at(i, i))).size > 2, `${icon.src} shows no picture`);
    }
  }
  assert.deepEqual(page.problems, []);
});

test('after one visit the page plays offline: reloaded, and in a new tab', async (t) => {
  const { server, browser } = await servedCopy(t);
  const page = await h.newPage(browser);
  await h.openGame(page, server.url);
  assert.equal(await workerReady(page), 'activated');
  // The server is gone: whatever the page needs now comes from the worker.
  await server.close();
  await page.reload({ waitUntil: 'load' });
  await plays(page, 'offline-reload');
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page is not the worker\'s');
  const tab = await h.newPage(browser);
  await tab.goto(server.url, { waitUntil: 'load' });
  await plays(tab, 'offline-new-tab');
  // Under its other name too.
  await tab.goto(`${server.url}index.html`, { waitUntil: 'load' });
  await plays(tab, 'offline-index-html');
  // The failed requests are the worker's update checks of a server that is
  // gone, not the page's.
  for (const p of [page, tab]) {
    assert.deepEqual(p.problems.filter((m) => !/sw\.js/.test(m)), []);
  }
});

test('a new build is fetched in the background and shown on the next visit, never mixed', async (t) => {
  const { dir, server, browser } = await servedCopy(t);
  const page = await h.newPage(browser);
  await h.openGame(page, server.url);
  assert.equal(await workerReady(page), 'activated');
  const first = version(dir);
  assert.ok((await cacheNames(page)).some((n) => n.endsWith(` ${first}`)), 'the first version is not kept');

  // The next build: another page (a changed description stands for any
  // change) and so another version of the worker's file list.
  const index = path.join(dir, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  const changed = html.replace(/<meta name="description" content="/, '$&New build. ');
  assert.notEqual(changed, html);
  fs.writeFileSync(index, changed);
  const second = first.split('').reverse().join('');
  const worker = path.join(dir, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(first, second));
  const description = () => page.$eval('meta[name="description"]', (m) => m.content);

  // This visit still shows the version the worker keeps, whole, and plays.
  await page.reload({ waitUntil: 'load' });
  assert.doesNotMatch(await description(), /New build/);
  await plays(page, 'update-old-version');
  // Meanwhile the new one arrives, complete, and takes the old one's place.
  await page.waitForFunction(async (v1, v2) => {
    const names = await caches.keys();
    return names.some((n) => n.endsWith(` ${v2}`)) && !names.some((n) => n.endsWith(` ${v1}`));
  }, { timeout: 15000 }, first, second);
  // The next visit shows it.
  await page.reload({ waitUntil: 'load' });
  assert.match(await description(), /^New build\. /);
  await plays(page, 'update-new-version');
  assert.deepEqual(page.problems, []);
});

test('no worker and no manifest from file:// or from plain http elsewhere, and the page plays', async (t) => {
  // A name that is not this machine's: plain http there is no secure
  // context, as for a phone trying a server on the local network.
  const { dir: top, server, browser } = await servedCopy(t,
    { prefix: '/', args: ['--host-resolver-rules=MAP tilvornade.test 127.0.0.1'] });
  const port = new URL(server.url).port;
  for (const url of [`file://${path.join(top, 'index.html')}`, `http://tilvornade.test:${port}/`]) {
    const page = await h.newPage(browser);
    await page.goto(url, { waitUntil: 'load' });
    await plays(page, url.startsWith('file') ? 'file' : 'lan');
    const state = await page.evaluate(async () => ({
      manifest: document.querySelectorAll('link[rel="manifest"]').length,
      // From file:// a browser has no workers to list at all.
      workers: navigator.serviceWorker
        ? await navigator.serviceWorker.getRegistrations().then((r) => r.length, () => 0) : 0,
    }));
    assert.deepEqual(state, { manifest: 0, workers: 0 }, url);
    assert.deepEqual(page.problems, [], url);
    await page.close();
  }
  // Nothing was asked for but the page.
  assert.deepEqual(server.requests, ['/']);
});
