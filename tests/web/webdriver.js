// WebKitGTK through its W3C WebDriver server (WebKitWebDriver, which starts
// MiniBrowser), on a private Xvfb display: a small client with the part of
// puppeteer's Page that the suites use, so they run unchanged.
//
// Where the engine differs from the others, this file routes around it:
// - MiniBrowser in automation mode reports no console output, so listeners
//   put in front of the page's own scripts record errors (instrument());
// - WebDriver has no repeated key-down: a held key is held on the X server,
//   whose own auto-repeat sends the repeats (holdKey()); the keys its
//   driver cannot type (keypad Enter, NumLock) are typed there too
//   (xPress());
// - WebDriver's right button is let go without the page seeing it (its
//   buttons stay 2 ever after), so a right click is made on the X server
//   (xMouse());
// - an element screenshot of a canvas comes back black above a row that
//   depends on the viewport, so pictures are cut from the viewport's.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');

// Debian installs MiniBrowser with the library, in its multiarch folder.
function miniBrowser() {
  for (const dir of fs.readdirSync('/usr/lib')) {
    const file = `/usr/lib/${dir}/webkit2gtk-4.1/MiniBrowser`;
    if (fs.existsSync(file)) return file;
  }
  return null;
}

function delay(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Waits (bounded) until `check` gives something true, and returns it.
async function until(check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await delay(20);
  }
}

