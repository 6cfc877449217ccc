// Images and tiles: the level for the drawn size and pixel ratio, only visible tiles, no seams,
// aliases, missing files, budgets, the preload order and views flashed past while dragging.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { makeFixture, configXml, playerPage, GRID } from './setup.mjs';
import { viewColor, viewFromColor, writeImages, SOURCE_ROOT } from './fixtures.mjs';
import { decodePng } from './pngread.mjs';
import { setDeviceScaleFactor } from '../browser/harness.mjs';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

let fx;
before(async () => {
  fx = await makeFixture();
});
after(async () => {
  await fx?.close();
});

const tileReqs = () => fx.server.paths().filter((p) => p.includes('/tiles/'));
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
// A frame first: a view change is scheduled on the next frame, and until then the old view reads as loaded.
const ready = async (page) => {
  await frames(page);
  await page.waitForFunction(() => window.events.includes('imagesready') && !obj.getIsTileLoading());
};
// Nothing in flight: the browser sends at most six requests at a time, so the rest of a batch goes out later.
const settled = (page) => page.waitForFunction(() => obj.getMemoryUse().inflight === 0);

// Levels 256 and 128 wide; the picture is drawn at the width of the player box (4:3 like the views).
// [player w, h, pixel ratio, level bias, level drawn]: at the default bias a level is drawn at
// most 1.1 times enlarged in device pixels.
const LEVEL_TABLE = [
  [128, 96, 1, undefined, 1],   // exact size
  [140, 105, 1, undefined, 1],  // 1.09 times enlarged
  [150, 112, 1, undefined, 0],  // 1.17 times: the larger level
  [70, 52, 2, undefined, 1],    // 139 device pixels
  [75, 56, 2, undefined, 0],    // 149 device pixels
  [400, 300, 3, undefined, 0],  // never past the largest level
  [140, 105, 1, 0, 0],          // bias 0: never enlarged
  [100, 75, 1, undefined, 1],
  [100, 75, 1, -0.5, 0],        // a negative bias asks for more pixels than drawn
];

test('the level for the drawn size and pixel ratio, ratio changes followed', async (t) => {
  for (const [w, h, ratio, bias, level] of LEVEL_TABLE) {
    await t.test(`${w} x ${h} at ratio ${ratio}, bias ${bias ?? 'default'}: level ${level}`, async () => {
      const name = `tiled/np${bias ?? ''}.xml`;
      fx.write({ [name]: configXml({ ...GRID, tiled: true, preload: 0, levelbias: bias }) });
      const p = await fx.page(playerPage({ w, h, config: name }), { context: { deviceScaleFactor: ratio } });
      await ready(p.page);
      assert.equal(await p.page.evaluate(() => obj.getDrawnLevel()), level);
      // The drawn level's tiles are fetched, and never a finer level's.
      const fetched = new Set(tileReqs().map((x) => Number(/_l(\d+)_/.exec(x)[1])));
      assert.ok(fetched.has(level) && [...fetched].every((l) => l >= level), [...fetched].join());
      p.errors.assertClean();
      await p.close();
    });
  }
  await t.test('a ratio change is followed', async () => {
    const p = await fx.page(playerPage({ w: 70, h: 52, config: 'tiled/np.xml' }));
    await ready(p.page);
    assert.equal(await p.page.evaluate(() => obj.getDrawnLevel()), 1);
    await setDeviceScaleFactor(p.page, 2.5);
    await p.page.waitForFunction(() => obj.getDrawnLevel() === 0);
    await ready(p.page);
    assert.equal(tileReqs().filter((x) => x.includes('_l0_')).length, 12);
    p.errors.assertClean();
    await p.close();
  });
});

