// Hotspots: point hotspots by view and reuse mask, with a skin's templates or the player's own
// marker and label; polygons with their modes, colours and hover.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { launchFirefoxOrSkip, newContext, touchInput, watchErrors } from '../browser/harness.mjs';
import { makeFixture, configXml, playerPage, pixel, GRID, assertNoForeignRequests } from './setup.mjs';

let fx;
const hotspots = [
  { id: 'a', title: '<b>A</b> title', description: 'desc a', url: 'http://127.0.0.1:9/a', target: '_blank', skinid: 'ht_url',
    customimage: 'media/pin.png', customimagewidth: 20, customimageheight: 30,
    locations: [{ column: 0, row: 0, state: 0, x: 0.25, y: 0.5 }] },
  { id: 'b', title: 'B', reuse: 1, url: 'media/doc.pdf', skinid: 'ht_pdf', locations: [{ column: 0, row: 1, state: 0, x: 0.75, y: 0.25 }] },
];
const polyhotspots = [
  { id: 'p1', title: 'P1', url: '', polygons: [{ column: 0, row: 0, state: 0, vertices: '0,0;0.5,0;0.5,1;0,1' }] },
  { id: 'p2', title: 'P2', backgroundcolor: '0xff0000', bordercolor: '0xff0000', backgroundalpha: 1, borderalpha: 1,
    polygons: [{ column: 0, row: 0, state: 0, vertices: '0.6,0.6;0.9,0.6;0.9,0.9;0.6,0.9|garbage;1,x' }] },
];

// Linked hotspots on view 0 only: the player's own markers (m at 100,150; corner at 40,30; mid at
// 180,135) and a polygon hidden as by default (x 200-380, y 60-240); zoom up to 5 times.
const dragHotspots = [
  { id: 'm', title: 'M', url: 'http://127.0.0.1:9/m', target: '_blank', locations: [{ column: 0, row: 0, state: 0, x: 0.25, y: 0.5 }] },
  { id: 'corner', title: 'Corner', url: 'http://127.0.0.1:9/c', locations: [{ column: 0, row: 0, state: 0, x: 0.1, y: 0.1 }] },
  { id: 'mid', title: 'Mid', url: 'http://127.0.0.1:9/mid', locations: [{ column: 0, row: 0, state: 0, x: 0.45, y: 0.45 }] },
];
const dragPolys = [{ id: 'poly', title: 'P', url: 'http://127.0.0.1:9/p',
  polygons: [{ column: 0, row: 0, state: 0, vertices: '0.5,0.2;0.95,0.2;0.95,0.8;0.5,0.8' }] }];
const recordOpen = '<script>window.opened=[];window.open=function(u,t){opened.push([u,t]);};</script>';

before(async () => {
  fx = await makeFixture();
  fx.write({
    'tiled/hs.xml': configXml({ ...GRID, tiled: true, hotspots, polyhotspots, polystyle: { mode: 1, backgroundcolor: '0x00ff00', backgroundalpha: 1 } }),
    'tiled/drag.xml': configXml({ ...GRID, tiled: true, hotspots: dragHotspots, polyhotspots: dragPolys,
      zoom: { min: 1, default: 1, maxpixel: 8, centerx: 0, centery: 0 } }),
    'drag.html': playerPage({ config: 'tiled/drag.xml', extraHead: recordOpen }),
  });
});
after(async () => {
  await fx?.close();
});

