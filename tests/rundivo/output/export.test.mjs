// Exported outputs in headless chromium, through the built-in page, served over loopback: a
// project of synthetic views exported with tiles (the start view shows, a drag turns), an
// output whose skin has an overridden colour, a clip and a PDF, and one whose skin's clip, poster
// and PDF are missing. Nothing fails on the way.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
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
  // The skin's clip: one second of VP8 video, made by ffmpeg.
  fs.mkdirSync(path.join(tmp.dir, 'skins/clips'), { recursive: true });
  execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=size=64x48:rate=10', '-t', '1',
    '-c:v', 'libvpx', '-b:v', '200k', path.join(tmp.dir, 'skins/clips/clip.webm')]);
  execFileSync(path.join(buildDir, 'tests/rundivo/output/tst_zvobjectexport'), ['browserFixture', 'skinBrowserFixture', 'missingMediaBrowserFixture'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', ZV_BROWSER_FIXTURE_DIR: tmp.dir },
    stdio: 'pipe',
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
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

test('the skin of an output shows its overridden colour, plays its clip and opens its PDF from media/', async () => {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const failed = [];
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  server.reset();
  await page.goto(server.url('/skin/out/index.html'));
  await waitForValue(page, () => window.skin && skin._brand && skin._clip__vid && skin._doc__pdf && true);

  // The output's colour, not the skin file's red.
  assert.equal(await page.evaluate(() => getComputedStyle(skin._brand).backgroundColor), 'rgb(0, 0, 255)');

  // The clip, copied into media/, plays.
  await page.evaluate(() => skin._clip__vid.play());
  await waitForValue(page, () => skin._clip__vid.currentTime > 0.2, undefined, 15000);
  assert.ok(server.paths().includes('/skin/out/media/clip.webm'), 'clip served from media/');

  // The PDF, copied into media/, opens in the viewer the output carries.
  await waitForValue(page, () => skin._doc__pdf.contentWindow.PDFViewerApplication?.pdfViewer?.pagesCount === 2,
    undefined, 30000);
  assert.ok(server.paths().includes('/skin/out/media/doc.pdf'), 'PDF served from media/');
  assert.ok(server.paths().some((p) => p.startsWith('/skin/out/3rdparty/pdfjs/web/viewer.html')), 'viewer served');

  assert.deepEqual(failed, []);
  errors.assertClean();
  assertNoForeignRequests(context);
  await context.close();
});

test('an element whose file the output lacks names it in its place and asks for nothing', async () => {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const failed = [];
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  server.reset();
  await page.goto(server.url('/missing/out/index.html'));
  // The object is drawn: the start view's colour at the centre, right of the skin's elements.
  await waitForValue(page, () => window.obj && obj.getColumnsCount && obj.getColumnsCount() === 4);
  await waitForView(page, 0, 0);

  // Each element shows a note in its own box, named for assistive technology.
  const notes = await page.evaluate(() => ['clip', 'doc'].map((id) => {
    const box = skin['_' + id].getBoundingClientRect();
    const note = skin['_' + id].querySelector('.zvskin_missing');
    const r = note && note.getBoundingClientRect();
    return note && {
      text: note.textContent, visible: getComputedStyle(note).display !== 'none',
      inside: r.width > 0 && r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom,
    };
  }));
  assert.deepEqual(notes, [
    { text: 'Missing file: gone.webm', visible: true, inside: true },
    { text: 'Missing file: gone.pdf', visible: true, inside: true },
  ]);
  const cdp = await context.newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const named = nodes.filter((n) => !n.ignored && n.role?.value === 'image' && /Missing/.test(n.name?.value))
    .map((n) => `${n.role.value}: ${n.name?.value}`).sort();
  assert.deepEqual(named, ['image: Missing file: gone.pdf', 'image: Missing file: gone.webm']);

  // Showing the PDF again (as a hide with unload and a show do) keeps the note and asks for nothing.
  await page.evaluate(() => { skin._doc.zvInitPdf(); skin._doc.zvInitPdf(skin._doc.zvPdfSource); });
  assert.equal(await page.evaluate(() => getComputedStyle(skin._doc.querySelector('.zvskin_missing')).display), 'flex');
  assert.equal(await page.evaluate(() => skin._clip.querySelector('video')), null);

  const asked = server.paths().filter((p) => /gone|pdfjs/.test(p));
  assert.deepEqual(asked, []);
  assert.deepEqual(failed, []);
  errors.assertClean();
  assertNoForeignRequests(context);
  await context.close();
});