test('zoomed in, only the visible tiles are requested, and a zoom step fetches only new ones', async () => {
  fx.write({ 'tiled/np.xml': configXml({ ...GRID, tiled: true, preload: 0 }) });
  // 120 device pixels wide: level 1 at zoom 1.
  const p = await fx.page(playerPage({ w: 60, h: 45, config: 'tiled/np.xml' }), { context: { deviceScaleFactor: 2 } });
  await ready(p.page);
  fx.server.reset();
  // At zoom 3 around (40, 30) of the image (85 x 64 image pixels show) only tiles x 0..1 of row 0 of level 0.
  await p.page.evaluate(() => obj.setPlayerState({ zoom: 3, centerX: 40, centerY: 30 }));
  await frames(p.page);
  await ready(p.page);
  assert.deepEqual(tileReqs().sort(), ['0_0', '0_1'].map((t) => `/tiled/tiles/c0_l0_${t}.png`));
  // A zoom step out fetches only the tiles that come into view.
  fx.server.reset();
  await p.page.evaluate(() => obj.setPlayerState({ zoom: 2, centerX: 60, centerY: 45 }));
  await frames(p.page);
  await ready(p.page);
  const again = tileReqs();
  assert.ok(again.every((x) => !/_l0_(0_0|0_1)\.png$/.test(x)), `nothing twice: ${again}`);
  assert.ok(again.length > 0);
  p.errors.assertClean();
  await p.close();
});

test('no seam between tiles at zoom 1.37', async () => {
  const p = await fx.page(playerPage({ w: 400, h: 300, config: 'tiled/config.xml' }));
  await ready(p.page);
  await p.page.evaluate(() => obj.setZoom(1.37));
  await frames(p.page);
  await ready(p.page);
  await frames(p.page);
  const shot = decodePng(await p.page.screenshot({ clip: { x: 0, y: 0, width: 400, height: 300 } }));
  const want = viewColor(0, 0, 0);
  let off = 0;
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      const c = shot.at(x, y);
      if (c.some((v, i) => Math.abs(v - want[i]) > 3)) off++;
    }
  }
  assert.equal(off, 0, `${off} pixels differ from the view colour`);
  await p.close();
});

test('JPEG views: a whole fine level shows alone, a hole in it shows the coarse level', async () => {
  // Fine level green, coarse level red: a screenshot tells which level shows where.
  const fine = [40, 200, 40], coarse = [200, 40, 40];
  const jpeg = (w, h, rgb) => {
    const body = Buffer.alloc(w * h * 3);
    for (let i = 0; i < body.length; i += 3) body.set(rgb, i);
    return execFileSync('cjpeg', ['-quality', '95'], { input: Buffer.concat([Buffer.from(`P6\n${w} ${h}\n255\n`), body]) });
  };
  const levels = [[256, 192], [128, 96]];
  for (const [name, missing] of [['whole', ''], ['hole', '1_1']]) {
    const files = {
      [`jpeg-${name}/config.xml`]: configXml({ columns: 1, rows: 1, states: 1, tiled: true, levels,
        leveltileurl: 'tiles/c%c_l%r_%y_%x.jpg', input: { fileextension: 'jpg' } }),
    };
    levels.forEach(([lw, lh], li) => {
      for (let ty = 0; ty * 64 < lh; ty++) {
        for (let tx = 0; tx * 64 < lw; tx++) {
          if (li === 0 && `${ty}_${tx}` === missing) continue;
          files[`jpeg-${name}/tiles/c0_l${li}_${ty}_${tx}.jpg`] =
            jpeg(Math.min(lw - tx * 64, 64) + 2, Math.min(lh - ty * 64, 64) + 2, li === 0 ? fine : coarse);
        }
      }
    });
    fx.write(files);
    const p = await fx.page(playerPage({ w: 256, h: 192, config: `jpeg-${name}/config.xml` }));
    await ready(p.page);
    await frames(p.page);
    assert.equal(await p.page.evaluate(() => obj.getDrawnLevel()), 0);
    const shot = decodePng(await p.page.screenshot({ clip: { x: 0, y: 0, width: 256, height: 192 } }));
    for (let ty = 0; ty < 3; ty++) {
      for (let tx = 0; tx < 4; tx++) {
        const want = `${ty}_${tx}` === missing ? coarse : fine;
        for (const [x, y] of [[tx * 64 + 1, ty * 64 + 1], [tx * 64 + 32, ty * 64 + 32], [tx * 64 + 62, ty * 64 + 62]]) {
          const got = shot.at(x, y);
          assert.ok(got.every((v, i) => Math.abs(v - want[i]) <= 8), `${name}: tile ${ty}_${tx} at ${x},${y} is ${got}`);
        }
      }
    }
    await p.close();
  }
});