const ready = (page) => page.waitForFunction(() => window.events.includes('imagesready') && !obj.getIsTileLoading());
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test('a skin gets one instance per point hotspot, placed by view and reuse mask', async () => {
  const skin = `
function rundivoSkin(player, base) {
  var me = this;
  this.player = player; player.setApiVersion(7); this.player.skinObj = this; this.divSkin = player.divSkin;
  window.made = [];
  me.addSkinHotspot = function (hotspot) {
    var d = document.createElement('div');
    d.className = 'skinhs'; d.style.width = '10px'; d.style.height = '10px'; d.style.background = '#000';
    d.addEventListener('click', function () { window.clicked = hotspot.id; });
    window.made.push(hotspot);
    window.requestsBefore = window.requestsBefore === undefined ? player.getMemoryUse().requests : window.requestsBefore;
    return { __div: d, hotspot: hotspot };
  };
  player.addListener('hotspotsremoved', function () { window.removed = (window.removed || 0) + 1; });
}
var skin = new rundivoSkin(obj, '');`;
  const p = await fx.page(playerPage({ config: 'tiled/hs.xml', skin }));
  await ready(p.page);
  const made = await p.page.evaluate(() => window.made.map((h) => ({ id: h.id, skinid: h.skinid, url: h.url, target: h.target,
    title: h.title, description: h.description, customimage: h.customimage, w: h.customimagewidth, h: h.customimageheight,
    distance: h.distance, use3D: h.use3D })));
  assert.deepEqual(made, [
    { id: 'a', skinid: 'ht_url', url: 'http://127.0.0.1:9/a', target: '_blank', title: '<b>A</b> title', description: 'desc a',
      customimage: 'tiled/media/pin.png', w: 20, h: 30, distance: 0, use3D: false },
    { id: 'b', skinid: 'ht_pdf', url: 'tiled/media/doc.pdf', target: '', title: 'B', description: '', customimage: '', w: 0, h: 0,
      distance: 0, use3D: false },
  ]);
  // The start view's tiles are asked for before the skin builds its hotspots.
  assert.equal(await p.page.evaluate(() => window.requestsBefore), 16);
  const state = () => p.page.$$eval('.skinhs', (d) => d.map((x) => [x.parentNode === obj.getHotspotLayer(), getComputedStyle(x).visibility, x.style.left, x.style.top]));
  await frames(p.page);
  const s0 = await state();
  assert.deepEqual(s0[0], [true, 'visible', '100px', '150px']);
  assert.deepEqual(s0[1].slice(0, 2), [true, 'hidden'], 'no location in this view');
  assert.deepEqual(await p.page.evaluate(() => [obj.getHotspot('a').pxp, obj.getHotspot('a').pyp]), [25, 50]);
  // Reachable by keyboard, named by its title; Enter clicks it.
  assert.deepEqual(await p.page.$eval('.skinhs', (d) => [d.tabIndex, d.getAttribute('role'), d.getAttribute('aria-label')]),
    [0, 'link', '<b>A</b> title']);
  await p.page.focus('.skinhs');
  await p.page.keyboard.press('Enter');
  assert.equal(await p.page.evaluate(() => window.clicked), 'a');
  // Hotspot b reuses its location in every column of row 1.
  await p.page.evaluate(() => obj.setView(5, 1));
  await frames(p.page);
  const s = await state();
  assert.deepEqual(s.map((x) => x[1]), ['hidden', 'visible']);
  assert.deepEqual(s[1].slice(2), ['300px', '75px']);
  // Loading again: hotspotsremoved, then new instances.
  await p.page.evaluate(() => obj.readConfigUrl('tiled/hs.xml'));
  await p.page.waitForFunction(() => window.removed === 1 && window.made.length === 4);
  assert.equal(await p.page.$$eval('.skinhs', (d) => d.length), 2);
  p.errors.assertClean();
  await p.close();
});

test('without a skin: the player marker and its label (text only), proxy events, click opens the link', async () => {
  const proxies = `window.proxies = [];
['hsproxyover', 'hsproxyout', 'hsproxyclick'].forEach(function (n) {
  obj.addListener(n, function (e) { proxies.push(n + ':' + e.id); });
});`;
  const p = await fx.page(playerPage({ config: 'tiled/hs.xml', skin: proxies, extraHead: '<script>window.opened=[];window.open=function(u,t){opened.push([u,t]);};</script>' }));
  await ready(p.page);
  await frames(p.page);
  const markers = await p.page.$$('.zvplayer-hotspot');
  assert.equal(markers.length, 2);
  const label = await p.page.$eval('.zvplayer-hotspot-label', (l) => [l.textContent, l.children.length]);
  assert.deepEqual(label, ['<b>A</b> title', 0]);
  await p.page.mouse.move(100, 150);
  await p.page.waitForFunction(() => obj.hotspot.id === 'a');
  assert.ok(await p.page.evaluate(() => window.events.includes('activehotspotchanged')));
  await p.page.mouse.click(100, 150);
  assert.deepEqual(await p.page.evaluate(() => window.opened), [['http://127.0.0.1:9/a', '_blank']]);
  assert.equal(await p.page.evaluate(() => obj.getX()), 0, 'the click did not turn the object');
  await p.page.mouse.move(380, 20);
  await p.page.waitForFunction(() => obj.hotspot.id === '');
  assert.deepEqual(await p.page.evaluate(() => window.proxies.filter((x) => x.endsWith(':a'))), ['hsproxyover:a', 'hsproxyclick:a', 'hsproxyout:a']);
  p.errors.console.length = 0; // the custom image is not in the fixture
  assert.deepEqual(p.errors.page, []);
  await p.close();
});

