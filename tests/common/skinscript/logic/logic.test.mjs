// Logic blocks, filters and modifiers in headless Chromium against the recording mock player:
// a hover fade, a move on resize, a variable that follows another, a filtered click and a dial
// turned by pan; the speed of one timer tick; and the matrix of every property, trigger and
// comparison compiled in one node run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
} from '../../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
let tmp, server, browser;

before(async () => {
  tmp = await tempDir('zvskinlogic-');
  execFileSync(process.env.ZV_WRITELOGICSCRIPT, [tmp.dir, 'browser']);
  execFileSync(process.env.ZV_WRITELOGICSCRIPT, [path.join(tmp.dir, 'matrix'), 'matrix']);
  fs.copyFileSync(path.join(here, '..', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// The page keeps skin variables in the mock: setVariableValue stores the value and fires its
// change event, as the player does.
async function open(folder) {
  const name = `${folder}.html`;
  writeFiles(tmp.dir, {
    [name]: `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>
window.player = createMockPlayer(document.getElementById('skin'));
window.vars = {};
player.getVariableValue = (n) => vars[n];
player.setVariableValue = (n, v) => { player.mock.log.push(['setVariableValue', n, v]); vars[n] = v; player.fire('varchanged_' + n); };
</script>
<script src="/${folder}/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/${folder}/');</script>
</body></html>`,
  });
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(server.url('/' + name), { waitUntil: 'load' });
  return { context, page, errors };
}

function calls(page, method) {
  return page.evaluate((m) => player.mock.log.filter((c) => c[0] === m).map((c) => c.slice(1)), method);
}

test('an alpha block follows the mouse over its element', async () => {
  const { context, page, errors } = await open('browser');
  try {
    const opacity = () => page.evaluate(() => skin._hover.style.opacity);
    const before = await opacity();
    assert.notEqual(before, '0.25');
    await page.evaluate(() => skin._hover.dispatchEvent(new MouseEvent('mouseenter')));
    assert.equal(await opacity(), '0.25');
    assert.equal(await page.evaluate(() => skin._hover.style.visibility), 'inherit');
    await page.evaluate(() => skin._hover.dispatchEvent(new MouseEvent('mouseleave')));
    assert.equal(await opacity(), '1');
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('a position block moves its element when the player size changes', async () => {
  const { context, page, errors } = await open('browser');
  try {
    const place = () => page.evaluate(() => [skin._mover.style.left, skin._mover.style.top]);
    assert.deepEqual(await place(), ['5px', '6px']);
    await page.evaluate(() => { player.mock.returns.getViewerSize = { width: 1024, height: 600 }; player.fire('sizechanged'); });
    assert.deepEqual(await place(), ['100px', '50px']);
    await page.evaluate(() => { player.mock.returns.getViewerSize = { width: 640, height: 480 }; player.fire('sizechanged'); });
    assert.deepEqual(await place(), ['5px', '6px']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a variable block follows another variable through its change event', async () => {
  const { context, page, errors } = await open('browser');
  try {
    await page.evaluate(() => { player.mock.log.length = 0; player.setVariableValue('count', 1); });
    // No expression holds in the first run: the value stays as it is.
    assert.deepEqual(await calls(page, 'setVariableValue'), [['count', 1]]);
    await page.evaluate(() => player.setVariableValue('count', 3));
    assert.equal(await page.evaluate(() => vars.level), "high 'quoted'");
    await page.evaluate(() => player.setVariableValue('count', 2));
    assert.equal(await page.evaluate(() => vars.level), 'low');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a filter keeps its action from running while its condition is false', async () => {
  const { context, page, errors } = await open('browser');
  try {
    await page.evaluate(() => { player.mock.log.length = 0; player.mock.returns.getIsFullscreen = false; skin._btn.click(); });
    assert.deepEqual(await calls(page, 'openUrl'), []);
    await page.evaluate(() => { player.mock.returns.getIsFullscreen = true; skin._btn.click(); });
    assert.deepEqual((await calls(page, 'openUrl')).map((c) => c[0]), ['filtered']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a modifier on pan rewrites the transform on every timer tick', async () => {
  const { context, page, errors } = await open('browser');
  try {
    const transform = () => page.evaluate(() => skin._dial.style.transform);
    await page.evaluate(() => { player.mock.returns.getPanN = 30; player.fire('timer'); });
    assert.match(await transform(), /rotate\(-25deg\)/);
    await page.evaluate(() => { player.mock.returns.getPanN = 90; player.fire('timer'); });
    assert.match(await transform(), /rotate\(-55deg\)/);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

// Runs fn in the page; a page that loops for ever fails the test instead of stalling the run.
async function bounded(page, fn, arg) {
  let timer;
  const hung = new Promise((resolve) => { timer = setTimeout(() => resolve('hung'), 10000); });
  try {
    return await Promise.race([page.evaluate(fn, arg).then((value) => ({ value }), (e) => ({ error: String(e) })), hung]);
  } finally {
    clearTimeout(timer);
  }
}

test('logic blocks on cloners neither stop the skin nor hang the page', async () => {
  // A size block that holds from the start runs before its cloner has a parent.
  let { context, page, errors } = await open('clonersized');
  try {
    errors.assertClean();
    const cells = await bounded(page, () => {
      player.tour.nodes = { n1: { title: 'one' }, n2: { title: 'two' } };
      player.fire('viewerinit');
      return [...skin._strip.children].map((c) => [c.style.left, c.style.width, c.style.height]);
    });
    assert.deepEqual(cells, { value: [['0px', '60px', '30px'], ['60px', '60px', '30px']] });
    errors.assertClean();
  } finally {
    await context.close();
  }
  // Automatically sized cells of no width: the block's update, the viewer start and a resize
  // each end, with one column.
  ({ context, page, errors } = await open('clonerzero'));
  try {
    errors.assertClean();
    await page.evaluate(() => { player.tour.nodes = { n1: { title: 'one' }, n2: { title: 'two' } }; });
    for (const step of [() => player.setVariableValue('count', 3), () => player.fire('viewerinit'), () => player.fire('sizechanged')]) {
      assert.deepEqual(await bounded(page, step), { value: undefined }, String(step));
    }
    assert.deepEqual(await page.evaluate(() => [skin._strip.zvNumCols, skin._strip.children.length, skin._strip.style.transform]),
      [1, 1, 'translate(0px, 0px) rotate(0deg) scale(0.5, 0.5)']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

// 100 elements with modifiers and 100 timers with condition code, against a skin of 100 plain
// elements, in the same browser. The view getters answer plainly, as the player's do, so that
// the recording mock's own cost stays out of the figure. The best batch is the figure that other
// processes on the machine disturb least; the median is logged beside it. Batches are short so
// that some run between two preemptions on a busy machine, and a figure over the limit is
// measured again (at most three times) before it counts: a slow script stays over it every time.
test('one timer tick with 100 modifiers and 100 condition timers adds under 1 ms to an empty tick, best batch against best batch', async () => {
  const measure = async (folder) => {
    const { context, page, errors } = await open(folder);
    try {
      const ms = await page.evaluate(() => {
        let pan = 0;
        player.getPanN = () => pan;
        player.getFov = () => 45;
        const ticks = 5;
        const batches = [];
        for (let b = 0; b < 241; b++) {
          const t0 = performance.now();
          for (let i = 0; i < ticks; i++) { pan = b * ticks + i; player.fire('timer'); }
          batches.push((performance.now() - t0) / ticks);
        }
        batches.sort((a, c) => a - c);
        return { best: batches[0], median: batches[120] };
      });
      errors.assertClean();
      return ms;
    } finally {
      await context.close();
    }
  };
  let figures;
  for (let attempt = 1; attempt <= 3; attempt++) {
    const empty = await measure('empty');
    const loaded = await measure('speed');
    console.log(`timer tick with 100 modifiers and 100 condition timers: best ${loaded.best.toFixed(3)} ms, median `
      + `${loaded.median.toFixed(3)} ms; empty tick: best ${empty.best.toFixed(3)} ms, median ${empty.median.toFixed(3)} ms`);
    figures = { attempt, loaded, empty };
    if (loaded.best - empty.best < 1) break;
  }
  assert.ok(figures.loaded.best - figures.empty.best < 1, JSON.stringify(figures));
});

test('every property, trigger, comparison, filter and modifier in every scope compiles', () => {
  const folder = path.join(tmp.dir, 'matrix');
  const files = fs.readdirSync(folder).filter((f) => f.endsWith('.js')).sort();
  assert.equal(files.length, 24);
  for (const file of [...files.map((f) => path.join(folder, f)),
    ...['browser', 'speed', 'clonersized', 'clonerzero'].map((f) => path.join(tmp.dir, f, 'skin.js'))]) {
    const source = fs.readFileSync(file, 'utf8');
    assert.doesNotThrow(() => new vm.Script(source, { filename: file }), file);
  }
});