test('aliases fetch their replacement; a missing file keeps the best image without retries', async () => {
  const dir = path.join(fx.root, 'holes');
  const missing = new Set(['2.0.0', '3.0.0']);
  writeImages(dir, { ...GRID, tiled: true, tileSize: 64, missing });
  fx.write({ 'holes/config.xml': configXml({ ...GRID, tiled: true, aliases: [['2.0.0.0', '1.0.0.0']] }) });
  const p = await fx.page(playerPage({ config: 'holes/config.xml' }));
  await ready(p.page);
  await p.page.waitForFunction(() => obj.getPercentLoaded() === 1);
  const flat = (c, r, s) => c + r * 8 + s * 16;
  assert.ok(!tileReqs().some((x) => x.includes(`/c${flat(2, 0, 0)}_`)), 'the alias is not fetched under its own name');
  await p.page.evaluate(() => obj.setColumn(2));
  await ready(p.page);
  await frames(p.page);
  const { pixel } = await import('./setup.mjs');
  assert.deepEqual(viewFromColor(await pixel(p.page, 200, 150)), { c: 1, r: 0, s: 0 });
  await settled(p.page);
  // Column 3 has no file and no alias: the picture keeps what it had, each file asked for once.
  fx.server.reset();
  await p.page.evaluate(() => obj.setColumn(3));
  await ready(p.page);
  await settled(p.page);
  await new Promise((r) => setTimeout(r, 300));
  await frames(p.page);
  assert.deepEqual(viewFromColor(await pixel(p.page, 200, 150)), { c: 1, r: 0, s: 0 });
  const reqs = tileReqs();
  assert.equal(new Set(reqs).size, reqs.length, 'no retry');
  assert.ok(reqs.length <= 12, reqs.join(" "));
  p.errors.console.length = 0; // the 404s of the missing files
  assert.deepEqual(p.errors.page, []);
  await p.close();
});

test('preload: start view first, then the smallest level outward from the start column, bounded queue', async () => {
  fx.write({ 'tiled/pre.xml': configXml({ ...GRID, tiled: true, start: { column: 4 }, levelqueueraw: 3 }) });
  const html = playerPage({ config: 'tiled/pre.xml' }).replace(
    '<script src="rundivo_player.js"></script>',
    `<script>
window.maxInflight = 0; window.inflight = 0; window.early = [];
var of = window.fetch;
window.fetch = function (url) { inflight++; maxInflight = Math.max(maxInflight, inflight);
  if (String(url).indexOf('/c4_') < 0 && !window.events.includes('imagesready')) early.push(url);
  return of.apply(this, arguments).finally(function () { inflight--; }); };
</script><script src="rundivo_player.js"></script>`,
  );
  const p = await fx.page(html);
  await ready(p.page);
  await p.page.waitForFunction(() => obj.getPercentLoaded() === 1);
  const reqs = tileReqs();
  const flatOf = (x) => +x.match(/\/c(\d+)_/)[1];
  assert.equal(flatOf(reqs[0]), 4, 'the start view comes first');
  // Other views share nothing with the start view: they are asked for once it was drawn.
  assert.deepEqual(await p.page.evaluate(() => window.early), []);
  const coarse = reqs.filter((x) => x.includes('_l1_')).map(flatOf);
  const order = [...new Set(coarse)];
  assert.deepEqual(order.slice(0, 8), [4, 5, 3, 6, 2, 7, 1, 0]);
  assert.ok((await p.page.evaluate(() => window.maxInflight)) <= 3);
  const events = await p.page.evaluate(() => window.events.filter((e) => e === 'downloadprogress').length);
  assert.equal(events, 128);
  await p.close();
});