// A private X server; its number comes back through -displayfd, so two
// runs never race for one. Key repeat starts after 200 ms, every 30 ms.
async function startXvfb(width, height) {
  const server = childProcess.spawn('Xvfb', [
    '-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp',
    '-ardelay', '200', '-arinterval', '30',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (d) => { errors += d; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    server.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(`:${out.trim()}`);
    });
    server.on('error', (e) => reject(new Error(`Xvfb could not start (Debian: apt-get install xvfb): ${e.message}`)));
    server.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}: ${errors}`)));
  });
  return { display, stop: () => stopProcess(server) };
}

function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// WebKit's web processes run in a bubblewrap sandbox; where the machine
// does not allow one (a container without user namespaces), the browser
// cannot show a page at all, so there, and only there, it goes without.
function sandboxWorks() {
  try {
    childProcess.execFileSync('bwrap', ['--ro-bind', '/', '/', '--unshare-all', 'true'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

class WebDriverError extends Error {}

// One WebDriver session: one MiniBrowser, with a window for each page.
class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async send(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      const v = answer.value || {};
      throw new WebDriverError(`WebDriver ${method} ${path}: ${v.error}: ${v.message}`);
    }
    return answer.value;
  }
}

// Listeners for what would otherwise go unseen: uncaught errors, rejected
// promises and console errors, kept on the window for the harness to read.
// They go in front of the page's own scripts.
const PROBLEM_LISTENERS = `<script>(function () {
  var problems = window.__tvProblems = [];
  // The page's service worker would serve it again from its cache, without
  // these listeners and the suite's scripts: here it gets none.
  try { delete Navigator.prototype.serviceWorker; } catch (e) {}
  addEventListener('error', function (e) {
    problems.push(e.error ? 'uncaught: ' + e.message : 'failed to load: ' + (e.target.src || e.target.href));
  }, true);
  addEventListener('unhandledrejection', function (e) { problems.push('uncaught: ' + e.reason); });
  var error = console.error, assert = console.assert;
  console.error = function () {
    problems.push('console error: ' + Array.prototype.join.call(arguments, ' '));
    return error.apply(console, arguments);
  };
  console.assert = function (ok) {
    if (!ok) problems.push('console assert: ' + Array.prototype.slice.call(arguments, 1).join(' '));
    return assert.apply(console, arguments);
  };
})();</script>`;

// The page with the listeners and what the suite asked to run first
// (evaluateOnNewDocument), right after <head>.
function instrument(html, scripts = []) {
  const extra = scripts.map((s) => `<script>${s}</script>`).join('');
  const at = html.search(/<head[^>]*>/i);
  if (at < 0) return PROBLEM_LISTENERS + extra + html;
  const end = html.indexOf('>', at) + 1;
  return html.slice(0, end) + PROBLEM_LISTENERS + extra + html.slice(end);
}

// Functions (or their source) travel as source, called with the arguments
// given.
function script(fn, args) {
  return { script: `return (${fn}).apply(null, arguments);`, args };
}

// A page in a MiniBrowser window of its own; WebDriver acts on one window
// at a time, so each call first makes its page's window the current one.
class WebKitPage {
  constructor(browser, session, window) {
    this.browser = browser;
    this.session = session;
    this.window = window;
    this.problems = [];
    this.preloads = [];
    this.closed = false;
  }

  async activate() {
    if (this.browser.active !== this) {
      await this.session.send('POST', '/window', { handle: this.window });
      this.browser.active = this;
    }
  }

  async evaluate(fn, ...args) {
    await this.activate();
    return this.session.send('POST', '/execute/sync', script(fn, args));
  }

  async waitForFunction(fn, { timeout = 15000 } = {}, ...args) {
    return until(() => this.evaluate(fn, ...args), `${String(fn).slice(0, 80)}`, timeout);
  }

  async evaluateOnNewDocument(fn, ...args) {
    this.preloads.push(`(${fn}).apply(null, ${JSON.stringify(args)});`);
  }

  // The page is opened through the harness's server (or a copied file),
  // instrumented; anything else is refused rather than run unwatched.
  async goto(url) {
    await this.activate();
    const opened = await this.browser.instrumentedUrl(url, this.preloads);
    await this.session.send('POST', '/url', { url: opened });
    await this.focusWindow();
    await this.collect();
  }

  // Xvfb has no window manager to give MiniBrowser's window the focus, and
  // without it the page has no focus either (document.hasFocus()).
  async focusWindow() {
    const target = await this.browser.xWindow();
    this.browser.xdotool('windowfocus', '--sync', target);
  }

  // Moves what the page recorded into `problems`.
  async collect() {
    const found = await this.evaluate(() => (window.__tvProblems || []).splice(0));
    this.problems.push(...found);
  }

  async title() {
    await this.activate();
    return this.session.send('GET', '/title');
  }

  async $eval(selector, fn, ...args) {
    return this.evaluate(`function (selector, args) {
      var e = document.querySelector(selector);
      if (!e) throw new Error('no element ' + selector);
      return (${fn}).apply(null, [e].concat(args));
    }`, selector, args);
  }

  async $$eval(selector, fn, ...args) {
    return this.evaluate(`function (selector, args) {
      return (${fn}).apply(null, [Array.from(document.querySelectorAll(selector))].concat(args));
    }`, selector, args);
  }

  // A real click through WebDriver's pointer, at the element's centre.
  async click(selector) {
    await this.activate();
    const found = await this.session.send('POST', '/element', { using: 'css selector', value: selector });
    const element = Object.values(found)[0];
    await this.session.send('POST', `/element/${element}/click`, {});
  }

  // The window's size sets the viewport's; the ratio is the browser's own
  // (the GDK scale it was started with), since WebKitGTK cannot emulate one.
  async setViewport({ width, height, deviceScaleFactor = this.browser.dpr }) {
    if (deviceScaleFactor !== this.browser.dpr) {
      throw new Error(`WebKitGTK runs at the ratio it was started with (${this.browser.dpr}), ` +
        `not ${deviceScaleFactor}: launch({ dpr }) instead`);
    }
    await this.activate();
    // The window's frame and toolbar take part of it: grow it until the
    // viewport has the size asked for.
    let rect = { width, height };
    for (let i = 0; i < 4; i++) {
      await this.session.send('POST', '/window/rect', rect);
      const inner = await this.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => resolve([innerWidth, innerHeight]))));
      if (inner[0] === width && inner[1] === height) return;
      rect = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
    }
    throw new Error(`the viewport stays off ${width}x${height}`);
  }

  // The viewport as a PNG, in device pixels.
  async screenshot() {
    await this.activate();
    return Buffer.from(await this.session.send('GET', '/screenshot'), 'base64');
  }

  async bringToFront() {
    await this.activate();
    await this.focusWindow();
  }

  // One WebDriver key action sequence.
  async keyActions(actions) {
    await this.activate();
    await this.session.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  // WebDriver input sources (pointer, wheel) performed together. WebKit
  // takes whole CSS pixels: it cuts the fraction off.
  async inputActions(sources) {
    await this.activate();
    await this.session.send('POST', '/actions', { actions: sources });
  }

  // The X server's pointer moved to the page's CSS pixel (x, y), and
  // buttons pressed or let go there (['down', 3], ['up', 3]): a real
  // mouse, where WebDriver's falls short. Where the page's viewport lies in
  // the window is found once, by a move the page sees.
  async xMouse(x, y, buttons = []) {
    await this.activate();
    const target = await this.browser.xWindow();
    const ratio = this.browser.dpr;
    if (!this.xOrigin) {
      await this.evaluate(() => {
        window.__tvMoved = null;
        window.__tvMoveListener = (e) => { window.__tvMoved = [e.clientX, e.clientY]; };
        window.addEventListener('mousemove', window.__tvMoveListener, true);
      });
      this.browser.xdotool('mousemove', '--window', target, '300', '300');
      const seen = await until(() => this.evaluate(() => window.__tvMoved), 'the page to see the X pointer');
      await this.evaluate(() => window.removeEventListener('mousemove', window.__tvMoveListener, true));
      this.xOrigin = [300 - seen[0] * ratio, 300 - seen[1] * ratio];
    }
    const at = [Math.round(this.xOrigin[0] + x * ratio), Math.round(this.xOrigin[1] + y * ratio)];
    this.browser.xdotool('mousemove', '--window', target, String(at[0]), String(at[1]));
    for (const [what, button] of buttons) {
      this.browser.xdotool(what === 'down' ? 'mousedown' : 'mouseup', String(button));
    }
  }

  // One press of a key on the X server, for keys WebDriver cannot type.
  // Done once the page has seen its key-up, as WebDriver's actions are.
  async xPress(keysym) {
    await this.focusWindow();
    await this.evaluate(() => {
      window.__tvKeyUps = 0;
      window.__tvKeyUpListener = () => { window.__tvKeyUps++; };
      window.addEventListener('keyup', window.__tvKeyUpListener, true);
    });
    // Through XTEST to the focused window, as a keyboard types: not a sent
    // event, which toolkits may treat apart.
    this.browser.xdotool('key', keysym);
    await until(() => this.evaluate(() => window.__tvKeyUps > 0), `the page to see ${keysym}`);
    await this.evaluate(() => window.removeEventListener('keyup', window.__tvKeyUpListener, true));
  }

  // Holds a key on the X server until the page has seen `downs` key-downs
  // of it, its first and the server's repeats, and lets go; gives how many
  // the page saw in all (a repeat may slip in before the release).
  async holdKey(keysym, code, downs) {
    await this.activate();
    await this.evaluate((code) => {
      window.__tvHeld = { code, downs: 0, repeats: 0 };
      window.__tvHeldListener = (e) => {
        if (e.code !== code) return;
        window.__tvHeld.downs++;
        if (e.repeat) window.__tvHeld.repeats++;
      };
      window.addEventListener('keydown', window.__tvHeldListener, true);
    }, code);
    const x = this.browser.xdotool.bind(this.browser);
    await this.focusWindow();
    // XTEST, as in xPress(); the server's auto-repeat then acts on it.
    x('keydown', keysym);
    try {
      await until(() => this.evaluate((n) => window.__tvHeld.downs >= n, downs),
        `${downs} key-downs of a held ${keysym}`);
    } finally {
      x('keyup', keysym);
    }
    await until(() => this.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => resolve(true)))), 'a frame after the release');
    return this.evaluate(() => {
      window.removeEventListener('keydown', window.__tvHeldListener, true);
      return window.__tvHeld;
    });
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    await this.collect().catch(() => {});
    await this.browser.closeWindow(this);
  }
}

// MiniBrowser under WebKitWebDriver on its own Xvfb, at a whole device
// pixel ratio (GDK_SCALE).
class WebKitBrowser {
  static async launch({ dpr = 1, serveFile } = {}) {
    if (!Number.isInteger(dpr)) throw new Error(`WebKitGTK scales by whole factors only, not ${dpr}`);
    const binary = miniBrowser();
    if (!binary) throw new Error('MiniBrowser is missing (Debian: apt-get install webkit2gtk-driver)');
    const xvfb = await startXvfb(2400, 2000);
    const port = await freePort();
    const env = { ...process.env, DISPLAY: xvfb.display, GDK_SCALE: String(dpr), GDK_DPI_SCALE: '1',
      NO_AT_BRIDGE: '1', GTK_A11Y: 'none' };
    delete env.WAYLAND_DISPLAY;
    if (!sandboxWorks()) env.WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS = '1';
    const driver = childProcess.spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let driverErrors = '';
    driver.stderr.on('data', (d) => { driverErrors += d; });
    const failed = new Promise((resolve, reject) => {
      driver.on('error', (e) => reject(new Error(`WebKitWebDriver could not start (Debian: apt-get install webkit2gtk-driver): ${e.message}`)));
    });
    const base = `http://127.0.0.1:${port}`;
    const browser = new WebKitBrowser(xvfb, driver, env, dpr, serveFile);
    try {
      await Promise.race([failed, until(async () => {
        if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${driverErrors}`);
        return fetch(`${base}/status`).then((r) => r.ok, () => false);
      }, 'WebKitWebDriver')]);
      const response = await fetch(`${base}/session`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ capabilities: { alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation'] },
        } } }),
      });
      const answer = await response.json();
      if (!response.ok) throw new Error(`no WebKit session: ${JSON.stringify(answer.value)}`);
      browser.session = new Session(base, answer.value.sessionId);
      browser.version = answer.value.capabilities.browserVersion;
      browser.first = await browser.session.send('GET', '/window');
    } catch (e) {
      await browser.close();
      throw e;
    }
    return browser;
  }

  constructor(xvfb, driver, env, dpr, serveFile) {
    this.xvfb = xvfb;
    this.driver = driver;
    this.env = env;
    this.dpr = dpr;
    this.serveFile = serveFile;
    this.pages = [];
    this.active = null;
  }

  xdotool(...args) {
    return childProcess.execFileSync('xdotool', args, { env: this.env, encoding: 'utf8' }).trim();
  }

  // MiniBrowser's top-level window that shows the active page, found once
  // by a title of its own for a moment (MiniBrowser names its windows after
  // their pages).
  async xWindow() {
    const page = this.active;
    if (page.xWindow) return page.xWindow;
    const token = `tv-window-${process.pid}-${this.pages.indexOf(page)}-${Date.now()}`;
    const title = await page.evaluate((token) => {
      const before = document.title;
      document.title = token;
      return before;
    }, token);
    try {
      page.xWindow = await until(() => {
        try {
          return this.xdotool('search', '--onlyvisible', '--name', token).split('\n')[0];
        } catch {
          return null; // xdotool fails while no window has the name
        }
      }, `MiniBrowser's window for ${token}`);
    } finally {
      await page.evaluate((title) => { document.title = title; }, title);
    }
    return page.xWindow;
  }

  async newPage() {
    // The session's first window serves the first page; later pages get
    // windows of their own.
    let window = this.first;
    this.first = null;
    if (!window) window = (await this.session.send('POST', '/window/new', { type: 'window' })).handle;
    const page = new WebKitPage(this, this.session, window);
    this.pages.push(page);
    await page.activate();
    await page.setViewport({ width: 1000, height: 800 });
    return page;
  }

  // An URL of the page with its listeners in: a page of the harness's
  // server is served instrumented by it; a file is copied beside itself.
  async instrumentedUrl(url, preloads) {
    if (url.startsWith('file://')) {
      const file = new URL(url).pathname;
      const copy = file.replace(/(\.html?)?$/, '.instrumented.html');
      fs.writeFileSync(copy, instrument(fs.readFileSync(file, 'utf8'), preloads));
      return `file://${copy}`;
    }
    if (this.serveFile?.(url, (html) => instrument(html, preloads))) return url;
    throw new Error(`cannot watch ${url} for errors in WebKit: serve it with harness.serve()`);
  }

  async closeWindow(page) {
    this.pages = this.pages.filter((p) => p !== page);
    if (!this.session) return;
    // The session ends with its last window: keep one.
    if (this.pages.length === 0) {
      await page.activate();
      await this.session.send('POST', '/url', { url: 'about:blank' });
      this.first = page.window;
      return;
    }
    await page.activate();
    await this.session.send('DELETE', '/window');
    // WebDriver needs a window of its own to act from.
    this.active = null;
    await this.pages[0].activate();
  }

  async close() {
    if (this.session) {
      await this.session.send('DELETE', '').catch(() => {});
      this.session = null;
    }
    await stopProcess(this.driver);
    await this.xvfb.stop();
  }
}

module.exports = { WebKitBrowser, instrument };
