// Lighthouse (mobile, its default) on the site's page and on the floor page,
// both served from 127.0.0.1 with Debian's Chromium: the four category
// scores side by side. Accessibility, best practices and SEO must be 100;
// performance is a figure to set beside the floor page's.
//   node bench/web/lighthouse.js SITE_DIR     (NODE_PATH: puppeteer-core;
//                                              LIGHTHOUSE: its command)
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('../../tests/web/harness.js');
const floorPage = require('./floor_page.js');

const site = path.resolve(process.argv[2] || '');
const lighthouse = process.env.LIGHTHOUSE;
if (!process.argv[2] || !fs.existsSync(path.join(site, 'index.html')) || !lighthouse) {
  console.error('usage: LIGHTHOUSE=lighthouse node bench/web/lighthouse.js SITE_DIR');
  process.exit(2);
}
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

// Run beside this process's own servers, which must go on answering.
function run(command, args, env) {
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(command, args, { stdio: ['ignore', 'ignore', 'inherit'], env });
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`${command} ended with ${code}`))));
  });
}

async function audit(url, dir) {
  const out = path.join(dir, 'report.json');
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  await run(lighthouse, [url, '--quiet', '--output=json', `--output-path=${out}`,
    `--only-categories=${CATEGORIES.join(',')}`, `--chrome-flags=${flags.join(' ')}`],
  { ...process.env, CHROME_PATH: h.setting('CHROMIUM', '/usr/bin/chromium') });
  const report = JSON.parse(fs.readFileSync(out, 'utf8'));
  const scores = Object.fromEntries(CATEGORIES.map((c) => [c, Math.round(report.categories[c].score * 100)]));
  // What kept a category below 100, for the log.
  const missing = [];
  for (const c of CATEGORIES.slice(1)) {
    for (const ref of report.categories[c].auditRefs) {
      const a = report.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1) missing.push(`${c}: ${a.id} (${a.title})`);
    }
  }
  return { scores, missing };
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tv-web-lighthouse-'));
  fs.writeFileSync(path.join(dir, 'floor.html'), floorPage(site));
  const game = await h.serve(site, '/game/');
  const floor = await h.serve(dir, '/floor/');
  try {
    const results = [['game', await audit(game.url, dir)], ['floor', await audit(`${floor.url}floor.html`, dir)]];
    console.log('Lighthouse 12 (mobile), scores');
    console.log(`  ${''.padEnd(6)} ${CATEGORIES.map((c) => c.padStart(15)).join('')}`);
    for (const [name, r] of results) {
      console.log(`  ${name.padEnd(6)} ${CATEGORIES.map((c) => String(r.scores[c]).padStart(15)).join('')}`);
    }
    const [, mine] = results[0];
    if (mine.missing.length) {
      console.log(`below 100: ${mine.missing.join('; ')}`);
      process.exitCode = 1;
    }
  } finally {
    await game.close();
    await floor.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
