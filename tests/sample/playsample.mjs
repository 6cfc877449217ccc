// Plays a generated output of the sample project in headless chromium: the start view shows,
// a drag turns to another column, the hotspots answer, the skin is there, the German catalogue
// translates, nothing fails.
// Run with: node --test playsample.mjs, SAMPLE_OUTPUT naming the output's page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import fs from 'node:fs';
import { startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests } from '../browser/harness.mjs';

const page_ = process.env.SAMPLE_OUTPUT;
let server, browser, context, page, errors;
const failed = [];

// The view code the sample generator paints into every view's lower left corner.
const viewCode = (column, row) => [20 + 6 * column, 40 + 70 * row, 200];

before(async () => {
  assert.ok(page_ && fs.existsSync(page_), `SAMPLE_OUTPUT must name the generated page (got ${page_})`);
  server = await startServer({ mounts: { '/': path.dirname(page_) } });
  browser = await launchBrowser();
  context = await newContext(browser, { viewport: { width: 1024, height: 768 } });
  page = await context.newPage();
  errors = watchErrors(page);
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  await page.goto(server.url('/' + path.basename(page_)));
  await page.waitForFunction(() => typeof obj !== 'undefined' && obj.getPercentLoaded() >= 1, null, { timeout: 30000 });
});

after(async () => {
  await context?.close();
  await browser?.close();
  await server?.close();
});

async function colourAt(x, y) {
  const buf = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, type: 'png', scale: 'css' });
  const { PNG } = await import('../player/pngread.mjs');
  return PNG(buf);
}

// The view's lower left corner in page coordinates, from the player's own geometry.
async function viewCorner() {
  return page.evaluate(() => {
    const c = document.querySelector('#container');
    const r = c.getBoundingClientRect();
    // The sample's views are 4:3; the player fits them into its window keeping the aspect.
    const scale = Math.min(r.width / 1600, r.height / 1200);
    const w = 1600 * scale, h = 1200 * scale;
    const left = r.left + (r.width - w) / 2, top = r.top + (r.height - h) / 2;
    return { x: left + 40 * scale, y: top + h - 40 * scale };
  });
}

// A skin element by its id: its centre, bottom edge, visibility and text, with the page size.
const skinElement = (id) => page.evaluate((name) => {
  const e = [...document.querySelectorAll('div')].find((d) => d.zvId === name);
  const r = e.getBoundingClientRect();
  return { x: r.x + r.width / 2, y: r.y + r.height / 2, bottom: r.bottom, shown: getComputedStyle(e).visibility !== 'hidden',
    text: e.textContent, pageWidth: innerWidth, pageHeight: innerHeight };
}, id);

const near = (got, want, tol = 12) => got.every((v, i) => Math.abs(v - want[i]) <= tol);

test('the start view shows', async () => {
  const [x, y] = await page.evaluate(() => [obj.getX(), obj.getY()]);
  assert.deepEqual([x, y], [0, 1]);
  const corner = await viewCorner();
  await page.waitForFunction(() => !obj.getIsLoading(), null, { timeout: 20000 });
  const got = await colourAt(corner.x, corner.y);
  assert.ok(near(got.slice(0, 3), viewCode(0, 1)), `start view code ${got} (want ${viewCode(0, 1)})`);
});

test('a drag turns to another column', async () => {
  const r = await page.locator('#container').boundingBox();
  const from = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x - r.width / 4, from.y, { steps: 12 });
  await page.mouse.up();
  // The turn may glide on after the release: wait until the column holds still.
  let column = -1;
  for (let last = -2; column !== last; ) {
    last = column;
    await page.waitForTimeout(400);
    column = await page.evaluate(() => obj.getX());
  }
  assert.notEqual(column, 0);
  await page.waitForFunction(() => !obj.getIsLoading(), null, { timeout: 20000 });
  const corner = await viewCorner();
  const got = await colourAt(corner.x, corner.y);
  assert.ok(near(got.slice(0, 3), viewCode(column, 1)), `view code ${got} after turning to column ${column}`);
});

