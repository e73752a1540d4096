// The floor page: the site's page without the game (its code, its wasm and
// the loader that runs them), and floor.js at the end of the body, where the
// canvas is in place. The same text, styles and canvas as the game's page,
// so what differs is the game.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

module.exports = function floorPage(site) {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const code = html.indexOf('<script type="text/x-tilvornade"');
  const loader = html.indexOf('<script>', code);
  const end = html.indexOf('</script>', loader);
  if (code < 0 || loader < 0 || end < 0 || !html.includes('</body>')) {
    throw new Error('index.html has no game in it');
  }
  const script = fs.readFileSync(path.join(__dirname, 'floor.js'), 'utf8');
  const page = html.slice(0, code) + html.slice(end + '</script>'.length);
  return page.replace('</body>', `<script>\n${script}</script>\n</body>`);
};
