// A page served over loopback renders in headless chromium without errors,
// and the harness catches requests to other hosts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
  touchInput,
} from './harness.mjs';

let browser, server, tmp;

before(async () => {
  tmp = await tempDir();
  writeFiles(tmp.dir, {
    'index.html': `<!doctype html><html><body style="margin:0">
<div id="box" style="width:100px;height:50px;background:rgb(255,0,0)">hello</div>
<script src="app.js"></script></body></html>`,
    'app.js': `window.touches = 0;
document.addEventListener('touchstart', () => window.touches++);
document.getElementById('box').dataset.ready = 'yes';`,
    'foreign.html': `<!doctype html><img src="http://example.invalid/x.png">`,
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

test('a loopback page renders without console errors', async () => {
  const context = await newContext(browser, { deviceScaleFactor: 2, hasTouch: true });
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(server.url('/index.html'));
  assert.equal(await page.getAttribute('#box', 'data-ready'), 'yes');
  assert.equal(await page.evaluate(() => window.devicePixelRatio), 2);
  const shot = await page.screenshot({ clip: { x: 10, y: 30, width: 1, height: 1 } });
  assert.ok(shot.length > 0);
  const touch = await touchInput(page);
  await touch.swipe({ x: 10, y: 10 }, { x: 60, y: 10 }, 3);
  assert.equal(await page.evaluate(() => window.touches), 1);
  assert.deepEqual(server.paths(), ['/index.html', '/app.js']);
  errors.assertClean();
  assertNoForeignRequests(context);
  await context.close();
});

test('a request to another host is aborted and recorded', async () => {
  const context = await newContext(browser);
  const page = await context.newPage();
  await page.goto(server.url('/foreign.html'));
  await page.waitForLoadState('load');
  assert.deepEqual(context.foreignRequests, ['http://example.invalid/x.png']);
  await context.close();
});
