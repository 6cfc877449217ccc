// The browser login and the dashboard hand-over in a real browser: headless Chromium opens
// what the client hands the desktop, the cloud simulator sends it back to the preview server,
// and the hand-over address works once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  launchBrowser, newContext, watchErrors, assertNoForeignRequests, startLineHost,
} from '../../browser/harness.mjs';

let host, info, browser, context;

const next = () => host.next();
const command = (text) => host.command(text);

async function opened(text) {
  const line = await command(text);
  assert.match(line, /^open /);
  return line.slice(5);
}

before(async () => {
  host = startLineHost(process.env.ZV_CLOUDLOGINHOST);
  info = JSON.parse(await next());
  assert.ok(info.preview > 0);
  browser = await launchBrowser();
  context = await newContext(browser);
});

after(async () => {
  await browser?.close();
  host?.stop();
});

test('the browser login ends on the success page and the client holds the tokens', async () => {
  const authorize = await opened('grant');
  assert.ok(authorize.startsWith(info.simulator + '/oauth/authorize?'), authorize);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const visited = [];
  page.on('request', (req) => {
    if (req.isNavigationRequest()) visited.push(new URL(req.url()).pathname);
  });
  await page.goto(authorize);
  assert.equal(new URL(page.url()).host, `127.0.0.1:${info.preview}`);
  assert.equal(new URL(page.url()).pathname, '/zvoa/done');
  assert.deepEqual(visited, ['/oauth/authorize', '/zvoa', '/zvoa/done']);
  assert.match(await page.textContent('body'), /Success! You can now close this window/);
  assert.equal(await page.title(), 'OAuth Success');
  await page.screenshot({ path: path.join(process.cwd(), 'cloudlogin-success.png') });
  errors.assertClean('on the login pages');

  let state;
  for (let i = 0; i < 100; i++) {
    state = JSON.parse(await command('state'));
    if (state.site) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.equal(state.site, true, 'the code exchange gave the site token');
  assert.equal(await command('exchange'), 'ok');
  assert.deepEqual(JSON.parse(await command('state')), { site: true, cloud: true });
});

test('the dashboard hand-over posts the cloud token once', async () => {
  const address = await opened('dashboard');
  assert.ok(address.startsWith(`http://127.0.0.1:${info.preview}/zvloud/settoken_`), address);
  const page = await context.newPage();
  const first = await page.goto(address);
  assert.equal(first.headers()['cache-control'], 'no-store');
  assert.equal(first.headers()['referrer-policy'], 'no-referrer');
  await page.waitForURL(`${info.simulator}/auth/kalveroapp`);
  assert.match(await page.textContent('body'), /recorded/);
  assert.deepEqual(JSON.parse(await command('recorded')), { posts: 1, tokenMatches: true });

  const again = await page.goto(address);
  assert.equal(again.status(), 403);
  assert.match(await page.textContent('body'), /Not Allowed/);
  assert.deepEqual(JSON.parse(await command('recorded')), { posts: 1, tokenMatches: true });
  assertNoForeignRequests(context);
});