test('polygons: modes, colours, one shown or hidden, hover', async () => {
  const p = await fx.page(playerPage({ config: 'tiled/hs.xml' }));
  await ready(p.page);
  await frames(p.page);
  const at = async (x, y) => pixel(p.page, x, y);
  // Mode 1 from polystyle: p1 in the style's green, p2 in its own red.
  assert.deepEqual(await at(60, 100), [0, 255, 0]);
  assert.deepEqual(await at(300, 225), [255, 0, 0]);
  await p.page.evaluate(() => obj.changePolygonMode(0));
  await frames(p.page);
  assert.notDeepEqual(await at(60, 100), [0, 255, 0]);
  await p.page.evaluate(() => obj.showOnePolyHotspot('p1'));
  assert.deepEqual(await at(60, 100), [0, 255, 0]);
  await p.page.evaluate(() => obj.toggleOnePolyHotspot('p1'));
  assert.notDeepEqual(await at(60, 100), [0, 255, 0]);
  await p.page.evaluate(() => obj.changePolygonMode(1, 0));
  assert.equal(await p.page.evaluate(() => obj.getPolygonMode()), 1);
  await p.page.evaluate(() => obj.changePolygonMode(1, 0));
  assert.equal(await p.page.evaluate(() => obj.getPolygonMode()), 0);
  await p.page.evaluate(() => { obj.changePolygonMode(1); obj.changePolyHotspotColor('p1', '0x0000ff', 1, '0x0000ff', 1); });
  assert.deepEqual(await at(60, 100), [0, 0, 255]);
  // Mode 2: only the polygon under the pointer; hover sets the active hotspot.
  await p.page.evaluate(() => obj.changePolygonMode(2));
  await p.page.mouse.move(300, 225);
  await p.page.waitForFunction(() => obj.hotspot.id === 'p2');
  assert.deepEqual(await at(310, 235), [255, 0, 0]);
  assert.notDeepEqual(await at(60, 100), [0, 0, 255]);
  // Mode 3: all while the pointer is over one.
  await p.page.evaluate(() => obj.changePolygonMode(3));
  assert.deepEqual(await at(60, 100), [0, 0, 255]);
  await p.page.mouse.move(250, 20);
  await p.page.waitForFunction(() => obj.hotspot.id === '');
  assert.notDeepEqual(await at(60, 100), [0, 0, 255]);
  // Mode -1: no hover at all.
  await p.page.evaluate(() => obj.changePolygonMode(-1));
  await p.page.mouse.move(300, 225);
  await frames(p.page);
  assert.equal(await p.page.evaluate(() => obj.hotspot.id), '');
  assert.ok((await p.page.evaluate(() => window.events.filter((e) => e === 'polymodechanged').length)) >= 5);
  assert.deepEqual(p.errors.page, []);
  await p.close();
});

// A generated skin's hotspot template whose click opens the hotspot's link, as viewer skins make
// them: each way of pressing it opens the link once, a drag that starts on it still turns the
// object, and its keyboard focus shows.
function linkedPage() {
  execFileSync(process.env.ZV_WRITESKINSCRIPT, [fx.root, 'hotspot']);
  const linked = [{ id: 'a', title: 'Alpha', url: 'http://127.0.0.1:9/a', target: '_blank', skinid: 'ht_url',
    reuse: 2, locations: [{ column: 0, row: 0, state: 0, x: 0.5, y: 0.5 }] }];
  fx.write({ 'tiled/linked.xml': configXml({ ...GRID, tiled: true, hotspots: linked }) });
  return playerPage({
    config: 'tiled/linked.xml',
    extraHead: recordOpen + '<script src="hotspot.js"></script>',
    skin: "var skin = new rundivoSkin(obj, '');",
  });
}
const opened = (page) => page.evaluate(() => window.opened.length);
const onInstance = (page) => page.evaluate(() => !!document.activeElement && document.activeElement.zvId === 'ht_url');
async function tabToInstance(page) {
  for (let i = 0; i < 4 && !(await onInstance(page)); i++) await page.keyboard.press('Tab');
  assert.ok(await onInstance(page), 'the hotspot is in the tab order');
}

