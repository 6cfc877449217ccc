// Side by side (one run, not part of the tests): this player against two open spin viewers from
// npm and a plain page showing the start picture as one <img>, on the same 36 x 3 JPEG pictures
// served over loopback, each viewer set up as its own documentation shows.
//
// Usage (after `npm ci` in bench/player, which installs the peers for this bench only):
//   ZV_WRITEPLAYER=<build>/tests/player/zvwriteplayer ZV_WRITESKINSCRIPT=<build>/tests/common/skinscript/zvwriteskinscript \
//     node bench/player/compare_peers.mjs
//
// ZV_BENCH_RUNS sets the loads per figure (3); ZV_BENCH_ONLY picks conditions by label and "skin",
// separated by ";" (labels hold commas; e.g. "1.6 Mbit/s, compressed;skin"). ZV_BENCH_BEFORE names another written "rundivo_player.js" (say one an
// older build wrote) that is measured as one more viewer, "rundivo before", on the same page;
// ZV_BENCH_BEFORE_PREVIEW names that output's preview picture, shown alone (else both pages show the same).
// ZV_BENCH_VIEWERS picks viewers by name (e.g. "plain,rundivo,rundivo before"; "rundivo late start"
// adds this player's page without the start picture's early request, "rundivo preview first" a page
// that asks for the player script only once the preview is in); ZV_BENCH_NET_RUNS
// sets the loads per figure on the slow link (1). ZV_BENCH_TRACE=<folder> keeps a Chromium trace of
// each viewer's first load per condition there (<condition>-<viewer>.json; tracing slows the loads,
// so take figures from a run without it); bench/player/trace_summary.mjs reads one.
// ZV_BENCH_PROFILE=<folder> keeps a JavaScript CPU profile of every load there
// (<condition>-<viewer>-<run>.cpuprofile); bench/player/profile_summary.mjs reads them.
// Figures, each the median of a few loads in a fresh browser context:
// - firstView: navigation start to the first screen frame that shows the start picture (read from
//   the compositor's frames: the centre of every picture is a box of its own colour);
// - ready: the viewer's own "ready" (this player: its canvas holds the start view and input is
//   live; peers: their documented ready or load callback);
// - bytes before the first view, before ready and in total (transfer sizes);
// - main-thread task time up to ready (processor time of the page's main thread, less noisy than
//   the clock on a loaded machine), and of it the time running script (compiles at first call
//   included) and recalculating style and layout;
// - drag: main-thread work of each input or animation frame while the pointer crosses all
//   columns after everything is loaded (p95), and tasks over 50 ms;
// - this player's first view with a generated skin of 5000 elements against an empty skin.
// Conditions: as is, 4x CPU throttling, 1.6 Mbit/s, and 1.6 Mbit/s from a server that compresses
// scripts, pages and configurations as web hosts commonly do (the pictures are sent as they are).
import fs from 'node:fs';
import http from 'node:http';
import zlib from 'node:zlib';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, FOREIGN_HOSTS_UNRESOLVED, assertNoForeignRequests, tempDir, writeFiles, mimeType,
} from '../../tests/browser/harness.mjs';
import { writePlayer, configXml } from '../../tests/player/fixtures.mjs';
import { decodePng } from '../../tests/player/pngread.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const peers = path.join(here, 'node_modules');
for (const p of ['js-cloudimage-360-view/dist/js-cloudimage-360-view.min.js', 'spritespin/release/spritespin.js', 'jquery/dist/jquery.min.js']) {
  if (!fs.existsSync(path.join(peers, p))) throw new Error(`run "npm ci" in ${here} first (${p} missing)`);
}

const COLUMNS = 36, ROWS = 3, W = 1024, H = 768, VIEW = { width: 800, height: 600 };
const RUNS = Number(process.env.ZV_BENCH_RUNS || 3);
const tmp = await tempDir('zvpeers-');
const root = tmp.dir;

