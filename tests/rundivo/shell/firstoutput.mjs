// Plays a first output in headless chromium and reports, as one JSON line, which of the standard
// skin's buttons are missing and whether holding "turn right" turns the object while it is held.
// Run with: node firstoutput.mjs <page>
import path from 'node:path';
import { startServer, launchBrowser, newContext } from '../../browser/harness.mjs';

const page_ = process.argv[2];
const failed = [];
let result = { ok: false };
const server = await startServer({ mounts: { '/': path.dirname(page_) } });
const browser = await launchBrowser();
try {
  const context = await newContext(browser, { viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  page.on('pageerror', (e) => failed.push(String(e)));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  await page.goto(server.url('/' + path.basename(page_)));
  await page.waitForFunction(() => typeof obj !== 'undefined' && obj.getPercentLoaded() >= 1, null, { timeout: 30000 });
  const ids = await page.evaluate(() => [...document.querySelectorAll('div')].map((d) => d.zvId).filter(Boolean));
  const missing = ['turn_left', 'turn_right', 'zoom_in', 'zoom_out', 'autoplay', 'fullscreen'].filter(
    (id) => !ids.includes(id),
  );
  const columnBefore = await page.evaluate(() => obj.getX());
  // Pressed as a person does: the button turns while it is held.
  const box = await page.evaluate(() => {
    const e = [...document.querySelectorAll('div')].find((d) => d.zvId === 'turn_right');
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.mouse.move(box.x, box.y);
  // What the press lands on, for the report when the view does not turn.
  box.hit = await page.evaluate(({ x, y }) => {
    const e = document.elementFromPoint(x, y);
    return e ? `${e.tagName}.${e.className} ${e.zvId || (e.parentElement && e.parentElement.zvId) || ''}` : 'none';
  }, box);
  await page.mouse.down();
  // Held until the view turns (or 10 s): a busy machine draws few frames in a fixed hold. The turn
  // is seen while the button is held; the column after the release says nothing, since a slow
  // release lets a full turn come round to the start again.
  const turnedWhileHeld = await page
    .waitForFunction((before) => obj.getX() !== before, columnBefore, { timeout: 10000 })
    .then(() => true, () => false);
  await page.mouse.up();
  const columnAfter = await page.evaluate(() => obj.getX());
  result = {
    ok: true,
    missing: missing.join(' '),
    turnedWhileHeld,
    columnBefore,
    columnAfter,
    hit: box.hit,
    failed: failed.join(' '),
  };
} catch (error) {
  result = { ok: false, error: String(error), failed: failed.join(' ') };
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify(result));
