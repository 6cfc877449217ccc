// Player benchmark (one run, not part of the tests): a tiled 36 x 3 object over loopback.
// Usage: ZV_WRITEPLAYER=<build>/tests/player/zvwriteplayer node bench/player/bench_player.mjs [configDir | page.html [plainImage]]
// With configDir (a folder holding config.xml) that configuration is measured with a bench page;
// with page.html (a generated output's page, e.g. the sample's output/index.html) the product's own
// page is measured, and plainImage (the start view as one picture) makes the plain page; the
// page's preview picture beside it makes a second plain page (the player shows it first).
// First view is navigation start to the player's "rundivo-first-view" mark (the frame that drew the
// whole start view) against a plain page's <img> decoded, and against a bare canvas page that
// fetches, decodes and draws the same start images with no player at all.
import path from 'node:path';
import fs from 'node:fs';
import {
  startServer, launchBrowser, newContext, FOREIGN_HOSTS_UNRESOLVED, assertNoForeignRequests, tempDir, writeFiles,
} from '../../tests/browser/harness.mjs';
import { navigateToMark } from './quietnav.mjs';
import { writeImages, writePlayer, configXml, tileLevels, png, viewColor } from '../../tests/player/fixtures.mjs';

const GRID = { columns: 36, rows: 3, states: 1, width: 1024, height: 768 };
const TILE = 510;

const tmp = await tempDir('zvbench-');
const root = tmp.dir;
const arg = process.argv[2];
const productPage = arg && arg.endsWith('.html') ? path.resolve(arg) : '';
let outDir = productPage ? path.dirname(productPage) : arg;
const plainDir = path.join(root, 'plain');
let playerPath = '/player.html';
let viewport = { width: 800, height: 600 };
let plainImg = 'plain.png';
let plainPreview = '';
if (productPage) {
  playerPath = '/' + path.basename(productPage);
  viewport = { width: 1024, height: 768 };
  const image = process.argv[3];
  if (!image) throw new Error('give the start view as one picture after the page');
  plainImg = 'start' + path.extname(image);
  fs.mkdirSync(plainDir, { recursive: true });
  fs.copyFileSync(image, path.join(plainDir, plainImg));
  // The preview the page shows first, as a plain page of its own.
  for (const preview of ['preview.webp', 'preview.jpg']) {
    if (plainPreview || !fs.existsSync(path.join(outDir, preview))) continue;
    plainPreview = preview;
    fs.copyFileSync(path.join(outDir, preview), path.join(plainDir, preview));
  }
} else {
  if (!outDir) {
    outDir = path.join(root, 'out');
    writeImages(outDir, { ...GRID, tiled: true, tileSize: TILE, overlap: 1 });
    writeFiles(outDir, { 'config.xml': configXml({ ...GRID, tiled: true, tileSize: TILE, leveltileurl: 'tiles/c%c_l%r_%y_%x.png' }) });
  }
  // The same start image as one picture, for the plain page.
  writeFiles(plainDir, { 'plain.png': png(800, 600, viewColor(0, 0, 0)) });
  writePlayer(outDir);
  writeFiles(outDir, {
    'player.html': `<!doctype html><html><head><style>body{margin:0}#p{width:800px;height:600px}</style>
<script src="rundivo_player.js"></script></head><body><div id="p"></div><script>
var obj = new rundivoPlayer('p');
obj.readConfigUrl('config.xml');
</script></body></html>`,
  });
}
const plainPage = (src) => `<!doctype html><html><head><style>body{margin:0}img{width:100vw;height:100vh;object-fit:contain}</style></head><body>
<img id="i" src="${src}" onload="this.decode().then(function(){performance.mark('plain-first-view');})">
</body></html>`;
writeFiles(plainDir, { 'plain.html': plainPage(plainImg), ...(plainPreview ? { 'plain-preview.html': plainPage(plainPreview) } : {}) });