// The pictures: a moving test pattern, the centre a box whose colour names column and row.
const boxColor = (c, r) => [30 + c * 6, 40 + r * 80, 220 - c * 4];
const hex = (rgb) => '0x' + rgb.map((v) => v.toString(16).padStart(2, '0')).join('');
const name = (c, r) => `images/img_0_${r}_${c}.jpg`;
fs.mkdirSync(path.join(root, 'images'), { recursive: true });
for (let r = 0; r < ROWS; r++) {
  for (let c = 0; c < COLUMNS; c++) {
    const n = r * COLUMNS + c;
    execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', `testsrc2=size=${W}x${H}:rate=25`,
      '-vf', `select=eq(n\\,${n}),drawbox=x=${W / 2 - 120}:y=${H / 2 - 90}:w=240:h=180:color=${hex(boxColor(c, r))}:t=fill`,
      '-frames:v', '1', '-q:v', '4', path.join(root, name(c, r))]);
  }
}
// The preview picture as the built-in page template writes it: the start view at the player's
// size, through the output's own encoder at the template's quality.
const template = fs.readFileSync(path.join(here, '../../resources/templates/html5/normal.zvt'), 'utf8');
const previewQuality = /addPreviewImage\("preview\.jpg", windowWidth, windowHeight, (\d+)\)/.exec(template);
const webpQuality = /addPreviewImage\("preview\.webp", windowWidth, windowHeight, (\d+)\)/.exec(template);
if (!previewQuality || !webpQuality) throw new Error('the page template no longer names its preview qualities where this bench reads them');
writePlayer(root, {
  preview: {
    picture: path.join(root, name(0, 0)), width: VIEW.width, height: VIEW.height,
    quality: Number(previewQuality[1]), webpQuality: Number(webpQuality[1]),
  },
});
const before = process.env.ZV_BENCH_BEFORE;
if (before) fs.copyFileSync(before, path.join(root, 'rundivo_player_before.js'));
const beforePreview = process.env.ZV_BENCH_BEFORE_PREVIEW;
fs.copyFileSync(beforePreview || path.join(root, 'preview.jpg'), path.join(root, 'preview_before.jpg'));
for (const f of ['js-cloudimage-360-view/dist/js-cloudimage-360-view.min.js', 'spritespin/release/spritespin.js', 'jquery/dist/jquery.min.js']) {
  fs.copyFileSync(path.join(peers, f), path.join(root, path.basename(f)));
}
const skinTool = process.env.ZV_WRITESKINSCRIPT;
if (skinTool) {
  execFileSync(skinTool, [path.join(root, 'skin5000'), 'large', '5000']);
  execFileSync(skinTool, [path.join(root, 'skin0'), 'large', '0']);
}

const list = [];
for (let r = 0; r < ROWS; r++) for (let c = 0; c < COLUMNS; c++) list.push(name(c, r));
const style = `<style>html,body{margin:0}#v{width:${VIEW.width}px;height:${VIEW.height}px;position:relative;overflow:hidden}</style>`;
// This player's page as the built-in template writes it: the preview picture in the player's
// place, the scripts after it, the configuration asked for early and the start view's picture once
// the preview is in (as the player's own fetch asks for it, so that one download serves both).
// early false gives the page as it was before the template asked for the start picture early.
const askEarly = `if (this.isConnected) [${JSON.stringify(name(0, 0))}].forEach(function (u) { var l = document.createElement('link'); ` +
  "l.rel = 'preload'; l.as = 'fetch'; l.crossOrigin = 'anonymous'; l.href = u; document.head.appendChild(l); })";
