// The project's one browser harness: Debian's chromium driven headless by playwright-core,
// pages served by a loopback server of the test that records every request.
// A request to any host but 127.0.0.1 is aborted and fails the test (see assertNoForeignRequests).
import http from 'node:http';
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import readline from 'node:readline';
import { chromium, firefox } from 'playwright-core';

export { chromium };

export const CHROMIUM = process.env.ZV_CHROMIUM || '/usr/bin/chromium';
export const FIREFOX = process.env.ZV_FIREFOX || '/usr/bin/firefox-esr';

// The network is closed; Chromium's own background traffic would only fail or stall.
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-dev-shm-usage',
];

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.xml': 'text/xml; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.svg': 'image/svg+xml',
  '.webp': 'image/webp',
  '.mp3': 'audio/mpeg',
  '.mp4': 'video/mp4',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
};

export function mimeType(file) {
  return MIME[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

/**
 * Starts a static server on 127.0.0.1 at a free port.
 * mounts: { '/': '/some/dir', '/player/': '/other/dir' } (longest prefix wins).
 * routes: { '/exact/path': (req, res) => {...} } answered before the files.
 * headers: added to every file's answer (a Content-Security-Policy, say).
 * Every request is recorded in server.requests as { method, path, time }.
 */
export async function startServer({ mounts = {}, routes = {}, delayMs = 0, headers = {} } = {}) {
  const requests = [];
  const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let pathname;
    try {
      pathname = decodeURIComponent(url.pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    requests.push({ method: req.method, path: pathname, search: url.search, time: performance.now() });
    if (delayMs) await new Promise((r) => setTimeout(r, delayMs));
    const route = routes[pathname];
    if (route) {
      route(req, res, url);
      return;
    }
    const prefix = prefixes.find((p) => pathname.startsWith(p));
    if (prefix === undefined) {
      res.writeHead(404).end('not found');
      return;
    }
    const root = path.resolve(mounts[prefix]);
    const file = path.resolve(root, '.' + '/' + pathname.slice(prefix.length));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let target = file;
    try {
      const st = await fsp.stat(target);
      if (st.isDirectory()) target = path.join(target, 'index.html');
      const body = await fsp.readFile(target);
      res.writeHead(200, {
        'Content-Type': mimeType(target),
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        ...headers,
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  const origin = `http://127.0.0.1:${port}`;
  return {
    port,
    origin,
    requests,
    url: (p = '/') => origin + p,
    /** Paths requested since the last reset, in order. */
    paths: () => requests.map((r) => r.path),
    reset: () => {
      requests.length = 0;
    },
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}

/** Launches headless chromium with a fresh profile (Playwright makes a new user-data dir). */
export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [...CHROMIUM_ARGS, ...extraArgs],
  });
}

/** Launches Debian's Firefox ESR headless, driven over WebDriver BiDi, with a fresh profile. */
export async function launchFirefox() {
  return firefox.launch({ executablePath: FIREFOX, headless: true, channel: 'moz-firefox' });
}

/**
 * launchFirefox, or null with the test marked skipped when the installed Firefox ESR is older than
 * the BiDi commands the locked playwright-core sends (Debian 12 without its security updates has
 * such an ESR). Every other failure to launch fails the test. The Chromium legs of a test cover the
 * same behaviour, so only a Firefox-only fault goes unseen on such a machine, and the skip says so.
 */
export async function launchFirefoxOrSkip(t) {
  try {
    return await launchFirefox();
  } catch (error) {
    if (!/Protocol error \([\w.]+\): unknown command/.test(String(error?.message))) throw error;
    let version = 'installed';
    try {
      version = execFileSync(FIREFOX, ['--version'], { encoding: 'utf8' }).trim();
    } catch {}
    t.skip(`${version} is older than the browser harness needs (it lacks a WebDriver BiDi command: ` +
      `${String(error.message).split('\n')[0]}); install Debian's security updates for a newer ESR`);
    return null;
  }
}

// Pages of the machine itself (file:, data:, blob:) are not network requests.
function isLoopback(url) {
  let u;
  try {
    u = new URL(url);
  } catch {
    return false;
  }
  if (['data:', 'blob:', 'about:', 'file:'].includes(u.protocol)) return true;
  return u.hostname === '127.0.0.1';
}

/**
 * A browser context whose requests to any host but 127.0.0.1 are aborted and recorded.
 * options go to browser.newContext (viewport, deviceScaleFactor, hasTouch ...).
 * With { intercept: false } requests are only recorded: interception holds every request until
 * Node has answered for it, which benches must not count as the page's time (they launch the
 * browser with FOREIGN_HOSTS_UNRESOLVED instead).
 */
export async function newContext(browser, options = {}, { intercept = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
  const foreign = [];
  if (intercept) {
    await context.route(
      (url) => !isLoopback(url.href),
      (route) => {
        if (!foreign.includes(route.request().url())) foreign.push(route.request().url());
        route.abort('blockedbyclient');
      },
    );
  }
  context.on('request', (req) => {
    if (!isLoopback(req.url()) && !foreign.includes(req.url())) foreign.push(req.url());
  });
  context.foreignRequests = foreign;
  return context;
}

/** Chromium switch under which no host but 127.0.0.1 resolves. */
export const FOREIGN_HOSTS_UNRESOLVED = '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1';

export function assertNoForeignRequests(context) {
  assert.deepEqual(context.foreignRequests, [], 'requests to hosts other than 127.0.0.1');
}

/** Records console errors and uncaught page errors of a page. */
export function watchErrors(page) {
  const errors = { console: [], page: [] };
  page.on('console', (msg) => {
    if (msg.type() === 'error') errors.console.push(msg.text());
  });
  page.on('pageerror', (err) => errors.page.push(String(err && err.stack ? err.stack : err)));
  errors.assertClean = (what = '') => {
    assert.deepEqual(errors.page, [], `uncaught page errors ${what}`);
    assert.deepEqual(errors.console, [], `console errors ${what}`);
  };
  errors.clear = () => {
    errors.console.length = 0;
    errors.page.length = 0;
  };
  return errors;
}

/**
 * Touch input through CDP touch events. Points are [{x, y}] in CSS pixels of the page.
 */
export async function touchInput(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 1, radiusY: 1, force: 1 })),
    });
  const t = {
    cdp,
    start: (points) => send('touchStart', points),
    move: (points) => send('touchMove', points),
    end: () => send('touchEnd', []),
    cancel: () => send('touchCancel', []),
    /** One finger from a to b in steps, released at the end unless keep. */
    async swipe(a, b, steps = 10, { keep = false, stepDelayMs = 0 } = {}) {
      await t.start([a]);
      for (let i = 1; i <= steps; i++) {
        const f = i / steps;
        await t.move([{ x: a.x + (b.x - a.x) * f, y: a.y + (b.y - a.y) * f }]);
        if (stepDelayMs) await new Promise((r) => setTimeout(r, stepDelayMs));
      }
      if (!keep) await t.end();
    },
    /** Two fingers around centre c, from distance d0 to d1. */
    async pinch(c, d0, d1, steps = 10) {
      const pts = (d) => [
        { x: c.x - d / 2, y: c.y, id: 0 },
        { x: c.x + d / 2, y: c.y, id: 1 },
      ];
      await t.start(pts(d0));
      for (let i = 1; i <= steps; i++) await t.move(pts(d0 + ((d1 - d0) * i) / steps));
      await t.end();
    },
  };
  return t;
}

/** Changes the device pixel ratio of a live page (the page sees a resolution change). */
export async function setDeviceScaleFactor(page, ratio) {
  const cdp = await page.context().newCDPSession(page);
  const vp = page.viewportSize() || { width: 800, height: 600 };
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: vp.width,
    height: vp.height,
    deviceScaleFactor: ratio,
    mobile: false,
  });
  return cdp;
}

