// Cloners in headless Chromium with the mock player's tour: copies appear per node, table row,
// hotspot, translation and floor plan, filter, page, size themselves and follow the player's events.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchBrowser, newContext, watchErrors, tempDir, writeFiles, waitForValue } from '../../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = process.env.ZV_BUILD_DIR;
let tmp, server, browser;

before(async () => {
  tmp = await tempDir('zvcloner-');
  execFileSync(path.join(build, 'tests/common/skinscript/zvwriteclonerscript'), [tmp.dir]);
  fs.copyFileSync(path.join(here, '..', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// Eight nodes; the fourth carries the odd tag of the fixture, as the script got it.
const page = `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0">
<div id="skin" style="position:relative;width:640px;height:480px;overflow:hidden"></div>
<script src="/mockplayer.js"></script>
<script src="/cloner/texts.js"></script>
<script>
window.player = createMockPlayer(document.getElementById('skin'));
const tags = [['red', 'five', 'six'], ['red', 'five', 'six'], ['five', 'six'], ['five', 'six', oddText, 'a b'],
  ['five', 'six'], ['six'], ['blue'], ['blue']];
tags.forEach((t, i) => { player.tour.nodes['n' + (i + 1)] = { title: 'Node ' + (i + 1), tags: t }; });
player.tour.hotspots = { h1: { skinid: oddText, title: 'One' }, h2: { skinid: 'other' }, h3: { skinid: oddText, title: 'Three' } };
player.tour.translations = [{ langCode: 'de', langName: 'Deutsch' }, { langCode: 'fr', langName: 'Fran\\u00e7ais' }];
player.tour.floorplans = { f1: { title: 'Ground' }, f2: { title: 'First' } };
</script>
<script src="/cloner/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/cloner/');</script>
</body></html>`;

async function open(name) {
  writeFiles(tmp.dir, { [name]: page });
  const context = await newContext(browser);
  const p = await context.newPage();
  const errors = watchErrors(p);
  await p.goto(server.url('/' + name), { waitUntil: 'load' });
  return { context, page: p, errors };
}

// Each copy of a cloner: position, node, tag and title.
function copies(p, id) {
  return p.evaluate((id) => skin['_' + id].zvInstances.map((i) => ({
    left: i.__div.style.left, top: i.__div.style.top, node: i.zvNodeId, tag: i.zvTag, title: i.zvTitle,
  })), id);
}

const nodes = (list) => list.map((c) => c.node);

test('copies appear per node, row, hotspot, translation and floor plan, filtered by their tags', async () => {
  const { context, page: p, errors } = await open('sources.html');
  try {
    await p.evaluate(() => player.fire('viewerinit'));
    // Horizontal, four rows: eight nodes fill two columns, top to bottom first.
    const grid = await copies(p, 'grid');
    assert.deepEqual(grid.map((c) => [c.left, c.top]), [['0px', '0px'], ['0px', '20px'], ['0px', '40px'], ['0px', '60px'],
      ['50px', '0px'], ['50px', '20px'], ['50px', '40px'], ['50px', '60px']]);
    assert.deepEqual(nodes(grid), ['n1', 'n2', 'n3', 'n4', 'n5', 'n6', 'n7', 'n8']);
    assert.deepEqual(grid.slice(0, 2).map((c) => c.title), ['Node 1', 'Node 2']);
    const pixels = await copies(p, 'pixels');
    assert.deepEqual(pixels.map((c) => [c.left, c.top]), [['0px', '0px'], ['0px', '100px'], ['0px', '200px'],
      ['50px', '0px'], ['50px', '100px'], ['50px', '200px'], ['100px', '0px'], ['100px', '100px']]);
    assert.equal(await p.evaluate(() => skin._pixels.zvNumRows), 2.5);
    assert.deepEqual(await p.evaluate(() => [skin._grid.zvNumCols, skin._grid.zvNumRows, skin._grid.zvNodeCount,
      skin._grid.childNodes.length]), [3, 4, 8, 8]);
    // A tag with blanks around it, and one with quotes, backslashes, a line break and "</script>".
    assert.deepEqual(nodes(await copies(p, 'red')), ['n1', 'n2']);
    assert.deepEqual(nodes(await copies(p, 'odd')), ['n4']);
    const odd = await p.evaluate(() => oddText);
    assert.deepEqual(await p.evaluate(() => skin._odd.zvFilter.slice().sort()), [odd, 'a b'].sort());

    // Table rows: empty rows skipped, node counts and first nodes, the description keeps its bar.
    const table = await p.evaluate(() => skin._table.zvInstances.map((i) => [i.zvTag, i.zvTitle, i.zvDescription,
      i.zvNodeCount, i.zvNodeId]));
    assert.deepEqual(table, [['red', 'Red', 'warm|hot', 2, 'n1'], ['', 'All', '', 8, 'n1'], [odd, odd, odd, 1, 'n4']]);
    assert.equal(await p.evaluate(() => skin._table.zvNumFilterPassed), 3);
    assert.deepEqual(await p.evaluate(() => skin._keep.zvInstances.map((i) => [i.zvTag, i.zvNodeCount, i.zvNodeId])),
      [['red', 2, 'n1'], ['green', 0, '']]);
    // The cloner inside each row inherits the row's tag.
    const inner = await p.evaluate(() => skin._table.zvInstances.map((row) => row._inner.zvInstances.map((i) => i.zvNodeId)));
    assert.deepEqual(inner, [['n1', 'n2'], ['n1', 'n2', 'n3', 'n4', 'n5', 'n6', 'n7', 'n8'], ['n4']]);

    // Point hotspots with the odd skin id.
    assert.deepEqual(await p.evaluate(() => skin._pins.zvInstances.map((i) => [i.zvTag, i.zvTitle])),
      [['h1', 'One'], ['h3', 'Three']]);

    // Translations and floor plans wait for the configuration.
    assert.deepEqual(await p.evaluate(() => [skin._langs.zvInstances.length, skin._floors.zvInstances.length]), [0, 0]);
    await p.evaluate(() => player.fire('configloaded'));
    assert.deepEqual(await p.evaluate(() => skin._langs.zvInstances.map((i) => [i.zvTag, i.zvTitle])),
      [['fr', 'Fran\u00e7ais'], ['de', 'Deutsch']]);
    assert.deepEqual(await p.evaluate(() => skin._floors.zvInstances.map((i) => [i.zvTag, i.zvTitle])),
      [['f1', 'Ground'], ['f2', 'First']]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('"clonerchanged" comes once per rebuild, and an update from its listener runs', async () => {
  const { context, page: p, errors } = await open('changed.html');
  try {
    await p.evaluate(() => player.fire('viewerinit'));
    const count = () => p.evaluate(() => player.mock.log.filter((c) => c[0] === 'triggerEvent' && c[1] === 'clonerchanged').length);
    const before = await count();
    // Same filter, same count: nothing is rebuilt and nothing is announced.
    await p.evaluate(() => skin._grid.zvUpdate());
    assert.equal(await count(), before);
    // The copies stay the same objects.
    await p.evaluate(() => { skin._grid.firstChild.zvKept = true; skin._grid.zvUpdate([]); });
    assert.equal(await p.evaluate(() => skin._grid.firstChild.zvKept), true);
    assert.equal(await count(), before);
    // Hotspots, translations and floor plans rebuild on every call.
    await p.evaluate(() => { skin._pins.zvUpdate(); skin._floors.zvUpdate(); });
    assert.equal(await count(), before + 2);
    await p.evaluate(() => {
      window.heard = 0;
      player.addListener('clonerchanged', () => {
        window.heard++;
        if (window.heard === 1) skin._red.zvUpdate(['blue']);
      });
      skin._grid.zvUpdate(['five']);
    });
    // The grid's rebuild and the red cloner's, started from the listener.
    assert.equal(await count(), before + 4);
    assert.deepEqual(nodes(await copies(p, 'grid')), ['n1', 'n2', 'n3', 'n4', 'n5']);
    assert.deepEqual(nodes(await copies(p, 'red')), ['n7', 'n8']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('single rows and columns page by their page size and never reach an empty page', async () => {
  const { context, page: p, errors } = await open('paging.html');
  try {
    await p.evaluate(() => player.fire('viewerinit'));
    const state = (id) => p.evaluate((id) => [skin['_' + id].zvCloneOffset,
      skin['_' + id].zvInstances.map((i) => i.zvNodeId), player.variables[id + '_hasDown'], player.variables[id + '_hasUp']], id);
    // A column three cells high, five items.
    assert.deepEqual(await state('column'), [0, ['n1', 'n2', 'n3'], false, true]);
    await p.evaluate(() => skin._column.zvGoUp());
    assert.deepEqual(await state('column'), [3, ['n4', 'n5'], true, false]);
    assert.deepEqual((await copies(p, 'column')).map((c) => c.top), ['0px', '20px']);
    await p.evaluate(() => skin._column.zvGoUp());
    assert.deepEqual(await state('column'), [3, ['n4', 'n5'], true, false]);
    await p.evaluate(() => skin._column.zvGoDown());
    assert.deepEqual(await state('column'), [0, ['n1', 'n2', 'n3'], false, true]);

    // A row three cells wide, six items: one step up, then no further.
    assert.deepEqual(await state('row'), [0, ['n1', 'n2', 'n3'], false, true]);
    await p.evaluate(() => skin._row.zvGoUp());
    assert.deepEqual(await state('row'), [3, ['n4', 'n5', 'n6'], true, false]);
    assert.deepEqual((await copies(p, 'row')).map((c) => c.left), ['0px', '50px', '100px']);
    await p.evaluate(() => skin._row.zvGoUp());
    assert.equal(await p.evaluate(() => skin._row.zvCloneOffset), 3);
    await p.evaluate(() => { skin._row.zvCloneOffset = 2; skin._row.zvGoDown(); });
    assert.deepEqual(await state('row'), [0, ['n1', 'n2', 'n3'], false, true]);
    await p.evaluate(() => skin._row.zvGoDown());
    assert.equal(await p.evaluate(() => skin._row.zvCloneOffset), 0);

    // Two copies in a row four cells wide sit in its middle.
    assert.deepEqual((await copies(p, 'centred')).map((c) => c.left), ['50px', '100px']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('automatic sizing packs columns by their widest copy, and percent cells follow the size', async () => {
  const { context, page: p, errors } = await open('sizing.html');
  try {
    await p.evaluate(() => player.fire('viewerinit'));
    const boxes = () => p.evaluate(() => skin._sized.zvInstances.map((i) => [i.__div.style.left, i.__div.style.width]));
    assert.deepEqual(await boxes(), [['0px', '40px'], ['0px', '40px'], ['40px', '40px'], ['40px', '40px'],
      ['80px', '40px'], ['80px', '40px'], ['120px', '40px'], ['120px', '40px']]);
    // The second copy of the first column grows: it and the columns after it move.
    await p.evaluate(() => {
      skin._sized.zvInstances[1].__div.firstChild.style.width = '70px';
      skin._sized.zvAutoPosition(false);
    });
    assert.deepEqual((await boxes()).slice(0, 3), [['0px', '40px'], ['0px', '70px'], ['70px', '40px']]);

    // Half of the skin's width per cell, again after the player's size changed.
    assert.deepEqual((await copies(p, 'half')).map((c) => c.left), ['0px', '320px']);
    await p.evaluate(() => {
      document.getElementById('skin').style.width = '400px';
      player.fire('sizechanged');
    });
    assert.equal(await p.evaluate(() => skin._half.zvWidth), 200);
    // The count of columns did not change, so the copies stay until the next rebuild spaces them anew.
    assert.deepEqual((await copies(p, 'half')).map((c) => c.left), ['0px', '320px']);
    await p.evaluate(() => skin._half.zvUpdate(['red', 'five']));
    assert.deepEqual((await copies(p, 'half')).map((c) => c.left), ['0px', '200px']);
    assert.equal(await p.evaluate(() => skin._half.zvInstances[0].__div.style.width), '100%');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('the current node\'s copy scrolls into view in its scroll area', async () => {
  const { context, page: p, errors } = await open('scroll.html');
  try {
    await p.evaluate(() => { player.fire('viewerinit'); player.fire('sizechanged'); });
    const visible = () => p.evaluate(() => {
      const area = skin._area.getBoundingClientRect();
      const last = skin._listed.zvInstances[7].__div.getBoundingClientRect();
      return last.left >= area.left - 0.5 && last.left < area.right;
    });
    assert.equal(await visible(), false);
    await p.evaluate(() => { player.mock.returns.getCurrentNode = 'n8'; player.fire('changenode'); });
    // The scroll area moves there smoothly.
    await waitForValue(p, () => {
      const area = skin._area.getBoundingClientRect();
      const last = skin._listed.zvInstances[7].__div.getBoundingClientRect();
      return last.left >= area.left - 0.5 && last.left < area.right;
    });
    assert.equal(await visible(), true);
    errors.assertClean();
  } finally {
    await context.close();
  }
});
