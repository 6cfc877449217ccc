// Exported outputs in headless chromium, through the built-in page, served over loopback: a
// project of synthetic views exported with tiles (the start view shows, a drag turns), an
// output whose skin has an overridden colour, a clip and a PDF, and one whose skin's clip, poster
// and PDF are missing. Nothing fails on the way. Outputs with a skin of every element kind run
// under a strict content security policy (with what the export warned about allowed), keep their
// layout while they load, and pass axe-core.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, waitForValue, axeSource,
} from '../../browser/harness.mjs';
import { decodePng } from '../../player/pngread.mjs';

const buildDir = process.env.ZV_BUILD_DIR;
let browser, server, strict, tmp;

// What a careful host sends: scripts, styles and requests of the page's own origin only.
const STRICT_POLICY = "default-src 'self'; img-src 'self' data: blob:";


// The colour of the view at (column, row, state), as the fixture paints it.
const viewColor = (c, r, s) => [40 + ((c * 20) % 200), 60 + ((r * 60) % 180), 80 + ((s * 120) % 160)];

before(async () => {
  tmp = await tempDir('zvexport-');
  // The skin's clip: one second of VP8 video, made by ffmpeg.
  fs.mkdirSync(path.join(tmp.dir, 'skins/clips'), { recursive: true });
  execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=size=64x48:rate=10', '-t', '1',
    '-c:v', 'libvpx', '-b:v', '200k', path.join(tmp.dir, 'skins/clips/clip.webm')]);
  execFileSync(path.join(buildDir, 'tests/rundivo/output/tst_zvobjectexport'), ['browserFixture', 'skinBrowserFixture', 'missingMediaBrowserFixture', 'kindsBrowserFixture'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', ZV_BROWSER_FIXTURE_DIR: tmp.dir },
    stdio: 'pipe',
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  strict = await startServer({ mounts: { '/': tmp.dir }, headers: { 'Content-Security-Policy': STRICT_POLICY } });
  browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  await server?.close();
  await strict?.close();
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

// The page records what its policy refused, from before its first script on.
async function watchPolicy(context) {
  await context.addInitScript(() => {
    window.zvRefused = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.zvRefused.push(`${e.effectiveDirective}: ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`);
    });
  });
}

test('under a strict content security policy the output with a skin of every kind shows and turns', async () => {
  const context = await newContext(browser);
  await watchPolicy(context);
  const page = await context.newPage();
  const errors = watchErrors(page);
  strict.reset();
  await page.goto(strict.url('/kinds/out/index.html'));
  await waitForValue(page, () => window.obj && obj.getColumnsCount && obj.getColumnsCount() === 8);
  await waitForValue(page, () => window.skin && skin._box && skin._caption && true);
  await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
  assert.equal(await page.evaluate(() => obj.getErrorMessage()), '');
  // The skin's styles are in force: placed by its script, styled by its sheet.
  assert.equal(await page.evaluate(() => getComputedStyle(skin._box).position), 'absolute');
  assert.match(await page.evaluate(() => getComputedStyle(skin._caption.firstChild || skin._caption).fontFamily),
    /sans-serif/);
  // The animation library comes after the page's scripts, fetched by the skin: its animation plays.
  assert.equal(await page.evaluate(() => document.body.querySelector('script[src*="lottie"]')), null);
  await waitForValue(page, () => window.lottie && skin._spinner.querySelector('svg') && skin._spinner.zvLottie.totalFrames === 10);
  const before = await page.evaluate(() => obj.getX());
  await page.mouse.move(600, 300);
  await page.mouse.down();
  await page.mouse.move(400, 300, { steps: 10 });
  await page.mouse.up();
  assert.notEqual(await page.evaluate(() => obj.getX()), before, 'the drag turned the object');
  assert.deepEqual(await page.evaluate(() => window.zvRefused), []);
  errors.assertClean();
  assertNoForeignRequests(context);
  await context.close();
});

// What the export warned about the code element and the sound from a data: address, allowed.
const EVAL_MEDIA_POLICY = STRICT_POLICY + "; script-src 'self' 'unsafe-eval'; media-src 'self' data:";