const ours = (skin, player = 'rundivo_player.js', { early = true, preview = 'preview.jpg', webp = 'preview.webp' } = {}) => `<!doctype html><html><head><meta charset="utf-8">${style}
<link rel="preload" href="config.xml" as="fetch" crossorigin="anonymous"></head><body>
<div id="v">${webp ? `<picture><source srcset="${webp}" type="image/webp">` : ''}<img class="zvplayer-preview" src="${preview}" alt=""${early ? ` onload="${askEarly.replace(/"/g, '&quot;')}"` : ''} style="position:absolute;left:0;top:0;width:100%;height:100%;object-fit:contain">${webp ? '</picture>' : ''}</div>
<script src="${player}"></script>${skin ? `<script src="${skin}/large.js"></script>` : ''}
<script>
var obj = new rundivoPlayer('v'), skin = null;
${skin ? 'skin = new rundivoSkin(obj);' : ''}
obj.addListener('imagesready', function () { performance.mark('bench-ready'); });
obj.addListener('downloadprogress', function () { if (obj.getPercentLoaded() >= 1 && !performance.getEntriesByName('bench-loaded').length) performance.mark('bench-loaded'); });
obj.readConfigUrl('config.xml');
</script></body></html>`;
// The same page with the player script asked for once the preview is in (or has failed, or after
// 1.5 s), so that the preview has the link to itself: an alternative measured on request.
const previewFirst = `<!doctype html><html><head><meta charset="utf-8">${style}
<link rel="preload" href="config.xml" as="fetch" crossorigin="anonymous"></head><body>
<div id="v"><img class="zvplayer-preview" src="preview.jpg" alt="" onload="${askEarly.replace(/"/g, '&quot;')}; zvGo()" onerror="zvGo()" style="position:absolute;left:0;top:0;width:100%;height:100%;object-fit:contain"></div>
<script>
var obj = null, skin = null;
function zvGo() {
  if (zvGo.done) return;
  zvGo.done = true;
  var s = document.createElement('script');
  s.src = 'rundivo_player.js';
  s.onload = function () {
    obj = new rundivoPlayer('v');
    obj.addListener('imagesready', function () { performance.mark('bench-ready'); });
    obj.addListener('downloadprogress', function () { if (obj.getPercentLoaded() >= 1 && !performance.getEntriesByName('bench-loaded').length) performance.mark('bench-loaded'); });
    obj.readConfigUrl('config.xml');
  };
  document.body.appendChild(s);
}
(function () { var p = document.querySelector('#v > img.zvplayer-preview'); if (!p || p.complete) zvGo(); else setTimeout(zvGo, 1500); })();
</script></body></html>`;
writeFiles(root, {
  'ours-preview-first.html': previewFirst,
  'config.xml': configXml({
    columns: COLUMNS, rows: ROWS, states: 1, width: W, height: H, tiled: false, windowwidth: VIEW.width, windowheight: VIEW.height,
    input: { fileextension: 'jpg' }, start: { column: 0, row: 0 },
  }),
  'plain.html': `<!doctype html><html><head><meta charset="utf-8">${style}</head><body>
<div id="v"><img src="${name(0, 0)}" alt="" style="width:100%;height:100%;object-fit:contain"
 onload="performance.mark('bench-ready');performance.mark('bench-loaded')"></div></body></html>`,
  'ours.html': ours(''),
  'ours-before.html': ours('', before ? 'rundivo_player_before.js' : 'rundivo_player.js',
    { preview: 'preview_before.jpg', webp: beforePreview ? null : 'preview.webp' }),
  'ours-late.html': ours('', 'rundivo_player.js', { early: false }),
  'ours-skin0.html': ours(skinTool ? 'skin0' : ''),
  'ours-skin5000.html': ours(skinTool ? 'skin5000' : ''),
  // As its documentation shows: the script, a container, a grid of pictures by list, init.
  'ci360.html': `<!doctype html><html><head><meta charset="utf-8">${style}</head><body>
<div id="v"></div>
<script src="js-cloudimage-360-view.min.js"></script>
<script>
CI360.init(document.getElementById('v'), {
  imageListGrid: ${JSON.stringify(list)},
  amountX: ${COLUMNS}, amountY: ${ROWS}, stopAtEdgesY: true,
  onReady: function () { performance.mark('bench-ready'); },
  onLoad: function () { performance.mark('bench-loaded'); }
});
</script></body></html>`,
  // As its documentation shows: jQuery, the plugin, a container, the frames and lanes.
  'spritespin.html': `<!doctype html><html><head><meta charset="utf-8">${style}</head><body>