/** A fresh temporary folder, removed by the returned function. */
export async function tempDir(prefix = 'zvbrowser-') {
  const dir = await fsp.mkdtemp(path.join(os.tmpdir(), prefix));
  return { dir, remove: () => fsp.rm(dir, { recursive: true, force: true }) };
}

/** Polls fn in the page until it returns a truthy value (or times out). */
export async function waitForValue(page, fn, arg, timeout = 10000) {
  const handle = await page.waitForFunction(fn, arg, { timeout, polling: 'raf' });
  return handle.jsonValue();
}

export function writeFiles(dir, files) {
  for (const [name, content] of Object.entries(files)) {
    const file = path.join(dir, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, content);
  }
}

/** The source of axe-core, this folder's locked package, for evaluating in a page (a strict
    content security policy refuses it as a script element). */
export function axeSource() {
  return fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
}

/** A helper program of the test that answers a line at a time on its standard output. next()
    gives its next line; once the program has ended, next() fails at once with its status and the
    end of its standard error rather than leaving the test to wait out its bound. */
export function startLineHost(program, args = []) {
  const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => {
    process.stderr.write(chunk);
    errors = (errors + chunk).slice(-3000);
  });
  let failedToStart = null;
  const ended = new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve(signal ? `ended by ${signal}` : `ended with status ${code}`));
    child.on('error', (error) => {
      failedToStart = error;
      resolve(`could not be started: ${error.message}`);
    });
  });
  const lines = readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  async function next() {
    const { value, done } = failedToStart ? { done: true } : await lines.next();
    if (!done) return value;
    const how = await ended;
    throw new Error(`${path.basename(program)} ${how}${errors ? `; its standard error ends:\n${errors}` : ''}`);
  }
  return {
    child,
    next,
    async command(text) {
      child.stdin.write(text + '\n');
      return next();
    },
    stop() {
      child.stdin.end();
      child.kill();
    },
  };
}