// The windows a tap on the hotspot at the player's centre opens, on a touch screen.
async function tapOpens(html) {
  const t = await fx.page(html, { context: { hasTouch: true } });
  await ready(t.page);
  await frames(t.page);
  const touch = await touchInput(t.page);
  await touch.start([{ x: 200, y: 150 }]);
  await touch.end();
  await t.page.waitForFunction(() => window.opened.length > 0);
  await frames(t.page);
  const windows = await t.page.evaluate(() => window.opened);
  t.errors.assertClean();
  await t.close();
  return windows;
}

// Enter, Space, a click, a slow press: the link opens once each; a drag from the hotspot turns.
// A held key acts once, Space as it comes up (as a native button).
async function pressesOpenOnce(page) {
  await tabToInstance(page);
  for (let i = 0; i < 4; i++) await page.keyboard.down('Enter');
  await page.keyboard.up('Enter');
  assert.equal(await opened(page), 1, 'a held Enter');
  for (let i = 0; i < 4; i++) await page.keyboard.down(' ');
  assert.equal(await opened(page), 1, 'Space acts on its release');
  await page.keyboard.up(' ');
  assert.equal(await opened(page), 2, 'a held Space');
  await page.mouse.click(200, 150);
  assert.equal(await opened(page), 3, 'a click');
  assert.deepEqual(await page.evaluate(() => window.opened[2]), ['http://127.0.0.1:9/a', '_blank']);
  await page.mouse.move(200, 150);
  await page.mouse.down();
  await new Promise((r) => setTimeout(r, 400));
  await page.mouse.up();
  assert.equal(await opened(page), 4, 'a slow press');
  await page.mouse.move(200, 150);
  await page.mouse.down();
  await page.mouse.move(320, 150, { steps: 8 });
  await page.mouse.up();
  assert.notEqual(await page.evaluate(() => obj.getX()), 0, 'the drag turned the object');
  assert.equal(await opened(page), 4, 'the drag opened nothing');
}

test('a generated template hotspot: Enter, Space, a click and a tap open its link once each; its focus shows', async () => {
  const html = linkedPage();
  const p = await fx.page(html);
  await ready(p.page);
  await frames(p.page);
  assert.deepEqual(await p.page.evaluate(() => {
    const d = obj.getHotspotLayer().querySelector('.zvskin_hotspot');
    return [d.getAttribute('role'), d.getAttribute('aria-label')];
  }), ['link', 'Alpha'], 'named by its title: the title on it shows only under the pointer');

  // Focus by keyboard rings what the template shows; without focus the page is as before.
  const unfocused = await p.page.screenshot();
  await tabToInstance(p.page);
  await frames(p.page);
  assert.ok(!(await p.page.screenshot()).equals(unfocused), 'focus shows');
  const [ring, icon] = await p.page.evaluate(() => [document.querySelector('.zvplayer-focus-ring'),
    document.activeElement.firstElementChild].map((e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }));
  assert.ok(ring[0] < icon[0] && ring[1] < icon[1] && ring[2] > icon[2] && ring[3] > icon[3], `ring ${ring} around ${icon}`);
  await p.page.evaluate(() => document.activeElement.blur());
  await frames(p.page);
  assert.ok((await p.page.screenshot()).equals(unfocused), 'the ring goes with the focus');

  await pressesOpenOnce(p.page);
  p.errors.assertClean();
  await p.close();

  assert.equal((await tapOpens(html)).length, 1, 'a tap');
});

// Every kind of hotspot: a press that moves turns the object, one that does not is its click, once.
const pressCases = [
  { name: 'polygon', at: { x: 290, y: 150 }, url: 'http://127.0.0.1:9/p' },
  { name: 'own marker', at: { x: 100, y: 150 }, url: 'http://127.0.0.1:9/m' },
];
async function pressesOnKinds(page, touch) {
  const atStart = async () => {
    await page.evaluate(() => { obj.setView(0, 0, 0); window.opened.length = 0; });
    await frames(page);
  };
  // Presses first: a browser takes a tap right after a swipe for the end of the swipe.
  for (const c of pressCases) {
    await atStart();
    if (touch) {
      // The first tap on a titled marker shows its title, the next one opens it.
      if (c.name === 'own marker') {
        await touch.start([c.at]);
        await touch.end();
        await page.waitForFunction(() => obj.hotspot.id === 'm');
      }
      await touch.start([c.at]);
      await touch.end();
      await page.waitForFunction(() => window.opened.length > 0);
      await frames(page);
    } else {
      await page.mouse.click(c.at.x, c.at.y);
    }
    assert.deepEqual(await page.evaluate(() => window.opened), [[c.url, '_blank']], `a press on the ${c.name}`);
    assert.equal(await page.evaluate(() => obj.getX()), 0, `a press on the ${c.name} turns nothing`);
  }
  for (const c of pressCases) {
    await atStart();
    const to = { x: c.at.x + 100, y: c.at.y };
    if (touch) {
      await touch.swipe(c.at, to, 8);
    } else {
      await page.mouse.move(c.at.x, c.at.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 8 });
      await page.mouse.up();
    }
    await frames(page);
    assert.notEqual(await page.evaluate(() => obj.getX()), 0, `a drag from the ${c.name} turns`);
    assert.equal(await opened(page), 0, `a drag from the ${c.name} opens nothing`);
  }
}

