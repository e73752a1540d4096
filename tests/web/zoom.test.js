// Exact at every zoom: at each device pixel ratio a browser's zoom or a
// phone gives, every game pixel is a whole, equal block of device pixels,
// the frame is exactly the factor times its size, and the page's background
// shows neither inside it nor in place of a column or row at its edges.
// Runs in every engine that can set a page's ratio (TV_WEB_ENGINE).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const h = require('./harness.js');

// The quarter steps of a browser's zoom on a plain screen and on a doubled
// one, the common phone ratios, and 110 %.
const RATIOS = [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3, 2.625, 3.5, 1.1];
const BACKGROUND = [0x20, 0x20, 0x20];

// One server of the site and one browser for all of this suite's tests.
const suite = h.suiteSession();

for (const dpr of RATIOS) {
  test(`device pixel ratio ${dpr}: whole equal blocks, nothing of the page between or beside them`, async () => {
    const page = await h.newPage(suite.browser, { width: 800, height: 700, dpr });
    await h.openGame(page, suite.server.url);
    // Somewhere into a game, so that the frame has edges everywhere.
    const keys = [13, 90, 13];
    for (const [key, code] of [['Enter', 'Enter'], ['z', 'KeyZ'], ['Enter', 'Enter']]) {
      await h.press(page, { key, code });
    }
    const frame = h.reference(keys);
    await h.expectFrame(page, frame, `zoom-${dpr}`);
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, dpr: window.devicePixelRatio };
    });
    assert.ok(Math.abs(box.dpr - dpr) < 1e-3, `ratio ${box.dpr}`);
    const factor = Math.round((box.width * box.dpr) / h.WIDTH);
    assert.ok(factor >= 1);
    // The desktop's rule: a factor once the ratio is within a quarter of it.
    assert.equal(factor, Math.floor(dpr + 0.25), `factor ${factor}`);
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
      fs.writeFileSync(path.join(dir, `zoom-${dpr}.png`), h.encodePng(shot.rgba, shot.width, shot.height, 4));
    }
    assert.equal(bad, 0, `${bad} device pixels are not their game pixel's colour,${first}`);
    assert.deepEqual(await h.problems(page), []);
    await page.close();
  });
}
