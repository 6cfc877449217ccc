// Loads a published page from the cloud simulator's hosting in headless chromium: the start view
// shows, no request fails and none leaves 127.0.0.1. A screenshot goes to PUBLISHED_SCREENSHOT.
// Run with: node --test playpublished.mjs, PUBLISHED_URL naming the page.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, newContext, watchErrors, assertNoForeignRequests } from '../../browser/harness.mjs';

const address = process.env.PUBLISHED_URL;
let browser, context;

after(async () => {
  await context?.close();
  await browser?.close();
});

test('the published page plays from the cloud hosting', async () => {
  assert.ok(address && address.startsWith('http://127.0.0.1:'), `PUBLISHED_URL (got ${address})`);
  const origin = new URL(address).origin;
  browser = await launchBrowser();
  context = await newContext(browser, { viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const failed = [];
  const hosts = new Set();
  page.on('request', (r) => hosts.add(new URL(r.url()).origin));
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  await page.goto(address);
  await page.waitForFunction(() => typeof obj !== 'undefined' && obj.getPercentLoaded() >= 1, null, { timeout: 30000 });
  await page.waitForFunction(() => !obj.getIsLoading(), null, { timeout: 20000 });
  assert.deepEqual(await page.evaluate(() => [obj.getX(), obj.getY()]), [0, 1]);
  if (process.env.PUBLISHED_SCREENSHOT) await page.screenshot({ path: process.env.PUBLISHED_SCREENSHOT });
  assert.deepEqual(failed, []);
  assert.deepEqual([...hosts], [origin]);
  assertNoForeignRequests(context);
  errors.assertClean('while playing');
});