<div id="v"></div>
<script src="jquery.min.js"></script><script src="spritespin.js"></script>
<script>
$('#v').spritespin({
  source: ${JSON.stringify(list)},
  width: ${VIEW.width}, height: ${VIEW.height}, frames: ${COLUMNS}, lanes: ${ROWS},
  sense: -1, senseLane: -1, animate: false,
  plugins: ['progress', '360', 'drag'],
  onInit: function () { performance.mark('bench-init'); },
  onLoad: function () { performance.mark('bench-ready'); performance.mark('bench-loaded'); }
});
</script></body></html>`,
});

const server = await startServer({ mounts: { '/': root } });
// The same files, text compressed.
const zipped = http.createServer((req, res) => {
  const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) return res.writeHead(404).end();
  const type = mimeType(file);
  let body = fs.readFileSync(file);
  const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
  if (/text|javascript|xml|json/.test(type) && /gzip/.test(req.headers['accept-encoding'] || '')) {
    body = zlib.gzipSync(body);
    headers['Content-Encoding'] = 'gzip';
  }
  res.writeHead(200, headers).end(body);
});
await new Promise((r) => zipped.listen(0, '127.0.0.1', r));
const urlOf = (page, gzip) => (gzip ? `http://127.0.0.1:${zipped.address().port}/${page}` : server.url('/' + page));
const browser = await launchBrowser([FOREIGN_HOSTS_UNRESOLVED]);
const start = boxColor(0, 0);
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 28);

