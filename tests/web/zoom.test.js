// Exact at every zoom: at each device pixel ratio a browser's zoom or a
// phone gives, every game pixel is a whole, equal block of device pixels,
// the frame is exactly the factor times its size, and the page's background
// shows neither inside it nor in place of a column or row at its edges.
// The factor is the largest whole one whose frame fits the window, so a
// desktop's scaling of 125 or 150 % shrinks it no more than a plain
// screen's. Runs in every engine that can set a page's ratio
// (TV_WEB_ENGINE).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

// The quarter steps of a browser's zoom on a plain screen and on a doubled
// one, the common phone ratios, and 110 %: [ratio, factor in a window of
// 800 by 760 CSS pixels]. The window's height decides: it leaves about 690
// CSS pixels for the frame below the page's margin and above the focus
// hint, and each factor here is clear of the next by a dozen CSS pixels or
// more, whatever an engine's fonts make of the hint.
const VIEW = { width: 800, height: 760 };
const RATIOS = [[1, 1], [1.25, 2], [1.5, 2], [1.75, 3], [2, 3], [2.25, 3], [2.5, 4], [2.75, 4], [3, 5],
  [2.625, 4], [3.5, 6], [1.1, 1]];
// Desktops of 1920 by 1080 and 2560 by 1440 device pixels at a scaling of
// 100, 125 and 150 %, the window the whole screen: [device width, height,
// ratio, factor]. Each scaling keeps the frame as large on the screen.
const DESKTOPS = [
  [1920, 1080, 1, 2], [1920, 1080, 1.25, 2], [1920, 1080, 1.5, 2],
  [2560, 1440, 1, 3], [2560, 1440, 1.25, 3], [2560, 1440, 1.5, 3],
];
const BACKGROUND = [0x20, 0x20, 0x20];

// One server of the site and one browser for all of this suite's tests.
const suite = h.suiteSession();

// Opens the page at `view` CSS pixels and `dpr`, plays into a game and
// checks the frame's device pixels and one round it at `factor`.
async function checkExact(view, dpr, factor, label) {
  const page = await h.newPage(suite.browser, { ...view, dpr });
  try {
      await h.openGame(page, suite.server.url);
      // Somewhere into a game, so that the frame has edges everywhere.
      const keys = [13, 90, 13];
      for (const [key, code] of [['Enter', 'Enter'], ['z', 'KeyZ'], ['Enter', 'Enter']]) {
        await h.press(page, { key, code });
      }
      const frame = h.reference(keys);
      await h.expectFrame(page, frame, label);
      const box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, dpr: window.devicePixelRatio };
      });
      assert.ok(Math.abs(box.dpr - dpr) < 1e-3, `ratio ${box.dpr}`);
      assert.ok(Math.abs(box.width * box.dpr - h.WIDTH * factor) < 0.05 &&
        Math.abs(box.height * box.dpr - h.HEIGHT * factor) < 0.05,
        `canvas ${box.width}x${box.height} CSS px, not factor ${factor}`);
      // The frame fits the window, and its hint under it.
      const room = await page.evaluate(() => {
        const hint = document.getElementById('focus-hint').getBoundingClientRect();
        return { bottom: hint.bottom, right: document.getElementById('screen').getBoundingClientRect().right,
          width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
      });
      assert.ok(room.right <= room.width && room.bottom <= room.height,
        `the frame does not fit: ${JSON.stringify(room)}`);
      const shot = h.decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
      const left = Math.round(box.left * box.dpr);
      const top = Math.round(box.top * box.dpr);
      assert.ok(Math.abs(box.left * box.dpr - left) < 0.01 && Math.abs(box.top * box.dpr - top) < 0.01,
        `the corner is not on a whole device pixel: ${box.left * box.dpr}, ${box.top * box.dpr}`);
      let bad = 0;
      let first = '';
      // One device pixel round the frame as well: the page's background.
      for (let y = -1; y <= h.HEIGHT * factor; y++) {
        for (let x = -1; x <= h.WIDTH * factor; x++) {
          const inside = x >= 0 && y >= 0 && x < h.WIDTH * factor && y < h.HEIGHT * factor;
          const f = (Math.floor(y / factor) * h.WIDTH + Math.floor(x / factor)) * 3;
          const want = inside ? [frame[f], frame[f + 1], frame[f + 2]] : BACKGROUND;
          const s = ((top + y) * shot.width + left + x) * 4;
          if (shot.rgba[s] !== want[0] || shot.rgba[s + 1] !== want[1] || shot.rgba[s + 2] !== want[2]) {
            if (!bad) first = ` the first at device pixel (${x}, ${y}) of the frame`;
            bad++;
          }
        }
      }
      if (bad && process.env.TV_WEB_ARTIFACTS) {
        const dir = process.env.TV_WEB_ARTIFACTS;
        fs.mkdirSync(dir, { recursive: true });
        fs.writeFileSync(path.join(dir, `${label}.png`), h.encodePng(shot.rgba, shot.width, shot.height, 4));
      }
      assert.equal(bad, 0, `${bad} device pixels are not their game pixel's colour,${first}`);
      assert.deepEqual(await h.problems(page), []);
  } finally {
    await page.close();
  }
}

for (const [dpr, factor] of RATIOS) {
  test(`device pixel ratio ${dpr}: factor ${factor}, whole equal blocks, nothing of the page between or beside them`,
    () => checkExact(VIEW, dpr, factor, `zoom-${dpr}`));
}

for (const [width, height, dpr, factor] of DESKTOPS) {
  test(`a desktop of ${width}x${height} at ${dpr * 100} %: factor ${factor}, every pixel exact`, () => {
    // The window in CSS pixels, as the browser gives it: whole ones.
    const view = { width: Math.floor(width / dpr), height: Math.floor(height / dpr) };
    return checkExact(view, dpr, factor, `desktop-${width}x${height}-${dpr}`);
  });
}
