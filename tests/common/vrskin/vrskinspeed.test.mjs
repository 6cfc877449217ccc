// The VR skin timer's cost with 100 modifier elements and 20 timers, beside a tick outside VR,
// and 100 transitions started by one click, in headless Chromium against the stand-in VR player.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchBrowser, newContext, watchErrors, tempDir, writeFiles } from '../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const three = path.join(here, 'harness', 'node_modules', 'three', 'build', 'three.js');
let tmp, server, browser;

before(async () => {
  if (!fs.existsSync(three)) {
    throw new Error(`${three} is missing: run scripts/install-deps (it installs tests/common/vrskin/harness)`);
  }
  tmp = await tempDir('zvvrspeed-');
  execFileSync(process.env.ZV_WRITEVRSKINSCRIPT, [tmp.dir, 'speed']);
  fs.copyFileSync(path.join(here, '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  fs.copyFileSync(path.join(here, 'harness', 'vrplayer.js'), path.join(tmp.dir, 'vrplayer.js'));
  fs.copyFileSync(three, path.join(tmp.dir, 'three.js'));
  writeFiles(tmp.dir, {
    'speed.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script src="/three.js"></script>
<script>
// Live intervals, counted before the skin script runs.
window.liveIntervals = new Set();
const set = window.setInterval, clear = window.clearInterval;
window.setInterval = (...a) => { const h = set(...a); liveIntervals.add(h); return h; };
window.clearInterval = (h) => { liveIntervals.delete(h); return clear(h); };
</script>
<script src="/mockplayer.js"></script>
<script src="/vrplayer.js"></script>
<script>window.player = createVrPlayer();</script>
<script src="/speed/vrskin.js"></script>
<script>
window.skin = new rundivoSkin(player, '?');
// Per-tick times in milliseconds, each the mean of a batch of 20 (the page's clock has 0.1 ms
// steps): median and 95th percentile of n batches.
window.timeTicks = (n) => {
  const times = [];
  for (let i = 0; i < n; i++) {
    player.mock.returns.getPanN = i % 360;
    const t0 = performance.now();
    for (let k = 0; k < 20; k++) player.tick();
    times.push((performance.now() - t0) / 20);
  }
  times.sort((a, b) => a - b);
  return [times[Math.floor(n / 2)], times[Math.floor(n * 0.95)]];
};
</script></body></html>`,
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

test('a skin timer tick with 100 modifier elements and 20 timers takes under a millisecond at the median', async () => {
  const context = await newContext(browser);
  try {
    const p = await context.newPage();
    const errors = watchErrors(p);
    await p.goto(server.url('/speed.html'), { waitUntil: 'load' });
    await p.evaluate(() => player.enterVR());
    await p.evaluate(() => timeTicks(30));
    const [median, p95] = await p.evaluate(() => timeTicks(300));
    await p.evaluate(() => player.exitVR());
    const [emptyMedian, emptyP95] = await p.evaluate(() => timeTicks(300));
    console.log(`VR tick: median ${median.toFixed(4)} ms, 95th percentile ${p95.toFixed(4)} ms; ` +
      `outside VR: median ${emptyMedian.toFixed(4)} ms, 95th percentile ${emptyP95.toFixed(4)} ms`);
    // A headset ticks every 11 to 14 ms; the margin leaves room for a loaded machine.
    assert.ok(median < 1, `median tick ${median} ms`);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('100 transitions started at once run an interval each, are on their way at 260 ms, end on their target and leave no interval', async () => {
  const context = await newContext(browser);
  try {
    const p = await context.newPage();
    const errors = watchErrors(p);
    await p.clock.install({ time: 1700000000000 });
    await p.goto(server.url('/speed.html'), { waitUntil: 'load' });
    await p.evaluate(() => player.enterVR());
    // Time stands still between the steps: a busy machine would otherwise end the transitions
    // before the sample at 260 ms.
    await p.clock.pauseAt(await p.evaluate(() => Date.now() + 1000));
    const before = await p.evaluate(() => liveIntervals.size);
    await p.evaluate(() => { const o = skin.findElements('fadeall', false)[0]; o.userData.onclick.call(o); });
    assert.equal(await p.evaluate(() => liveIntervals.size), before + 100);
    await p.clock.runFor(260);
    const mid = await p.evaluate(() => skin.findElements('sp', false).map((o) => o.userData.opacity));
    assert.ok(mid.every((v) => v < 1 && v > 0.5), 'every element on its way');
    await p.clock.runFor(400);
    const end = await p.evaluate(() => skin.findElements('sp', false).map((o) => o.userData.opacity));
    assert.equal(end.length, 100);
    assert.ok(end.every((v) => Math.abs(v - 0.5) < 1e-12));
    assert.equal(await p.evaluate(() => liveIntervals.size), before);
    errors.assertClean();
  } finally {
    await context.close();
  }
});