// The bare canvas page (see floorPage) is made once the player's start requests are known.
let floorHtml = '';
const server = await startServer({
  mounts: { '/': outDir, '/plain-bench/': plainDir },
  routes: { '/bench-floor.html': (req, res) => res.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-cache' }).end(floorHtml) },
});
const browser = await launchBrowser([FOREIGN_HOSTS_UNRESOLVED]);
const results = {};

// One page of the first-view runs: its own context, optional CPU throttling, and the main
// thread's processor time read around each load (it stands against a loaded machine).
async function firstViewPage(url, mark, throttle) {
  const ctx = await newContext(browser, { viewport }, { intercept: false });
  const pg = await ctx.newPage();
  const cdp = await ctx.newCDPSession(pg);
  if (throttle) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await cdp.send('Performance.enable');
  const threadTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime').value * 1000;
  const runs = [];
  return {
    runs,
    async load() {
      const t0 = await threadTime();
      await navigateToMark(cdp, server.url(url), mark);
      // A load that changed renderer process reads another thread's clock: no figure then.
      const t1 = await threadTime();
      const cpu = t1 >= t0 ? t1 - t0 : NaN;
      // Marks count from the navigation's start; so do the timeline's steps.
      runs.push({ ...await pg.evaluate(timeline, mark), cpu });
      // The player goes on preloading after its first view: leave the page, and let the browser
      // settle, so the other page's load does not share the machine with it.
      await pg.goto('about:blank');
      await new Promise((resolve) => setTimeout(resolve, 250));
    },
    async close() {
      assertNoForeignRequests(ctx);
      await ctx.close();
    },
  };
}

// The player's page and the plain page load in turn, so both see the same machine; the median
// run of each counts.
const FIRST_VIEW_RUNS = 9;
async function firstViews(throttle) {
  const player = await firstViewPage(playerPath, 'rundivo-first-view', throttle);
  const plain = await firstViewPage('/plain-bench/plain.html', 'plain-first-view', throttle);
  const floor = await firstViewPage('/bench-floor.html', 'floor-first-view', throttle);
  const preview = plainPreview ? await firstViewPage('/plain-bench/plain-preview.html', 'plain-first-view', throttle) : null;
  for (let i = 0; i < FIRST_VIEW_RUNS; i++) {
    await player.load();
    if (!floorHtml) floorHtml = floorPage(player.runs[0].startRequests);
    await plain.load();
    await floor.load();
    if (preview) await preview.load();
  }
  await player.close();
  await plain.close();
  await floor.close();
  if (preview) await preview.close();
  const median = (runs) => runs.slice().sort((a, b) => a.firstView - b.firstView)[runs.length >> 1];
  return { player: median(player.runs), plain: median(plain.runs), floor: median(floor.runs), preview: preview && median(preview.runs) };
}

// What any viewer that draws on a canvas must do, and nothing more: the same configuration read
// through XHR (from the same preload), the start view's images fetched and decoded to bitmaps,
// drawn on a canvas the size of the view in one animation frame. No player, no skin. It tells how
// much of the distance to the plain page is the canvas path itself on this machine.
function floorPage({ config, images }) {
  const preload = config ? `<link rel="preload" href="${config}" as="fetch" crossorigin="anonymous">` : '';
  return `<!doctype html><html><head><meta charset="utf-8">${preload}
<style>html,body{height:100%;width:100%;margin:0;overflow:hidden}#v{position:relative;width:100%;height:100%}</style>
</head><body><div id="v"></div><script>
(function () {
  var view = document.getElementById('v');
  var images = ${JSON.stringify(images)};
  function start() {
    var canvas = document.createElement('canvas');
    canvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%';
    var w = canvas.width = view.clientWidth, h = canvas.height = view.clientHeight;
    var ctx = canvas.getContext('2d');
    Promise.all(images.map(function (u) {
      return fetch(u).then(function (r) { return r.blob(); }).then(function (b) { return createImageBitmap(b); });
    })).then(function (bmps) {
      requestAnimationFrame(function () {
        var n = Math.ceil(Math.sqrt(bmps.length)), cw = w / n, ch = h / n;
        bmps.forEach(function (b, i) { ctx.drawImage(b, (i % n) * cw, Math.floor(i / n) * ch, cw, ch); });
        view.appendChild(canvas);
        performance.mark('floor-first-view');
      });
    });
  }
  ${config ? `var x = new XMLHttpRequest();
  x.open('GET', ${JSON.stringify(config)});
  x.onload = function () { new DOMParser().parseFromString(x.responseText, 'text/xml'); start(); };
  x.send();` : 'start();'}
})();
</script></body></html>`;
}

// Where the first view's time goes, in ms from navigation start: the page, its scripts, the
// configuration and the images that arrived before the mark (request start, response end).
function timeline(mark) {
  const at = performance.getEntriesByName(mark)[0].startTime;
  const nav = performance.getEntriesByType('navigation')[0];
  const round = (x) => Math.round(x * 10) / 10;
  const span = (list) => list.length ? [round(Math.min(...list.map((e) => e.startTime))), round(Math.max(...list.map((e) => e.responseEnd)))] : null;
  const res = performance.getEntriesByType('resource').filter((e) => e.startTime < at);
  const named = (re) => res.filter((e) => re.test(new URL(e.name).pathname));
  const path = (e) => { const u = new URL(e.name); return u.pathname + u.search; };
  return {
    firstView: at,
    // The configuration and the images the page asked for before its first view.
    startRequests: {
      config: (named(/\.xml$/i).map(path)[0] || '').replace(/^\//, ''),
      images: named(/\.(jpe?g|png|webp)$/i).map(path).map((p) => p.replace(/^\//, '')),
    },
    steps: {
      page: [0, round(nav.responseEnd)],
      scripts: span(named(/\.js$/i)),
      domContentLoaded: round(nav.domContentLoadedEventStart),
      load: round(nav.loadEventStart),
      configuration: span(named(/\.xml$/i)),
      images: span(named(/\.(jpe?g|png|webp)$/i)),
      imageCount: named(/\.(jpe?g|png|webp)$/i).length,
      mark: round(at),
    },
  };
}

const cpuFigure = (run) => (Number.isFinite(run.cpu) ? +run.cpu.toFixed(1) : null);
for (const throttle of [0, 4]) {
  const { player, plain, floor, preview } = await firstViews(throttle);
  results[`firstView${throttle ? ' (4x CPU)' : ''}`] = {
    playerMs: +player.firstView.toFixed(1), plainImgMs: +plain.firstView.toFixed(1), ratio: +(player.firstView / plain.firstView).toFixed(2),
    ...(preview ? { plainPreviewMs: +preview.firstView.toFixed(1), ratioToPlainPreview: +(player.firstView / preview.firstView).toFixed(2) } : {}),
    bareCanvasMs: +floor.firstView.toFixed(1), bareCanvasRatio: +(floor.firstView / plain.firstView).toFixed(2),
    playerOverBareCanvas: +(player.firstView / floor.firstView).toFixed(2),
    playerMainThreadCpuMs: cpuFigure(player), plainMainThreadCpuMs: cpuFigure(plain), bareCanvasMainThreadCpuMs: cpuFigure(floor),
    playerSteps: player.steps, plainSteps: plain.steps,
  };
}

{
  const ctx = await newContext(browser, { viewport }, { intercept: false });
  const pg = await ctx.newPage();
  server.reset();
  await pg.goto(server.url(playerPath));
  await pg.waitForFunction(() => performance.getEntriesByName('rundivo-first-view').length && obj.getPercentLoaded() === 1, null, { timeout: 120000 });
  const loadPaths = server.paths();
  const isImage = (p) => /\.(jpe?g|png|webp)$/i.test(p);
  const levels = tileLevels(GRID.width, GRID.height, TILE);
  const last = levels.length - 1;
  // The bench's own tiles name their level; the product's are counted by folder.
  const smallest = productPage ? () => false : (p) => p.includes(`_l${last}_`);
  const byFolder = {};
  for (const p of loadPaths.filter(isImage)) {
    const f = path.dirname(p);
    byFolder[f] = (byFolder[f] || 0) + 1;
  }
  results.requests = {
    total: loadPaths.length,
    duplicates: loadPaths.length - new Set(loadPaths).size,
    images: loadPaths.filter(isImage).length,
    imagesByFolder: productPage ? byFolder : undefined,
    startViewTiles: productPage ? undefined : loadPaths.filter((p) => /\/c0_l/.test(p) && !smallest(p)).length,
    preloadTiles: productPage ? undefined : loadPaths.filter(smallest).length,
    other: loadPaths.filter((p) => !isImage(p)),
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
  // The trace gives each frame's own main-thread work; the gaps between animation frames are
  // 16.7 ms at 60 Hz whatever the work, and only show whether a frame was missed.
  await browser.startTracing(pg, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing'] });
  const before = Date.now();
  await pg.evaluate(async (sel) => {
    const el = document.querySelector(sel);
    const r = el.getBoundingClientRect();
    const y = r.top + r.height / 2, x0 = r.right - 10, step = (r.width - 20) / 120;
    const ev = (type, x) => el.dispatchEvent(new PointerEvent(type, { pointerId: 1, pointerType: 'mouse', clientX: x, clientY: y, bubbles: true, buttons: 1 }));
    ev('pointerdown', x0);
    performance.mark('bench-drag-start');
    for (let i = 1; i <= 120; i++) {
      await new Promise((r) => requestAnimationFrame(r));
      ev('pointermove', x0 - i * step);
    }
    performance.mark('bench-drag-end');
    ev('pointerup', x0 - 120 * step);
    window.stopRaf = true;
  }, productPage ? '#container' : '#p');
  const dragMs = Date.now() - before;
  const work = frameWork(JSON.parse((await browser.stopTracing()).toString()));
  const { gaps, longTasks } = await pg.evaluate(() => ({ gaps: window.gaps, longTasks: window.longTasks }));
  gaps.sort((a, b) => a - b);
  // At 60 Hz a frame comes every 16.7 ms; a gap of more than 25 ms lost at least one.
  const VSYNC = 1000 / 60;
  const late = gaps.filter((g) => g > VSYNC * 1.5);
  const fetchedDuringDrag = server.paths().filter(isImage);
  const pct = (list, q) => +list[Math.min(list.length - 1, Math.floor(list.length * q))].toFixed(2);
  results.drag = {
    frames: gaps.length,
    p95FrameWorkMs: work.wall.length ? pct(work.wall, 0.95) : null,
    maxFrameWorkMs: work.wall.length ? pct(work.wall, 1) : null,
    p95FrameCpuMs: work.cpu.length ? pct(work.cpu, 0.95) : null,
    maxFrameCpuMs: work.cpu.length ? pct(work.cpu, 1) : null,
    framesTraced: work.wall.length,
    p95FrameIntervalMs: pct(gaps, 0.95),
    maxFrameIntervalMs: pct(gaps, 1),
    lateFrames: late.length,
    missedFrames: late.reduce((n, g) => n + Math.round(g / VSYNC) - 1, 0),
    longTasksOver50ms: longTasks.filter((d) => d > 50).length,
    columnsTurned: await pg.evaluate(() => obj.getX()),
    imagesFetchedWhileDragging: fetchedDuringDrag.filter((p) => !smallest(p)).length,
    refetchedWhileDragging: fetchedDuringDrag.filter((p) => loadPaths.includes(p)).length,
    dragMs,
  };
  await pg.waitForFunction(() => !obj.getIsTileLoading());
  server.reset();
  await pg.evaluate(() => obj.changeFovLog(-1));
  await pg.waitForFunction(() => !obj.getIsTileLoading());
  await new Promise((r) => setTimeout(r, 300));
  const zoomPaths = server.paths();
  results.zoomStep = { requests: zoomPaths.length, duplicatesOfLoaded: zoomPaths.filter((p) => loadPaths.includes(p)).length };
  assertNoForeignRequests(ctx);
  await ctx.close();
}

// Main-thread work of each rendered frame between the drag's first and last move: the task that
// ran the animation frame callbacks, the input handled in them, style, layout, paint and commit;
// sorted.
function frameWork(trace) {
  const events = trace.traceEvents || trace;
  const start = events.find((e) => e.name === 'bench-drag-start');
  const end = events.find((e) => e.name === 'bench-drag-end');
  if (!start || !end) return { wall: [], cpu: [] };
  // The page's main thread is the one its marks were made on.
  const onMain = (e) => e.pid === start.pid && e.tid === start.tid && e.ph === 'X' && e.ts >= start.ts && e.ts <= end.ts;
  const frames = events.filter((e) => onMain(e) && e.name === 'FireAnimationFrame');
  // The outermost task ("RunTask" holds the scheduler's own task of the same length).
  const tasks = events.filter((e) => onMain(e) && e.name === 'RunTask' && e.dur !== undefined)
    .sort((a, b) => a.ts - b.ts);
  const wall = [], cpu = [];
  let fi = 0;
  frames.sort((a, b) => a.ts - b.ts);
  for (const t of tasks) {
    while (fi < frames.length && frames[fi].ts < t.ts) fi++;
    if (fi < frames.length && frames[fi].ts <= t.ts + t.dur) {
      wall.push(t.dur / 1000);
      // Thread time: the work itself, without the time the thread waited for a processor.
      cpu.push((t.tdur ?? t.dur) / 1000);
    }
  }
  return { wall: wall.sort((a, b) => a - b), cpu: cpu.sort((a, b) => a - b) };
}

console.log(JSON.stringify(results, null, 2));
await browser.close();
await server.close();
await tmp.remove();
fs.rmSync(root, { recursive: true, force: true });
