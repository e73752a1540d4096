// The game's facts (its name, the frame size, the keys it reacts to) as the
// native build states them: `tv_render_keys --print-facts`, so the suites
// write none of them again. Asked for on first use, so a script that needs
// none of them (shot.js) runs without the tool.
'use strict';

const childProcess = require('node:child_process');

function readFacts() {
  const tool = process.env.TV_RENDER_KEYS;
  if (!tool) throw new Error('TV_RENDER_KEYS is not set (see tests/web/harness.js)');
  const out = childProcess.execFileSync(tool, ['--print-facts'], { encoding: 'utf8' });
  const facts = Object.fromEntries(out.trim().split('\n').map((line) => {
    const at = line.indexOf('=');
    return [line.slice(0, at), line.slice(at + 1)];
  }));
  for (const name of ['name', 'frame_width', 'frame_height', 'keys']) {
    if (!facts[name]) throw new Error(`tv_render_keys --print-facts gave no ${name}`);
  }
  return {
    name: facts.name,
    frameWidth: Number(facts.frame_width),
    frameHeight: Number(facts.frame_height),
    keys: facts.keys.split(' ').map(Number),
  };
}

let facts = null;
module.exports = () => facts || (facts = readFacts());
