// The page as a player sees it in play, for the README: the site served,
// a few moves made, the browser's viewport saved as a PNG.
//   node tests/web/shot.js SITE_DIR OUT.png     (NODE_PATH: puppeteer-core)
'use strict';

const h = require('./harness.js');

async function main() {
  const [site, out] = process.argv.slice(2);
  if (!site || !out) {
    console.error('usage: node tests/web/shot.js SITE_DIR OUT.png');
    process.exit(2);
  }
  const server = await h.serve(site);
  const browser = await h.launch();
  try {
    const page = await h.newPage(browser, { width: 920, height: 600 });
    await h.openGame(page, server.url);
    // A game under way: a piece put down, the next one in the hand.
    const keys = [
      ['Enter', 'Enter'], ['z', 'KeyZ'], ['Enter', 'Enter'], ['ArrowLeft', 'ArrowLeft'],
      ['ArrowDown', 'ArrowDown'], ['ArrowDown', 'ArrowDown'], ['ArrowDown', 'ArrowDown'],
      ['Enter', 'Enter'], ['z', 'KeyZ'], ['ArrowDown', 'ArrowDown'], ['ArrowDown', 'ArrowDown'],
      ['Enter', 'Enter'],
    ];
    for (const [key, code] of keys) await h.press(page, { key, code });
    await h.settle(page);
    await page.screenshot({ path: out });
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
