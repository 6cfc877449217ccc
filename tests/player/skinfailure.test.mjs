// The built-in page with skins that fail as they are built: the object is shown whatever the
// skin does, and the console names what failed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, waitForValue,
} from '../browser/harness.mjs';
import { writeImages, writePlayer, configXml, viewColor } from './fixtures.mjs';
import { decodePng } from './pngread.mjs';

const buildDir = process.env.ZV_BUILD_DIR;
let browser, server, tmp;

// name: the skin script; errors: what the console must name; built: the skin's elements are there.
const CASES = [
  { name: 'user code with a syntax error', script: 'code.js', errors: [/element "broken code" failed/], built: true },
  { name: 'online video without its service script', script: 'video.js', errors: [/element "clip": the Vimeo player script did not load/],
    built: true, frame: /vimeo/ },
  { name: 'constructor that throws', text: 'function rundivoSkin(player) { throw new Error("skin failed on purpose"); }',
    errors: [/skin could not be built.*skin failed on purpose/s], built: false },
  { name: 'skin script that does not parse', text: 'function rundivoSkin(player) { return ( }',
    errors: [/skin could not be built.*rundivoSkin is not defined/s], built: false, pageErrors: 1 },
];

before(async () => {
  tmp = await tempDir('zvskinfailure-');
  // The page as the built-in template writes it for an output with a skin.
  execFileSync(path.join(buildDir, 'tests/common/export/tst_builtintemplates'), ['browserFixture'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', ZV_BROWSER_FIXTURE_DIR: path.join(tmp.dir, 'template') },
    stdio: 'pipe',
  });
  const skins = path.join(tmp.dir, 'skins');
  execFileSync(process.env.ZV_WRITESKINSCRIPT || path.join(buildDir, 'tests/common/skinscript/zvwriteskinscript'),
    [skins, 'broken'], { stdio: 'pipe' });
  const pageFiles = Object.fromEntries(['index.html', 'rundivo_start.js', 'rundivo_page.css']
    .map((f) => [f, fs.readFileSync(path.join(tmp.dir, 'template/page/output', f), 'utf8')]));
  const grid = { columns: 4, rows: 1, states: 1, width: 160, height: 120, tiled: false };
  CASES.forEach((c, i) => {
    const dir = path.join(tmp.dir, `case${i}`);
    writeImages(dir, grid);
    writePlayer(dir);
    writeFiles(dir, {
      ...pageFiles,
      'object.xml': configXml({ ...grid, start: { column: 2 } }),
      'skin.js': c.text ?? fs.readFileSync(path.join(skins, c.script), 'utf8'),
      'code/extra.js': '',
      'code/s.css': '',
    });
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

test('the start view is drawn whatever the skin does as it is built', async (t) => {
  for (const [i, c] of CASES.entries()) {
    await t.test(c.name, async () => {
      const context = await newContext(browser);
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto(server.url(`/case${i}/index.html`));
      await waitForValue(page, () => window.obj && obj.isLoaded);
      const want = viewColor(2, 0, 0);
      let got;
      for (let k = 0; k < 100; k++) {
        const vp = page.viewportSize();
        const shot = decodePng(await page.screenshot({ clip: { x: vp.width / 2, y: vp.height / 2, width: 1, height: 1 } }));
        got = shot.at(0, 0).slice(0, 3);
        if (got.every((v, j) => Math.abs(v - want[j]) <= 6)) break;
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.deepEqual(got.map((v, j) => Math.abs(v - want[j]) <= 6), [true, true, true], `start view drawn: ${got}`);
      assert.equal(await page.evaluate(() => obj.getX()), 2);
      for (const re of c.errors) assert.ok(errors.console.some((m) => re.test(m)), `console names it: ${errors.console.join(' | ')}`);
      assert.equal(errors.page.length, c.pageErrors ?? 0, errors.page.join('\n'));
      if (c.built) {
        // The failing element cost itself only: the skin and its other elements are there.
        assert.equal(await page.evaluate(() => !!(window.skin && skin._before && skin._after && skin._after.parentNode)), true);
      } else {
        assert.equal(await page.evaluate(() => window.skin), null);
      }
      // The video's own frame is the one outside address asked for (and refused here).
      if (c.frame) context.foreignRequests.splice(0, Infinity, ...context.foreignRequests.filter((u) => !c.frame.test(u)));
      assertNoForeignRequests(context);
      await context.close();
    });
  }
});