test('a drag from a polygon or the own marker turns, a press opens once (mouse and touch)', async () => {
  for (const touch of [false, true]) {
    const p = await fx.page(await fs.readFile(path.join(fx.root, 'drag.html'), 'utf8'), { context: { hasTouch: touch } });
    await ready(p.page);
    await pressesOnKinds(p.page, touch ? await touchInput(p.page) : null);
    p.errors.assertClean();
    await p.close();
  }
});

test('in Firefox ESR too: the template hotspot opens once per Enter, Space and click; a drag from any hotspot turns; arrows turn after the focus left', async (t) => {
  const html = linkedPage();
  fx.write({ 'linked.html': html });
  const firefox = await launchFirefoxOrSkip(t);
  if (!firefox) return;
  try {
    const context = await newContext(firefox);
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(fx.server.url('/linked.html'));
    await ready(page);
    await frames(page);
    await pressesOpenOnce(page);
    await page.goto(fx.server.url('/drag.html'));
    await ready(page);
    await pressesOnKinds(page, null);
    await page.evaluate(() => obj.setView(0, 0, 0));
    await frames(page);
    await tabTo(page, 'M');
    await arrowsAfterLeaving(page, 'own marker');
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await firefox.close();
  }
});

const focusLabel = (page) => page.evaluate(() => document.activeElement && document.activeElement.getAttribute('aria-label'));
const onView = (page) => page.evaluate(() => document.activeElement === obj.getHotspotLayer().parentNode);
async function tabTo(page, label) {
  for (let i = 0; i < 8 && (await focusLabel(page)) !== label; i++) await page.keyboard.press('Tab');
  assert.equal(await focusLabel(page), label, `${label} is in the tab order`);
}

// The hotspot shows on view 0 only: the key that turns it away leaves the focus on the view.
async function arrowsAfterLeaving(page, name) {
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => obj.getX() !== 0);
  await frames(page);
  assert.ok(await onView(page), `${name}: the view has the focus`);
  assert.equal(await page.evaluate(() => {
    const ring = document.querySelector('.zvplayer-focus-ring');
    return !!ring && getComputedStyle(ring).visibility === 'visible';
  }), false, `${name}: no ring is left`);
  const x = await page.evaluate(() => obj.getX());
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction((x0) => obj.getX() !== x0, x);
}
const leaveCases = [
  { name: 'own marker', html: () => fs.readFile(path.join(fx.root, 'drag.html'), 'utf8'), label: 'M' },
  { name: 'polygon', html: () => fs.readFile(path.join(fx.root, 'drag.html'), 'utf8'), label: 'P' },
  { name: 'skin template', html: async () => linkedPage(), label: 'Alpha' },
];
test('arrow keys keep turning after the focused hotspot turned away; its ring goes with it', async () => {
  for (const c of leaveCases) {
    const p = await fx.page(await c.html());
    await ready(p.page);
    await frames(p.page);
    await tabTo(p.page, c.label);
    await arrowsAfterLeaving(p.page, c.name);
    p.errors.assertClean();
    await p.close();
  }
});