test('a skin with code elements and data: media runs under the policy the export asked for, and passes axe-core', async () => {
  const evalServer = await startServer({
    mounts: { '/': tmp.dir }, headers: { 'Content-Security-Policy': EVAL_MEDIA_POLICY },
  });
  const context = await newContext(browser);
  await watchPolicy(context);
  const page = await context.newPage();
  const errors = watchErrors(page);
  try {
    await page.goto(evalServer.url('/kindscode/out/index.html'));
    await waitForValue(page, () => window.zvGreeted === true && window.obj && obj.isLoaded);
    await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
    // The sound the seek bar follows loads from its data: address.
    await waitForValue(page, () => skin._chime__vid && skin._chime__vid.readyState >= 1);
    assert.ok(Math.abs(await page.evaluate(() => skin._chime__vid.duration) - 0.25) < 0.01);
    assert.deepEqual(await page.evaluate(() => window.zvRefused), []);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    // The hotspot's instance shows on the start view.
    await waitForValue(page, () => document.querySelector('.zvskin_hotspot') &&
      getComputedStyle(document.querySelector('.zvskin_hotspot')).visibility === 'visible');

    // What the page made of the skin's values: scrolling boxes in the Tab order, the author's tab
    // index 2 as 0, details that name the notes, none for the free text.
    assert.deepEqual(await page.evaluate(() => ({
      notes: skin._notes__text.getAttribute('tabindex'),
      notesScroll: skin._notes__text.scrollHeight > skin._notes__text.clientHeight,
      badge: skin._badge.getAttribute('tabindex'),
      badgeScroll: skin._badge.scrollHeight > skin._badge.clientHeight,
      box: skin._box.getAttribute('tabindex'),
      details: document.getElementById(skin._caption.getAttribute('aria-details')) === skin._notes,
      logo: skin._logo.hasAttribute('aria-details'),
    })), { notes: '0', notesScroll: true, badge: '0', badgeScroll: true, box: '0', details: true, logo: false });

    // The instance is a button named by the text it shows, reached with the Tab key.
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    const buttons = nodes.filter((n) => !n.ignored && n.role?.value === 'button').map((n) => n.name?.value);
    assert.ok(buttons.includes('Lid / Lifts off'), buttons.join(', '));
    let reached = false;
    for (let i = 0; i < 40 && !reached; i++) {
      await page.keyboard.press('Tab');
      reached = await page.evaluate(() => document.activeElement?.classList.contains('zvskin_hotspot'));
    }
    assert.ok(reached, 'the Tab key reaches the hotspot');

    await page.evaluate(axeSource());
    const violations = await page.evaluate(async () => (await axe.run(document)).violations
      .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    assert.deepEqual(violations, []);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
    await evalServer.close();
  }
});

test('without media-src data: in its policy the page refuses the skin\'s data: sound, as the export warned', async () => {
  const evalServer = await startServer({
    mounts: { '/': tmp.dir }, headers: { 'Content-Security-Policy': STRICT_POLICY + "; script-src 'self' 'unsafe-eval'" },
  });
  const context = await newContext(browser);
  await watchPolicy(context);
  const page = await context.newPage();
  try {
    await page.goto(evalServer.url('/kindscode/out/index.html'));
    await waitForValue(page, () => window.zvRefused.length > 0 && window.skin && skin._chime__vid && true);
    const refused = await page.evaluate(() => window.zvRefused);
    assert.ok(refused.every((r) => r.startsWith('media-src: data')), refused.join('\n'));
    assert.equal(await page.evaluate(() => skin._chime__vid.readyState), 0);
  } finally {
    await context.close();
    await evalServer.close();
  }
});

// The sum of the page's layout shifts while it loads its preview, player, skin and first view.
for (const [name, viewport] of [['phone', { width: 412, height: 823 }], ['desktop', { width: 1280, height: 800 }]]) {
  test(`the output keeps its layout while it loads (${name})`, async () => {
    const context = await newContext(browser, { viewport });
    await context.addInitScript(() => {
      window.zvShift = 0;
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) if (!e.hadRecentInput) window.zvShift += e.value;
      }).observe({ type: 'layout-shift', buffered: true });
    });
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(strict.url('/kinds/out/index.html'));
    await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
    assert.ok(await page.evaluate(() => performance.getEntriesByType('resource')
      .some((e) => /\/preview\.(webp|jpg)$/.test(e.name))), 'the page showed its preview');
    // The clip and the sound know their lengths: their controls are laid out.
    await waitForValue(page, () => {
      const media = [...document.querySelectorAll('video')];
      return media.length === 2 && media.every((m) => m.readyState >= 1 && m.hasAttribute('controls'));
    });
    // Two frames after the first view and the media: their shifts are reported.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.equal(await page.evaluate(() => window.zvShift), 0);
    errors.assertClean();
    await context.close();
  });
}

test('a page opened from disk says in its box that it must be served over HTTP', async () => {
  const context = await newContext(browser);
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.join(tmp.dir, 'kinds/out/index.html')).href);
  await waitForValue(page, () => window.obj && obj.getErrorMessage && obj.getErrorMessage() !== '');
  // The file by its name, without the page's cache-buster query.
  assert.match(await page.evaluate(() => obj.getErrorMessage()), /served over HTTP to load "object\.xml":/);
  const inBox = await page.evaluate(() => {
    const m = document.querySelector('#container .zvplayer-message');
    const r = m.getBoundingClientRect();
    return getComputedStyle(m).display !== 'none' && r.width > 0 &&
      document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === m;
  });
  assert.ok(inBox, 'the message shows on top in the movie\'s box');
  await context.close();
});