test('views flashed past while dragging fetch nothing more; caches keep to the budget', async () => {
  fx.write({ 'tiled/nopre.xml': configXml({ ...GRID, tiled: true, preload: 0 }) });
  const p = await fx.page(playerPage({ config: 'tiled/nopre.xml' }));
  await ready(p.page);
  fx.server.reset();
  // Sweep across the columns at 60 Hz and hold still on the last one; dispatched in the page,
  // since a loaded machine cannot pace input events from outside.
  await p.page.evaluate(async () => {
    const el = document.getElementById('player');
    const ev = (type, x) => el.dispatchEvent(new PointerEvent(type, { pointerId: 3, pointerType: 'mouse', clientX: x, clientY: 150, bubbles: true, buttons: 1 }));
    ev('pointerdown', 390);
    for (let i = 1; i <= 16; i++) {
      await new Promise((r) => requestAnimationFrame(r));
      ev('pointermove', 390 - i * 20.6);
    }
    await new Promise((r) => setTimeout(r, 500));
    ev('pointerup', 60);
  });
  await ready(p.page);
  const final = await p.page.evaluate(() => obj.getX());
  const fine = tileReqs().filter((x) => x.includes('_l0_'));
  const views = new Set(fine.map((x) => +x.match(/\/c(\d+)_/)[1]));
  assert.deepEqual([...views], [final], 'fine tiles only for the view that stayed');
  await p.close();

  // A budget of one MiB of decoded tiles: the shown view stays complete.
  fx.write({ 'tiled/small.xml': configXml({ ...GRID, tiled: true, input: { levelmembmp: 1 } }) });
  const q = await fx.page(playerPage({ config: 'tiled/small.xml' }));
  await ready(q.page);
  await q.page.waitForFunction(() => obj.getPercentLoaded() === 1);
  await frames(q.page);
  const mem = await q.page.evaluate(() => obj.getMemoryUse());
  assert.ok(mem.bmp <= 1048576, `decoded ${mem.bmp}`);
  assert.equal(await q.page.evaluate(() => obj.getIsTileLoading()), false);
  await q.close();
});

// The writer's defaults and the tile size's fallback have one source, which the player imports and
// the build writes as the writer's header: a configuration that leaves them out is cut and read
// with its values.
test('a configuration without the writer\'s defaults is read with the values the writer uses', async (t) => {
  const shared = JSON.parse(fs.readFileSync(path.join(SOURCE_ROOT, 'resources/player/src/outputdefaults.json'), 'utf8'));
  await t.test('the writer\'s header holds the same values', () => {
    const build = process.env.ZV_BUILD_DIR || path.join(SOURCE_ROOT, 'build');
    const header = fs.readFileSync(path.join(build, 'generated/zvoutputdefaults.h'), 'utf8');
    const written = {};
    for (const m of header.matchAll(/constexpr \w+ (\w+)(?:\[\])? = ("[^"]*"|[-0-9.e]+);/g)) written[m[1]] = m[2].startsWith('"') ? m[2].slice(1, -1) : Number(m[2]);
    assert.deepEqual(written, shared);
  });
  // One level a little over two default tiles wide and under two fallback tiles: the columns asked
  // for tell which size the player cut with.
  const w = 2 * shared.tileSize + 1, h = shared.tileSize + 1;
  assert.ok(w < 2 * shared.tileSizeBelowMin && h < 2 * shared.tileSizeBelowMin);
  const left = { leveltilesize: undefined, levelbias: undefined, overlap: undefined, leveltileurl: undefined, levelmemraw: undefined,
    levelmembmp: undefined, levelqueueraw: undefined, levelqueuebmp: undefined };
  for (const [name, size, cut] of [['left out', undefined, shared.tileSize], ['below the least', shared.tileSizeMin - 1, shared.tileSizeBelowMin]]) {
    await t.test(`tile size ${name}: tiles of ${cut}`, async () => {
      const folder = `shared${cut}`;
      fx.write({ [`${folder}/a.xml`]: configXml({ ...GRID, tiled: true, preload: 0, levels: [[w, h]], input: { ...left, leveltilesize: size } }) });
      const p = await fx.page(playerPage({ config: `${folder}/a.xml` }));
      const want = [];
      for (let y = 0; y * cut < h; y++) {
        for (let x = 0; x * cut < w; x++) want.push(`/${folder}/` + shared.tileUrl.replace('%c', '0').replace('%r', '0').replace('%y', y).replace('%x', x));
      }
      const asked = () => new Set(fx.server.paths().filter((x) => x.startsWith(`/${folder}/`) && !x.endsWith('.xml')));
      for (let i = 0; i < 200 && !want.every((u) => asked().has(u)); i++) await new Promise((r) => setTimeout(r, 50));
      await settled(p.page);
      assert.deepEqual([...asked()].sort(), want.sort());
      await p.close();
    });
  }
});
