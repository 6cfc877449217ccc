// Player benchmark (one run, not part of the tests): a tiled 36 x 3 object over loopback.
// Usage: ZV_WRITEPLAYER=<build>/tests/player/zvwriteplayer node bench/player/bench_player.mjs [configDir]
// With configDir (a generated output folder holding config.xml) that output is measured instead.
import path from 'node:path';
import fs from 'node:fs';
import { startServer, launchBrowser, newContext, tempDir, writeFiles } from '../../tests/browser/harness.mjs';
import { writeImages, writePlayer, configXml, tileLevels, png, viewColor } from '../../tests/player/fixtures.mjs';

const GRID = { columns: 36, rows: 3, states: 1, width: 1024, height: 768 };
const TILE = 510;

const tmp = await tempDir('zvbench-');
const root = tmp.dir;
let outDir = process.argv[2];
if (!outDir) {
  outDir = path.join(root, 'out');
  writeImages(outDir, { ...GRID, tiled: true, tileSize: TILE, overlap: 1 });
  writeFiles(outDir, { 'config.xml': configXml({ ...GRID, tiled: true, tileSize: TILE, leveltileurl: 'tiles/c%c_l%r_%y_%x.png' }) });
  // The same start image as one picture, for the plain page.
  writeFiles(outDir, { 'plain.png': png(800, 600, viewColor(0, 0, 0)) });
}
writePlayer(outDir);
writeFiles(outDir, {
  'player.html': `<!doctype html><html><head><style>body{margin:0}#p{width:800px;height:600px}</style>
<script src="rundivo_player.js"></script></head><body><div id="p"></div><script>
window.t0 = performance.now();
var obj = new rundivoPlayer('p');
obj.addListener('imagesready', function () { window.firstView = performance.now(); });
obj.readConfigUrl('config.xml');
</script></body></html>`,
  'plain.html': `<!doctype html><html><head><style>body{margin:0}</style></head><body>
<img id="i" src="plain.png" width="800" height="600" onload="this.decode().then(function(){window.firstView=performance.now();})">
</body></html>`,
});

const server = await startServer({ mounts: { '/': outDir } });
const browser = await launchBrowser();
const results = {};

async function firstView(page, throttle) {
  const ctx = await newContext(browser, { viewport: { width: 800, height: 600 } });
  const pg = await ctx.newPage();
  const cdp = await ctx.newCDPSession(pg);
  if (throttle) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const times = [];
  for (let i = 0; i < 5; i++) {
    await pg.goto(server.url('/' + page));
    await pg.waitForFunction(() => window.firstView, null, { timeout: 60000 });
    times.push(await pg.evaluate(() => performance.getEntriesByType('navigation')[0] ? window.firstView - 0 : window.firstView));
  }
  await ctx.close();
  times.sort((a, b) => a - b);
  return times[2];
}

for (const throttle of [0, 4]) {
  const player = await firstView('player.html', throttle);
  const plain = await firstView('plain.html', throttle);
  results[`firstView${throttle ? ' (4x CPU)' : ''}`] = { playerMs: +player.toFixed(1), plainImgMs: +plain.toFixed(1), ratio: +(player / plain).toFixed(2) };
}

{
  const ctx = await newContext(browser, { viewport: { width: 800, height: 600 } });
  const pg = await ctx.newPage();
  server.reset();
  await pg.goto(server.url('/player.html'));
  await pg.waitForFunction(() => window.firstView && obj.getPercentLoaded() === 1, null, { timeout: 120000 });
  const loadPaths = server.paths();
  const tiles = loadPaths.filter((p) => p.includes('/tiles/'));
  const levels = tileLevels(GRID.width, GRID.height, TILE);
  const last = levels.length - 1;
  results.requests = {
    total: loadPaths.length,
    duplicates: loadPaths.length - new Set(loadPaths).size,
    startViewTiles: tiles.filter((p) => /\/c0_l/.test(p) && !p.includes(`_l${last}_`)).length,
    preloadTiles: tiles.filter((p) => p.includes(`_l${last}_`)).length,
    other: loadPaths.filter((p) => !p.includes('/tiles/')),
  };
  // Drag across all columns at 60 Hz: frame gaps measured in the page, long tasks observed.
  await pg.evaluate(() => {
    window.gaps = [];
    window.longTasks = [];
    new PerformanceObserver((l) => l.getEntries().forEach((e) => window.longTasks.push(e.duration))).observe({ entryTypes: ['longtask'] });
    let last = 0;
    const tick = (t) => { if (last) window.gaps.push(t - last); last = t; if (!window.stopRaf) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  server.reset();
  const before = Date.now();
  await pg.evaluate(async () => {
    const el = document.getElementById('p');
    const ev = (type, x) => el.dispatchEvent(new PointerEvent(type, { pointerId: 1, pointerType: 'mouse', clientX: x, clientY: 300, bubbles: true, buttons: 1 }));
    ev('pointerdown', 790);
    for (let i = 1; i <= 120; i++) {
      await new Promise((r) => requestAnimationFrame(r));
      ev('pointermove', 790 - i * 6.5);
    }
    ev('pointerup', 10);
    window.stopRaf = true;
  });
  const dragMs = Date.now() - before;
  const { gaps, longTasks } = await pg.evaluate(() => ({ gaps: window.gaps, longTasks: window.longTasks }));
  gaps.sort((a, b) => a - b);
  const fetchedDuringDrag = server.paths().filter((p) => p.includes('/tiles/'));
  results.drag = {
    frames: gaps.length,
    p95FrameMs: +gaps[Math.floor(gaps.length * 0.95)].toFixed(2),
    maxFrameMs: +gaps[gaps.length - 1].toFixed(2),
    longTasksOver50ms: longTasks.filter((d) => d > 50).length,
    tilesFetchedWhileDragging: fetchedDuringDrag.filter((p) => !p.includes(`_l${last}_`)).length,
    dragMs,
  };
  await pg.waitForFunction(() => !obj.getIsTileLoading());
  server.reset();
  await pg.evaluate(() => obj.changeFovLog(-1));
  await pg.waitForFunction(() => !obj.getIsTileLoading());
  await new Promise((r) => setTimeout(r, 300));
  const zoomPaths = server.paths();
  results.zoomStep = { requests: zoomPaths.length, duplicatesOfLoaded: zoomPaths.filter((p) => loadPaths.includes(p)).length };
  await ctx.close();
}

console.log(JSON.stringify(results, null, 2));
await browser.close();
await server.close();
await tmp.remove();
fs.rmSync(root, { recursive: true, force: true });