test('the hotspots of the project are in the player', async () => {
  const found = await page.evaluate(() => ['Point01', 'Poly01'].map((id) => !!obj.getHotspot(id)));
  assert.deepEqual(found, [true, true]);
});

test('the skin is built over the player, with a hotspot template instance', async () => {
  const ids = await page.evaluate(() => [...document.querySelectorAll('div')].map((d) => d.zvId).filter(Boolean));
  for (const id of ['controls', 'turn_left', 'turn_right', 'zoom_in', 'zoom_out', 'autoplay', 'fullscreen',
    'column_text', 'ht_info']) {
    assert.ok(ids.includes(id), `skin element ${id} missing (have ${ids.join(', ')})`);
  }
  // The button bar sits 10 pixels above the bottom edge, centred.
  const bar = await skinElement('controls');
  assert.ok(Math.abs(bar.bottom - (bar.pageHeight - 10)) <= 1, `bar bottom ${bar.bottom} of ${bar.pageHeight}`);
  assert.ok(Math.abs(bar.x - bar.pageWidth / 2) <= 1, `bar centre ${bar.x} of ${bar.pageWidth}`);
});

test('the autoplay button of the skin starts and stops the turning', async () => {
  const clickSkin = (id) => page.evaluate((name) => {
    [...document.querySelectorAll('div')].find((d) => d.zvId === name).click();
  }, id);
  assert.equal(await page.evaluate(() => obj.getIsAutorotating()), false);
  await clickSkin('autoplay');
  assert.equal(await page.evaluate(() => obj.getIsAutorotating()), true);
  await clickSkin('autoplay');
  assert.equal(await page.evaluate(() => obj.getIsAutorotating()), false);
});

test('the turn and zoom buttons work while pressed', async () => {
  const press = async (id, ms) => {
    const c = await skinElement(id);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.waitForTimeout(ms);
    await page.mouse.up();
  };
  const column = await page.evaluate(() => obj.getX());
  await press('turn_right', 300);
  assert.notEqual(await page.evaluate(() => obj.getX()), column, 'turn right changes the column');
  await press('zoom_in', 400);
  const zoomed = await page.evaluate(() => obj.getZoom());
  assert.ok(zoomed > 1, `zoom in: ${zoomed}`);
  await press('zoom_out', 1500);
  assert.equal(await page.evaluate(() => obj.getZoom()), 1);
});

test('the full-screen button toggles full screen', async () => {
  const click = async (id) => {
    const c = await skinElement(id);
    await page.mouse.click(c.x, c.y);
  };
  await click('fullscreen');
  await page.waitForFunction(() => obj.getIsFullscreen() === true, null, { timeout: 5000 });
  await click('fullscreen');
  await page.waitForFunction(() => obj.getIsFullscreen() === false, null, { timeout: 5000 });
});

test('the hotspot template shows its title on mouse over', async () => {
  await page.evaluate(() => { obj.setColumn(0); obj.setRow(1); });
  await page.waitForTimeout(300);
  const icon = await skinElement('ht_info_icon');
  assert.equal((await skinElement('ht_info_title')).shown, false);
  await page.mouse.move(icon.x, icon.y);
  await page.waitForTimeout(200);
  const title = await skinElement('ht_info_title');
  assert.equal(title.shown, true);
  assert.equal(title.text.trim(), 'Crown');
  await page.mouse.move(5, 300);
  await page.waitForTimeout(200);
  assert.equal((await skinElement('ht_info_title')).shown, false);
});

test('the German catalogue translates the project texts', async () => {
  const texts = await page.evaluate(() => {
    obj.setLanguage('de');
    const german = [obj._('Crown'), obj._(obj.getHotspot('Poly01').title)];
    obj.setLanguage('en');
    return german.concat([obj._('Crown')]);
  });
  assert.deepEqual(texts, ['Krone', 'Drehteller', 'Crown']);
});

test('nothing failed', () => {
  errors.assertClean();
  assert.deepEqual(failed, [], 'failed requests');
  assertNoForeignRequests(context);
});
