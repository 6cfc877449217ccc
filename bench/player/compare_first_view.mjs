// Two outputs' first views side by side (not part of the tests): the pages load alternately in one
// browser, so both see the same machine load. Usage:
//   node bench/player/compare_first_view.mjs <outputDirA> <outputDirB> [runs=15] [cpuThrottle=1]
// Each folder holds an output's index.html (e.g. an older build's output kept aside, and the
// current one). Prints per page: the median time to the player's "rundivo-first-view" mark, every
// run, the page's main-thread processor time to the mark, the requests of a whole load (page to
// preload's end) and how many were asked for twice.
import path from 'node:path';
import {
  startServer, launchBrowser, newContext, FOREIGN_HOSTS_UNRESOLVED, assertNoForeignRequests,
} from '../../tests/browser/harness.mjs';
import { navigateToMark } from './quietnav.mjs';

const dirs = process.argv.slice(2, 4).map((d) => path.resolve(d));
if (dirs.length !== 2) throw new Error('give two output folders');
const runs = +(process.argv[4] || 15);
const throttle = +(process.argv[5] || 1);
const server = await startServer({ mounts: { '/a/': dirs[0], '/b/': dirs[1] } });
const browser = await launchBrowser([FOREIGN_HOSTS_UNRESOLVED]);
const ctx = await newContext(browser, { viewport: { width: 1024, height: 768 } }, { intercept: false });
const pg = await ctx.newPage();
const cdp = await ctx.newCDPSession(pg);
if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
await cdp.send('Performance.enable');
const threadTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime').value * 1000;

const res = { a: [], b: [] };
for (let i = 0; i < runs; i++) {
  for (const k of ['a', 'b']) {
    await pg.goto('about:blank');
    server.reset();
    const t0 = await threadTime();
    await navigateToMark(cdp, server.url(`/${k}/index.html`), 'rundivo-first-view');
    const cpu = await threadTime() - t0;
    const at = await pg.evaluate(() => performance.getEntriesByName('rundivo-first-view')[0].startTime);
    await pg.waitForFunction(() => obj.getPercentLoaded() === 1, null, { timeout: 60000, polling: 100 });
    const paths = server.paths();
    res[k].push({ at, cpu, requests: paths.length, twice: paths.length - new Set(paths).size });
  }
}
const median = (list) => list.slice().sort((x, y) => x - y)[Math.floor(list.length / 2)];
for (const k of ['a', 'b']) {
  const r = res[k];
  console.log(`${k} ${dirs[k === 'a' ? 0 : 1]}`);
  console.log(`  first view median ${median(r.map((x) => x.at)).toFixed(1)} ms, runs ${r.map((x) => x.at.toFixed(0)).join(' ')}`);
  console.log(`  main-thread processor time to the mark, median ${median(r.map((x) => x.cpu)).toFixed(1)} ms`);
  console.log(`  requests ${[...new Set(r.map((x) => x.requests))].join('/')}, asked for twice ${[...new Set(r.map((x) => x.twice))].join('/')}`);
}
assertNoForeignRequests(ctx);
await browser.close();
await server.close();