// Waits for a performance mark of the page through its DevTools session: the test tool's own
// waiting script is large and would be compiled and run on the page's main thread while it loads.
async function untilMarked(cdp, name, timeout) {
  const t0 = Date.now();
  for (;;) {
    const { result } = await cdp.send('Runtime.evaluate', {
      expression: `performance.getEntriesByName(${JSON.stringify(name)}).length > 0`, returnByValue: true,
    });
    if (result.value) return;
    if (Date.now() - t0 > timeout) throw new Error(`no "${name}" within ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// One load: screen frames watched for the start picture, marks and resource sizes read.
async function load(page, { cpu = 0, kbps = 0, gzip = false, timeout = 120000 } = {}, traceTo = '', profileTo = '') {
  const ctx = await newContext(browser, { viewport: VIEW }, { intercept: false });
  const pg = await ctx.newPage();
  const cdp = await ctx.newCDPSession(pg);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Performance.enable');
  if (cpu) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  if (kbps) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: (kbps * 1000) / 8, uploadThroughput: (kbps * 1000) / 8,
    });
  }
  let shown = 0;
  cdp.on('Page.screencastFrame', async ({ data, metadata, sessionId }) => {
    cdp.send('Page.screencastFrameAck', { sessionId }).catch(() => {});
    if (shown) return;
    const png = decodePng(Buffer.from(data, 'base64'));
    const px = png.at(Math.floor(png.width / 2), Math.floor(png.height / 2)).slice(0, 3);
    if (near(px, start)) shown = metadata.timestamp * 1000;
  });
  await cdp.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
  if (profileTo) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  if (traceTo) {
    await browser.startTracing(pg, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline',
      'blink.user_timing', 'loading', 'netlog', 'v8', 'disabled-by-default-devtools.timeline.frame', 'cc', 'gpu'] });
  }
  await pg.goto(urlOf(page, gzip), { waitUntil: 'commit' });
  const t0 = Date.now();
  while (!shown && Date.now() - t0 < timeout) await new Promise((r) => setTimeout(r, 20));
  await untilMarked(cdp, 'bench-ready', timeout);
  // Main-thread work up to ready (read as ready is seen, so a little of what follows may count).
  const metrics = (await cdp.send('Performance.getMetrics')).metrics;
  const metricMs = (name) => (metrics.find((m) => m.name === name)?.value ?? NaN) * 1000;
  const taskMs = metricMs('TaskDuration');
  // Of that: running script, and style and layout.
  const scriptMs = metricMs('ScriptDuration');
  const styleLayoutMs = metricMs('RecalcStyleDuration') + metricMs('LayoutDuration');
  const origin = await pg.evaluate(() => performance.timeOrigin);
  if (profileTo) {
    const { profile } = await cdp.send('Profiler.stop');
    fs.writeFileSync(profileTo, JSON.stringify(profile));
  }
  const firstView = shown ? shown - origin : NaN;
  let loaded = true;
  await untilMarked(cdp, 'bench-loaded', timeout).catch(() => { loaded = false; });
  const marks = await pg.evaluate(() => {
    const at = (n) => (performance.getEntriesByName(n)[0] || {}).startTime;
    const res = performance.getEntriesByType('resource');
    const nav = performance.getEntriesByType('navigation')[0];
    return {
      ready: at('bench-ready'), loaded: at('bench-loaded'), nav: nav.transferSize,
      res: res.map((e) => ({ end: e.responseEnd, size: e.transferSize || e.encodedBodySize })),
    };
  });
  await cdp.send('Page.stopScreencast');
  if (traceTo) {
    const trace = await browser.stopTracing();
    fs.writeFileSync(traceTo, trace);
    fs.writeFileSync(traceTo.replace(/\.json$/, '.frame.json'), JSON.stringify({ firstViewMs: firstView, readyMs: marks.ready }));
  }
  const bytesBefore = marks.nav + marks.res.filter((e) => e.end <= firstView).reduce((n, e) => n + e.size, 0);
  const bytesReady = marks.nav + marks.res.filter((e) => e.end <= marks.ready).reduce((n, e) => n + e.size, 0);
  const bytesTotal = marks.nav + marks.res.reduce((n, e) => n + e.size, 0);
  return { ctx, pg, cdp, firstView, ready: marks.ready, loaded: loaded ? marks.loaded : NaN, bytesBefore, bytesReady, bytesTotal, taskMs, scriptMs, styleLayoutMs };
}

// Main-thread work of the frames of a drag across all columns (mouse input, as a visitor drags).
async function drag(l) {
  const { pg } = l;
  await browser.startTracing(pg, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing'] });
  await pg.evaluate(() => performance.mark('bench-drag-start'));
  const y = VIEW.height / 2;
  await pg.mouse.move(VIEW.width - 20, y);
  await pg.mouse.down();
  for (let i = 1; i <= 120; i++) {
    await pg.mouse.move(VIEW.width - 20 - i * ((VIEW.width - 40) / 120), y);
    await pg.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  }
  await pg.mouse.up();
  await pg.evaluate(() => performance.mark('bench-drag-end'));
  const trace = JSON.parse((await browser.stopTracing()).toString());
  const events = trace.traceEvents || trace;
  const s = events.find((e) => e.name === 'bench-drag-start');
  const e = events.find((x) => x.name === 'bench-drag-end');
  if (!s || !e) return { p95: NaN, long: NaN };
  const onMain = (x) => x.pid === s.pid && x.tid === s.tid && x.ts >= s.ts && x.ts <= e.ts;
  const marks = events.filter((x) => onMain(x) && x.ph === 'X' && (x.name === 'FireAnimationFrame' ||
    (x.name === 'EventDispatch' && /mouse|pointer/.test(x.args?.data?.type || ''))));
  const tasks = events.filter((x) => onMain(x) && x.ph === 'X' && x.name === 'RunTask' && x.dur !== undefined);
  // A task counts when it ran an animation frame or handled the pointer; the evaluate calls of the
  // bench itself are left out.
  const work = tasks.filter((t) => marks.some((m) => m.ts >= t.ts && m.ts <= t.ts + t.dur)).map((t) => t.dur / 1000).sort((a, b) => a - b);
  const p95 = work.length ? work[Math.min(work.length - 1, Math.floor(work.length * 0.95))] : NaN;
  return { p95: +p95.toFixed(2), long: tasks.filter((t) => t.dur > 50000).length, frames: work.length };
}

const median = (xs) => {
  const v = xs.filter(Number.isFinite).sort((a, b) => a - b);
  return v.length ? v[v.length >> 1] : NaN;
};
const fmt = (x) => (Number.isFinite(x) ? Math.round(x) : '-');

const PAGES = { plain: 'plain.html', rundivo: 'ours.html', 'js-cloudimage-360-view': 'ci360.html', spritespin: 'spritespin.html' };
if (before || beforePreview) PAGES['rundivo before'] = 'ours-before.html';
// Only when asked for by name: the page without the start picture's early request.
if ((process.env.ZV_BENCH_VIEWERS || '').split(',').includes('rundivo late start')) PAGES['rundivo late start'] = 'ours-late.html';
if ((process.env.ZV_BENCH_VIEWERS || '').split(',').includes('rundivo preview first')) PAGES['rundivo preview first'] = 'ours-preview-first.html';
if (process.env.ZV_BENCH_VIEWERS) {
  const keep = process.env.ZV_BENCH_VIEWERS.split(',');
  for (const who of Object.keys(PAGES)) if (!keep.includes(who)) delete PAGES[who];
}
const NET_RUNS = Number(process.env.ZV_BENCH_NET_RUNS || 1);
const TRACE = process.env.ZV_BENCH_TRACE || '';
if (TRACE) fs.mkdirSync(TRACE, { recursive: true });
const PROFILE = process.env.ZV_BENCH_PROFILE || '';
if (PROFILE) fs.mkdirSync(PROFILE, { recursive: true });
const ONLY = process.env.ZV_BENCH_ONLY ? process.env.ZV_BENCH_ONLY.split(';').map((x) => x.trim()) : null;
const CONDITIONS = [
  { label: 'as is', runs: RUNS },
  { label: '4x CPU', cpu: 4, runs: RUNS },
  { label: '1.6 Mbit/s', kbps: 1600, runs: NET_RUNS },
  { label: '1.6 Mbit/s, compressed', kbps: 1600, gzip: true, runs: NET_RUNS },
];
const table = [];
// One load of each page, not counted, before the first figure: the first loads after the browser
// starts are slower for reasons of the browser's own, and they would fall on the viewers that load first.
for (const page of Object.values(PAGES)) {
  const l = await load(page);
  await l.ctx.close();
}
for (const cond of CONDITIONS.filter((c) => !ONLY || ONLY.includes(c.label))) {
  // The viewers load in turn, run after run, so that all of them see the same machine.
  const runs = Object.fromEntries(Object.keys(PAGES).map((who) => [who, []]));
  const dragged = {};
  for (let i = 0; i < cond.runs; i++) {
    for (const [who, page] of Object.entries(PAGES)) {
      const traced = TRACE && i === 0 ? path.join(TRACE, `${cond.label}-${who}.json`.replace(/[^\w.-]+/g, '_')) : '';
      const profiled = PROFILE ? path.join(PROFILE, `${cond.label}-${who}-${i + 1}.cpuprofile`.replace(/[^\w.-]+/g, '_')) : '';
      const l = await load(page, cond, traced, profiled);
      // The drag after everything is loaded, once, on the machine as it is.
      if (!cond.cpu && !cond.kbps && who !== 'plain' && !dragged[who]) dragged[who] = await drag(l);
      assertNoForeignRequests(l.ctx);
      await l.ctx.close();
      runs[who].push(l);
    }
  }
  for (const who of Object.keys(PAGES)) {
    const r = runs[who];
    table.push({
      condition: cond.label, viewer: who,
      firstViewMs: fmt(median(r.map((x) => x.firstView))),
      readyMs: fmt(median(r.map((x) => x.ready))),
      allLoadedMs: fmt(median(r.map((x) => x.loaded))),
      kBBeforeFirstView: fmt(median(r.map((x) => x.bytesBefore)) / 1024),
      kBBeforeReady: fmt(median(r.map((x) => x.bytesReady)) / 1024),
      mainThreadMsToReady: fmt(median(r.map((x) => x.taskMs))),
      scriptMs: fmt(median(r.map((x) => x.scriptMs))),
      styleLayoutMs: fmt(median(r.map((x) => x.styleLayoutMs))),
      kBTotal: fmt(median(r.map((x) => x.bytesTotal)) / 1024),
      dragP95Ms: dragged[who] ? dragged[who].p95 : '',
      longTasks: dragged[who] ? dragged[who].long : '',
    });
    // Each load's figures beside the medians, to tell a bound met in every load from one met at the median.
    console.error(JSON.stringify({ ...table[table.length - 1], firstViewEachMs: r.map((x) => fmt(x.firstView)), readyEachMs: r.map((x) => fmt(x.ready)) }));
  }
}
const skins = {};
if (skinTool && (!ONLY || ONLY.includes('skin'))) {
  for (const p of ['ours-skin0.html', 'ours-skin5000.html']) {
    const runs = [];
    for (let i = 0; i < RUNS; i++) {
      const l = await load(p);
      await l.ctx.close();
      runs.push(l);
    }
    skins[p] = median(runs.map((r) => r.firstView));
  }
}

const plainOf = (cond) => table.find((r) => r.condition === cond && r.viewer === 'plain')?.firstViewMs;
console.log('| condition | viewer | first view ms | x plain | ready ms | x plain | main-thread ms to ready | of it script / style and layout | all loaded ms | kB before first view | kB before ready | kB total | drag p95 ms | long tasks |');
console.log('|---|---|---|---|---|---|---|---|---|---|---|---|---|---|');
for (const r of table) {
  const p = plainOf(r.condition);
  const x = (v) => (typeof v === 'number' && typeof p === 'number' ? (v / p).toFixed(2) : '-');
  console.log(`| ${r.condition} | ${r.viewer} | ${r.firstViewMs} | ${x(r.firstViewMs)} | ${r.readyMs} | ${x(r.readyMs)} | ${r.mainThreadMsToReady} | ${r.scriptMs} / ${r.styleLayoutMs} | ${r.allLoadedMs} | ${r.kBBeforeFirstView} | ${r.kBBeforeReady} | ${r.kBTotal} | ${r.dragP95Ms} | ${r.longTasks} |`);
}
// The aims, per condition: first view at most 1.2 times the plain page's and at most the fastest
// peer's, ready at most 2 times the plain page's.
console.log('');
for (const cond of [...new Set(table.map((r) => r.condition))]) {
  const of = (who) => table.find((r) => r.condition === cond && r.viewer === who);
  const ours = of('rundivo'), plain = of('plain');
  if (!ours || !plain) continue;
  const peerFirst = Math.min(...table.filter((r) => r.condition === cond && !/^(plain|rundivo)/.test(r.viewer)).map((r) => r.firstViewMs).filter(Number.isFinite));
  const check = (what, value, limit) => console.log(`aim ${cond}: ${what} ${Number.isFinite(value) ? value.toFixed(2) : '-'} against ${limit.toFixed(2)}: ${value <= limit ? 'met' : 'NOT met'}`);
  check('first view / plain', ours.firstViewMs / plain.firstViewMs, 1.2);
  if (Number.isFinite(peerFirst)) check('first view / fastest peer', ours.firstViewMs / peerFirst, 1);
  check('ready / plain', ours.readyMs / plain.firstViewMs, 2);
  // The plain page's own ready (its picture loaded, before it is decoded and on screen) is the
  // harder measure; shown beside the aim, which names the plain page's picture on screen.
  console.log(`     ${cond}: ready / plain page's ready ${(ours.readyMs / plain.readyMs).toFixed(2)}`);
}
if (skins['ours-skin0.html']) {
  const a = skins['ours-skin0.html'], b = skins['ours-skin5000.html'];
  console.log(`\nFirst view with an empty skin ${fmt(a)} ms, with 5000 skin elements ${fmt(b)} ms (x ${(b / a).toFixed(2)}).`);
}
await browser.close();
await server.close();
zipped.close();
await tmp.remove();
