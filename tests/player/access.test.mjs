// Access for everyone: what Chromium's accessibility tree shows of the player, the keyboard path
// through the view and its hotspots, the focus ring, the live region, marker size, touch taps
// and polygon titles.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { makeFixture, configXml, playerPage, GRID } from './setup.mjs';
import { touchInput } from '../browser/harness.mjs';

let fx;
const opener = '<script>window.opened=[];window.open=function(u,t){opened.push(u);};</script>';
const hotspots = [
  { id: 'a', title: 'Handle', url: 'http://127.0.0.1:9/handle', target: '_blank', locations: [{ column: 0, row: 0, state: 0, x: 0.25, y: 0.5 }] },
  { id: 'b', title: 'Base', url: '', locations: [{ column: 0, row: 0, state: 0, x: 0.75, y: 0.75 }] },
];
const polyhotspots = [
  { id: 'p1', title: 'Spout', url: 'http://127.0.0.1:9/spout', polygons: [{ column: 0, row: 0, state: 0, vertices: '0.45,0.05;0.95,0.05;0.95,0.4;0.45,0.4' }] },
];

before(async () => {
  fx = await makeFixture();
  fx.write({
    'tiled/access.xml': configXml({ ...GRID, tiled: true, hotspots, polyhotspots, userdata: { title: 'Blue vase' }, polystyle: { mode: 0 } }),
  });
});
after(async () => {
  await fx?.close();
});

const ready = (page) => page.waitForFunction(() => window.events.includes('imagesready') && !obj.getIsTileLoading());
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The nodes of Chromium's accessibility tree that have a role and a name, as "role: name".
async function axNodes(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored && n.name?.value).map((n) => `${n.role?.value}: ${n.name.value}`);
}

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.getAttribute('aria-label') || e.id;
});

test('the accessibility tree names the view by the project title and each hotspot by its title', async () => {
  const p = await fx.page(playerPage({ config: 'tiled/access.xml' }));
  await ready(p.page);
  await frames(p.page);
  const nodes = await axNodes(p.page);
  for (const want of ['application: Blue vase', 'link: Spout', 'link: Handle', 'button: Base']) {
    assert.ok(nodes.includes(want), `${want} in ${nodes.join(' | ')}`);
  }
  p.errors.assertClean();
  await p.close();
});

test('keyboard: focus ring, the view said as it turns, hotspots in order, Enter and Space activate', async () => {
  const p = await fx.page(playerPage({ config: 'tiled/access.xml', extraHead: opener }));
  await ready(p.page);
  await frames(p.page);
  await p.page.keyboard.press('Tab');
  assert.equal(await focused(p.page), 'Blue vase');
  assert.equal(await p.page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'solid', 'a visible focus ring');
  // In the tab order: the polygon, then the point hotspots in their order.
  const order = [];
  for (let i = 0; i < 3; i++) {
    await p.page.keyboard.press('Tab');
    order.push(await focused(p.page));
  }
  assert.deepEqual(order, ['Spout', 'Handle', 'Base']);
  // A focused hotspot shows its title as the pointer would.
  assert.equal(await p.page.evaluate(() => obj.hotspot.id), 'b');
  await p.page.keyboard.press('Shift+Tab');
  await p.page.keyboard.press('Enter');
  await p.page.keyboard.press('Shift+Tab');
  await p.page.keyboard.press('Space');
  assert.deepEqual(await p.page.evaluate(() => window.opened), ['http://127.0.0.1:9/handle', 'http://127.0.0.1:9/spout']);
  // Back on the view: keys turn it and the live region says the view.
  await p.page.keyboard.press('Shift+Tab');
  assert.equal(await focused(p.page), 'Blue vase');
  const live = () => p.page.$eval('.zvplayer-live', (l) => [l.getAttribute('aria-live'), l.textContent]);
  await p.page.keyboard.press('ArrowLeft');
  assert.deepEqual(await live(), ['polite', `Column 2 of ${GRID.columns}, row 1 of ${GRID.rows}, state 1 of ${GRID.states}`]);
  await p.page.keyboard.press('ArrowUp');
  await p.page.keyboard.press('+');
  assert.match((await live())[1], /^Column 2 of 8, row 2 of 2, state 1 of 2, zoom \d+ percent$/);
  // Focus by a click shows no ring.
  await p.page.evaluate(() => document.activeElement.blur());
  await p.page.mouse.click(200, 290);
  assert.equal(await focused(p.page), 'Blue vase');
  assert.notEqual(await p.page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'solid');
  p.errors.assertClean();
  await p.close();
});

test('markers are at least 24 CSS pixels; polygons show their title on hover and focus', async () => {
  const p = await fx.page(playerPage({ config: 'tiled/access.xml' }));
  await ready(p.page);
  await frames(p.page);
  const sizes = await p.page.$$eval('.zvplayer-marker', (ms) => ms.map((m) => [m.offsetWidth, m.offsetHeight]));
  assert.deepEqual(sizes, [[24, 24], [24, 24]]);
  // The polygon lies over the top right of the picture (400 x 300).
  await p.page.mouse.move(300, 60);
  const label = () => p.page.evaluate(() => [...document.querySelectorAll('.zvplayer-hotspot-label')]
    .filter((l) => getComputedStyle(l).visibility === 'visible').map((l) => l.textContent));
  await p.page.waitForFunction(() => obj.hotspot.id === 'p1');
  assert.deepEqual(await label(), ['Spout']);
  await p.page.mouse.move(20, 290);
  await p.page.waitForFunction(() => obj.hotspot.id === '');
  assert.deepEqual(await label(), []);
  // And on focus.
  await p.page.focus('.zvplayer-polygon');
  assert.deepEqual(await label(), ['Spout']);
  p.errors.assertClean();
  await p.close();
});

test('touch: the first tap on a hotspot shows its title, the second opens its link', async () => {
  const p = await fx.page(playerPage({ config: 'tiled/access.xml', extraHead: opener }), { context: { hasTouch: true } });
  await ready(p.page);
  await frames(p.page);
  const t = await touchInput(p.page);
  const tap = async (x, y) => {
    await t.start([{ x, y }]);
    await t.end();
    await frames(p.page);
  };
  const shown = () => p.page.$eval('.zvplayer-hotspot-label', (l) => getComputedStyle(l).visibility);
  // Hotspot "a" sits at a quarter of the width, half the height.
  await tap(100, 150);
  assert.equal(await shown(), 'visible');
  assert.deepEqual(await p.page.evaluate(() => window.opened), []);
  await tap(100, 150);
  assert.deepEqual(await p.page.evaluate(() => window.opened), ['http://127.0.0.1:9/handle']);
  // A tap beside it puts a shown title away again.
  await tap(100, 150);
  assert.equal(await shown(), 'visible');
  await tap(200, 280);
  assert.equal(await shown(), 'hidden');
  assert.equal(await p.page.evaluate(() => window.opened.length), 1);
  p.errors.assertClean();
  await p.close();
});