test('zoomed in, Tab walks only over the hotspots in sight, a drag from a polygon moves the view; a hotspot zoomed out of sight gives the focus to the view', async () => {
  const p = await fx.page(await fs.readFile(path.join(fx.root, 'drag.html'), 'utf8'));
  await ready(p.page);
  await p.page.evaluate(() => obj.setZoom(4));
  await frames(p.page);
  const reached = [];
  for (let i = 0; i < 5; i++) {
    await p.page.keyboard.press('Tab');
    reached.push(await focusLabel(p.page));
  }
  assert.deepEqual(reached.slice(0, 4), ['Fixture', 'P', 'Mid', null], 'the view, then the polygon and the marker in sight');
  // The polygon covers the right half of the zoomed view: a drag from it moves the view.
  const points = () => p.page.$eval('.zvplayer-polygon', (e) => e.getAttribute('points'));
  const before = await points();
  await p.page.mouse.move(300, 150);
  await p.page.mouse.down();
  await p.page.mouse.move(200, 150, { steps: 8 });
  await p.page.mouse.up();
  await frames(p.page);
  assert.notEqual(await points(), before, 'a drag from the polygon moved the view');
  assert.equal(await p.page.evaluate(() => obj.getX()), 0);

  await p.page.evaluate(() => obj.setZoom(1));
  await frames(p.page);
  await tabTo(p.page, 'Corner');
  for (let i = 0; i < 20 && !(await onView(p.page)); i++) {
    await p.page.keyboard.press('+');
    await frames(p.page);
  }
  assert.ok(await onView(p.page), 'the view has the focus');
  const corner = await p.page.evaluate(() => {
    const d = [...document.querySelectorAll('.zvplayer-hotspot')].find((e) => e.getAttribute('aria-label') === 'Corner');
    return [parseFloat(d.style.left), parseFloat(d.style.top)];
  });
  assert.ok(corner[0] < 0 || corner[1] < 0, `the hotspot left the view (${corner})`);
  p.errors.assertClean();
  await p.close();
});

// The built-in Standard skin follows every hotspot by its kind through its templates: a link opens
// its address with its target, an online video its service's player; one without an address is a
// button and opens nothing.
function standardPage() {
  execFileSync(process.env.ZV_WRITESKINFILE, [process.env.ZV_STANDARD_SKIN, fx.root, 'standard.js']);
  const at = (x, y) => [{ column: 0, row: 0, state: 0, x, y }];
  const kinds = [
    { id: 'u', title: 'Maker page', url: 'http://127.0.0.1:9/maker', target: '_blank', skinid: 'ht_url', reuse: 2, locations: at(0.5, 0.5) },
    { id: 'y', title: 'Clip', url: 'abc123', target: '_blank', skinid: 'ht_video_youtube', locations: at(0.2, 0.3) },
    { id: 'i', title: 'Note', skinid: 'ht_info', locations: at(0.8, 0.6) },
  ];
  fx.write({ 'tiled/standard.xml': configXml({ ...GRID, tiled: true, hotspots: kinds }) });
  return playerPage({
    config: 'tiled/standard.xml',
    extraHead: recordOpen + '<script src="standard.js"></script>',
    skin: "var skin = new rundivoSkin(obj, '');",
  });
}
const maker = ['http://127.0.0.1:9/maker', '_blank'];
test('the Standard skin: a link hotspot opens one window per click, Enter, Space and tap; each kind as it asks', async () => {
  const html = standardPage();
  const p = await fx.page(html);
  await ready(p.page);
  await frames(p.page);
  assert.deepEqual(await p.page.evaluate(() => [...obj.getHotspotLayer().querySelectorAll('.zvskin_hotspot')]
    .map((d) => [d.getAttribute('aria-label'), d.getAttribute('role')])),
  [['Maker page', 'link'], ['Clip', 'link'], ['Note', 'button']]);
  const actions = [
    ['a click', () => p.page.mouse.click(200, 150)],
    ['Enter', async () => { await tabTo(p.page, 'Maker page'); await p.page.keyboard.press('Enter'); }],
    ['Space', () => p.page.keyboard.press(' ')],
  ];
  for (const [name, act] of actions) {
    await p.page.evaluate(() => { window.opened.length = 0; });
    await act();
    await frames(p.page);
    assert.deepEqual(await p.page.evaluate(() => window.opened), [maker], name);
  }
  await p.page.evaluate(() => { window.opened.length = 0; });
  await p.page.mouse.click(80, 90);
  await p.page.mouse.click(320, 180);
  assert.deepEqual(await p.page.evaluate(() => window.opened), [['https://www.youtube.com/embed/abc123?autoplay=true', '_blank']],
    'the video opens in its service, the note opens nothing');
  p.errors.assertClean();
  await p.close();

  assert.deepEqual(await tapOpens(html), [maker], 'a tap');
});
