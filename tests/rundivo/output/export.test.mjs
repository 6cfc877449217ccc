// An exported output in headless chromium: a project of synthetic views exported with
// tiles through the built-in page, served over loopback. The start view shows, a drag
// turns, and nothing fails on the way.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, waitForValue,
} from '../../browser/harness.mjs';
import { decodePng } from '../../player/pngread.mjs';

const buildDir = process.env.ZV_BUILD_DIR;
let browser, server, tmp;

// The colour of the view at (column, row, state), as the fixture paints it.
const viewColor = (c, r, s) => [40 + ((c * 20) % 200), 60 + ((r * 60) % 180), 80 + ((s * 120) % 160)];

before(async () => {
  tmp = await tempDir('zvexport-');
  execFileSync(path.join(buildDir, 'tests/rundivo/output/tst_zvobjectexport'), ['browserFixture'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', ZV_BROWSER_FIXTURE_DIR: tmp.dir },
    stdio: 'pipe',
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

async function centreColor(page) {
  const shot = decodePng(await page.screenshot({ clip: { x: 390, y: 290, width: 20, height: 20 } }));
  return shot.at(10, 10).slice(0, 3);
}

// Waits until the centre of the player shows the colour of the view.
async function waitForView(page, column, row) {
  const want = viewColor(column, row, 0);
  let got;
  for (let i = 0; i < 100; i++) {
    got = await centreColor(page);
    if (got.every((v, k) => Math.abs(v - want[k]) <= 8)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`view ${column},${row}: centre ${got}, want ${want}`);
}

test('the exported output shows the start view, turns on a drag and loads cleanly', async () => {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const failed = [];
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  await page.goto(server.url('/out/index.html'));
  await waitForValue(page, () => window.obj && obj.getColumnsCount && obj.getColumnsCount() === 8);
  assert.equal(await page.evaluate(() => obj.getErrorMessage()), '');
  assert.equal(await page.evaluate(() => obj.getRowsCount()), 2);
  assert.equal(await page.title(), 'Export check');

  // The start view of the project: column 2, from the tiles.
  assert.deepEqual(await page.evaluate(() => [obj.getX(), obj.getY()]), [2, 0]);
  await waitForView(page, 2, 0);
  assert.ok(server.paths().some((p) => /^\/out\/tiles\/c2_l\d+_\d+_\d+\.jpg$/.test(p)), 'tiles of view 2 requested');

  // A drag to the left turns the object: the view follows.
  await page.mouse.move(500, 300);
  await page.mouse.down();
  await page.mouse.move(300, 300, { steps: 10 });
  await page.mouse.up();
  // Without mass simulation the turn ends with the drag.
  const [column, row] = await page.evaluate(() => [obj.getX(), obj.getY()]);
  assert.notEqual(column, 2);
  assert.equal(row, 0);
  await waitForView(page, column, row);
  assert.deepEqual(await page.evaluate(() => [obj.getX(), obj.getY()]), [column, row]);
  const flat = column;
  assert.ok(server.paths().some((p) => p.startsWith(`/out/tiles/c${flat}_l`)), `tiles of view ${flat} requested`);

  errors.assertClean();
  assert.deepEqual(failed, []);
  assertNoForeignRequests(context);
  await context.close();
});
