// Loading: the player made at once, the configuration by address and embedded, the events in
// order, readable messages for configurations that cannot be had, loading again, two players.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { makeFixture, configXml, playerPage, assertNoForeignRequests, waitEvent, pixel, GRID } from './setup.mjs';
import { viewColor, png, writePlayer } from './fixtures.mjs';

let fx;
before(async () => {
  fx = await makeFixture();
});
after(async () => {
  await fx?.close();
});

function near(a, b, tol = 6) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tol);
}

test('the player exists before its configuration: skin div, user data, hotspot and mouse', async () => {
  const p = await fx.page(playerPage({}));
  const r = await p.page.evaluate(() => ({
    skin: obj.divSkin instanceof HTMLElement && obj.divSkin.parentNode === document.getElementById('player'),
    tags: Array.isArray(obj.userdata.tags) && obj.userdata.tags.length === 0,
    hotspot: obj.hotspot !== null && typeof obj.hotspot === 'object' && obj.hotspot.id === '',
    mouse: typeof obj.mouse.x === 'number' && typeof obj.mouse.y === 'number',
    constructorName: typeof rundivoPlayer,
  }));
  assert.deepEqual(r, { skin: true, tags: true, hotspot: true, mouse: true, constructorName: 'function' });
  p.errors.assertClean();
  await p.close();
});

for (const kind of ['tiled', 'plain']) {
  test(`${kind}: configuration by address shows the start view, events in order, only needed requests`, async () => {
    const p = await fx.page(
      playerPage({
        config: `${kind}/config.xml`,
        skin: `var ud = obj.userdata; obj.addListener('configloaded', function () { window.sameUserdata = ud === obj.userdata; window.title = obj.userdata.title; ` +
          'window.askedBeforeHandlers = obj.getMemoryUse().requests; });',
      }),
    );
    await waitEvent(p.page, 'imagesready');
    await p.page.waitForFunction(() => obj.getPercentLoaded() === 1);
    const events = await p.page.evaluate(() => window.events);
    assert.deepEqual(events.slice(0, 3), ['configloaded', 'viewerinit', 'changenode']);
    assert.ok(events.indexOf('positionchanged') > 2);
    // The start view is asked for before the skin's handlers run; its event still comes after.
    assert.ok(await p.page.evaluate(() => window.askedBeforeHandlers) > 0, 'the start view asked for before the handlers');
    assert.ok(events.indexOf('tilesrequested') > 2);
    assert.equal(await p.page.evaluate(() => window.sameUserdata), true);
    assert.equal(await p.page.evaluate(() => window.title), 'Fixture');
    assert.ok(near(await pixel(p.page, 200, 150), viewColor(0, 0, 0)), 'the start view is drawn');
    const paths = fx.server.paths();
    assert.equal(paths[0], `/${paths[0].slice(1)}`);
    assert.ok(paths.includes('/rundivo_player.js'));
    assert.ok(paths.includes(`/${kind}/config.xml`));
    const images = paths.filter((x) => /\.(png|jpg)$/.test(x));
    assert.equal(new Set(images).size, images.length, 'no image is fetched twice');
    if (kind === 'plain') {
      // The start view first, then every view outward from the start column.
      assert.equal(images[0], '/plain/images/img_0_0_0.png');
      assert.equal(images.length, GRID.columns * GRID.rows * GRID.states);
    } else {
      const fine = images.filter((x) => /_l0_/.test(x));
      // 400 x 300 shows the 256 x 192 image at 300 x 225 CSS pixels: level 0 (4 x 3 tiles) of the start view only.
      assert.deepEqual(new Set(fine), new Set(['0_0', '0_1', '0_2', '0_3', '1_0', '1_1', '1_2', '1_3', '2_0', '2_1', '2_2', '2_3'].map((t) => `/tiled/tiles/c0_l0_${t}.png`)));
      const coarse = images.filter((x) => /_l1_/.test(x));
      assert.equal(coarse.length, GRID.columns * GRID.rows * GRID.states * 4, 'preload: the smallest level of every view');
    }
    p.errors.assertClean();
    assertNoForeignRequests(p.context);
    await p.close();
  });
}

test('a view set before the configuration loads: the preload still counts every view once, that one included', async () => {
  for (const kind of ['plain', 'tiled']) {
    const p = await fx.page(playerPage({
      config: `${kind}/config.xml`,
      skin: "window.progress = []; obj.addListener('downloadprogress', function (a) { progress.push([a.loaded, a.total]); });" +
        'obj.setPlayerState({ column: 5, row: 1, state: 1 });',
    }));
    await p.page.waitForFunction(() => obj.getPercentLoaded() === 1, null, { timeout: 30000 });
    const r = await p.page.evaluate(() => ({ progress, column: obj.getPlayerState().column }));
    const total = GRID.columns * GRID.rows * GRID.states * (kind === 'tiled' ? 4 : 1);
    assert.equal(r.column, 5);
    assert.deepEqual(r.progress[r.progress.length - 1], [total, total], kind);
    assert.ok(r.progress.every(([loaded, t]) => t === total && loaded <= total), kind);
    const images = fx.server.paths().filter((x) => /\.(png|jpg)$/.test(x));
    assert.equal(new Set(images).size, images.length, `${kind}: no image is fetched twice`);
    p.errors.assertClean();
    await p.close();
  }
});

test('the first picture waits for start tiles being decoded instead of showing the coarse level alone', async () => {
  // Every start tile arrives and its decode is held; the coarse level's decodes are let go, the
  // fine level's stay held: no picture meanwhile (each picture is a clear of the canvas), then one
  // whole picture.
  const hold = `<script>
window.pictures = 0; window.held = []; window.coarse = [];
var blobUrl = new WeakMap(), realFetch = window.fetch, realBitmap = window.createImageBitmap;
window.fetch = function (u) {
  return realFetch.apply(window, arguments).then(function (res) {
    var blob = res.blob.bind(res);
    res.blob = function () { return blob().then(function (b) { blobUrl.set(b, String(u)); return b; }); };
    return res;
  });
};
window.createImageBitmap = function (b) {
  var p = realBitmap.apply(window, arguments);
  var list = /_l0_/.test(blobUrl.get(b) || '') ? window.held : window.coarse;
  return p.then(function (x) { return new Promise(function (res) { list.push(function () { res(x); }); }); });
};
var clear = CanvasRenderingContext2D.prototype.clearRect;
CanvasRenderingContext2D.prototype.clearRect = function () { window.pictures++; return clear.apply(this, arguments); };
</script>`;
  // Room to decode all 16 start tiles at once, so the coarse level is ready while the fine one decodes.
  const xml = configXml({ ...GRID, tiled: true, input: { levelqueuebmp: 32 } });
  const p = await fx.page(playerPage({ config: { string: xml, base: 'tiled/' }, extraHead: hold }));
  await p.page.waitForFunction(() => window.coarse.length === 4 && window.held.length === 12);
  // Two frames after the coarse level is ready: time enough to draw it.
  await p.page.evaluate(() => {
    window.coarse.forEach((go) => go());
    return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  });
  assert.equal(await p.page.evaluate(() => window.pictures), 0, 'nothing drawn while the fine level decodes');
  await p.page.evaluate(() => window.held.forEach((go) => go()));
  await waitEvent(p.page, 'imagesready');
  assert.equal(await p.page.evaluate(() => window.pictures), 1, 'one picture for the first view');
  assert.ok(near(await pixel(p.page, 200, 150), viewColor(0, 0, 0)));
  p.errors.assertClean();
  await p.close();
});

test('autoplay starts once the start view is drawn, and turns only onto views that have arrived', async () => {
  // Every view but the start view is held on its way.
  const hold = `<script>
window.release = null;
var gate = new Promise(function (r) { window.release = r; }), realFetch = window.fetch;
window.fetch = function (u) {
  var args = arguments;
  if (/img_0_0_0\\.png/.test(String(u))) return realFetch.apply(window, args);
  return gate.then(function () { return realFetch.apply(window, args); });
};
</script>`;
  const xml = configXml({ ...GRID, tiled: false, autorotate: { speed: 1, start: 1, delay: 5 } });
  const p = await fx.page(playerPage({ config: { string: xml, base: 'plain/' }, extraHead: hold }));
  await waitEvent(p.page, 'imagesready');
  assert.ok(near(await pixel(p.page, 200, 150), viewColor(0, 0, 0)), 'the start view is on screen');
  assert.equal(await p.page.evaluate(() => obj.getIsAutorotating()), true);
  // Ten columns' worth of autoplay time: the player waits on the start view for the next one.
  await p.page.waitForTimeout(1000);
  assert.equal(await p.page.evaluate(() => obj.getX()), 0);
  assert.ok(near(await pixel(p.page, 200, 150), viewColor(0, 0, 0)));
  await p.page.evaluate(() => window.release());
  await p.page.waitForFunction(() => obj.getX() !== 0);
  const x = await p.page.evaluate(() => obj.getX());
  await p.page.waitForFunction((c) => obj.getX() !== c, x);
  p.errors.assertClean();
  await p.close();
});

test('lazy start: a player far below the fold fetches its configuration only, until it comes near', async (t) => {
  const page = (input = {}) => {
    fx.write({ [`plain/lazy${input.lazystart ?? ''}.xml`]: configXml({ ...GRID, tiled: false, input }) });
    return `<!doctype html><html><head><meta charset="utf-8"><script src="rundivo_player.js"></script></head>
<body style="margin:0"><div style="height:3000px">above</div><div id="player" style="width:400px;height:300px"></div>
<script>window.events = []; var obj = new rundivoPlayer('player');
obj.addListener('imagesready', function () { events.push('imagesready'); });
obj.readConfigUrl('plain/lazy${input.lazystart ?? ''}.xml');</script></body></html>`;
  };
  const images = () => fx.server.paths().filter((x) => x.includes('/images/'));
  await t.test('outside: nothing but the configuration; near: the start view', async () => {
    const p = await fx.page(page());
    await p.page.waitForFunction(() => obj.isLoaded);
    // Frames pass, and no image is asked for.
    await p.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 300)))));
    assert.deepEqual(images(), []);
    assert.ok(fx.server.paths().includes('/plain/lazy.xml'));
    // Within one viewport (600 px) of being seen: it starts.
    await p.page.evaluate(() => window.scrollTo(0, 3000 - 600 - 500));
    await waitEvent(p.page, 'imagesready');
    assert.equal(images()[0], '/plain/images/img_0_0_0.png');
    p.errors.assertClean();
    await p.close();
  });
  await t.test('the configuration\'s flag turns it off', async () => {
    const p = await fx.page(page({ lazystart: 0 }));
    await waitEvent(p.page, 'imagesready');
    assert.equal(await p.page.evaluate(() => window.scrollY), 0);
    assert.equal(images()[0], '/plain/images/img_0_0_0.png');
    p.errors.assertClean();
    await p.close();
  });
});

// The page's preview as a plain picture element, and as the built-in templates write it: WebP with
// the JPEG as the fallback, in a picture element.
for (const kind of ['img', 'picture']) {
  test(`the page's preview (${kind}) shows at once, sized as the start view, until the first picture`, async () => {
    // A player wider than the views' 4:3: the start view is 400 x 300 in the middle of 500 x 300.
    const hold = `<script>
var gate = new Promise(function (r) { window.release = r; }), realFetch = window.fetch;
window.fetch = function () { var a = arguments; return gate.then(function () { return realFetch.apply(window, a); }); };
</script>`;
    fx.write({ 'preview.png': png(8, 6, [250, 0, 250]) });
    if (kind === 'picture') {
      writePlayer(fx.root, { preview: { picture: path.join(fx.root, 'preview.png'), width: 8, height: 6, quality: 90, webpQuality: 90 } });
    }
    const tag = kind === 'img' ? '<img class="zvplayer-preview" src="preview.png" alt="">'
      : '<picture><source srcset="preview.webp" type="image/webp"><img class="zvplayer-preview" src="preview.jpg" alt=""></picture>';
    const html = playerPage({ w: 500, h: 300, config: 'plain/config.xml', extraHead: hold })
      .replace('<div id="player"></div>', `<div id="player">${tag}</div>`);
    const p = await fx.page(html);
    await p.page.waitForFunction(() => obj.isLoaded && document.querySelector('.zvplayer-preview').complete);
    const box = await p.page.$eval('.zvplayer-preview', (i) => { const r = i.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    assert.deepEqual(box, [50, 0, 400, 300]);
    // Solid magenta through a lossy encoder: near, not exact.
    assert.ok(near(await pixel(p.page, 250, 150), [250, 0, 250], 24), 'the preview shows');
    if (kind === 'picture') {
      // Moved with its picture element, the preview keeps the browser's choice.
      assert.match(await p.page.$eval('.zvplayer-preview', (i) => i.currentSrc), /preview\.webp$/);
      assert.deepEqual(fx.server.paths().filter((x) => /preview\./.test(x)), ['/preview.webp']);
    }
    await p.page.evaluate(() => window.release());
    await waitEvent(p.page, 'imagesready');
    assert.ok(near(await pixel(p.page, 250, 150), viewColor(0, 0, 0)), 'the start view replaced it');
    // Under the canvas it waits for the report of the page's largest paint (which a picture this
    // plain never is), a second at most.
    await p.page.waitForFunction(() => !document.querySelector('.zvplayer-preview'), null, { timeout: 20000 });
    assert.equal(await p.page.$('picture'), null);
    p.errors.assertClean();
    await p.close();
  });
}

// The canvas is never a page's largest paint: a preview taken away before it was painted and
// reported would leave the page with none (page speed tools then give up on it).
test('the preview stays the page\'s largest paint when the first picture is drawn before it is painted', async () => {
  const noise = (x, y) => [0, 1, 2].map((k) => ((x * 73856093) ^ (y * 19349663) ^ (k * 83492791)) >>> 5 & 255);
  fx.write({ 'noise.png': png(200, 150, null, noise) });
  // The preview is asked for once the start picture is decoded, and that picture is handed over
  // when the preview is in: it is drawn in the task that tells of the preview's arrival, before the
  // preview's first paint.
  const head = `<script>
var previewIn, previewGate = new Promise(function (r) { previewIn = r; }), realDecode = window.createImageBitmap;
window.createImageBitmap = function () {
  return realDecode.apply(window, arguments).then(function (b) {
    var preview = document.querySelector('.zvplayer-preview');
    preview.addEventListener('load', previewIn);
    preview.src = 'noise.png';
    return previewGate.then(function () { return b; });
  });
};
window.largest = [];
new PerformanceObserver(function (l) {
  l.getEntries().forEach(function (e) { window.largest.push(e.element ? e.element.className : ''); });
}).observe({ type: 'largest-contentful-paint', buffered: true });
</script>`;
  const html = playerPage({ w: 400, h: 300, config: 'plain/config.xml', extraHead: head })
    .replace('<div id="player"></div>', '<div id="player"><img class="zvplayer-preview" alt=""></div>');
  const p = await fx.page(html);
  await waitEvent(p.page, 'imagesready');
  await p.page.waitForFunction(() => !document.querySelector('.zvplayer-preview'), null, { timeout: 20000 });
  assert.deepEqual(await p.page.evaluate(() => window.largest), ['zvplayer-preview']);
  p.errors.assertClean();
  await p.close();
});

// What the page shows next (a skin's animation) goes before the views' preload: a hold given the
// player keeps the preload back until it settles, never the start view.
test('a page\'s hold keeps the views\' preload back until it settles, not the start view', async () => {
  const p = await fx.page(playerPage({
    config: 'plain/config.xml',
    skin: 'obj.holdPreload(new Promise(function (r) { window.releaseHold = r; }));',
  }));
  const pictures = () => p.page.evaluate(() => performance.getEntriesByType('resource').filter((e) => /\.(png|jpg)$/.test(e.name)).length);
  await waitEvent(p.page, 'imagesready');
  await new Promise((r) => setTimeout(r, 400));
  assert.equal(await pictures(), 1, 'only the start view\'s picture while held');
  await p.page.evaluate(() => window.releaseHold());
  await p.page.waitForFunction(() => obj.getPercentLoaded() === 1, null, { timeout: 30000 });
  assert.equal(await pictures(), GRID.columns * GRID.rows * GRID.states);
  p.errors.assertClean();
  await p.close();
});

test('the preload spreads its requests over frames and redraws nothing', async () => {
  const head = `<script>
window.frameNo = 0;
(function tick() { window.frameNo++; requestAnimationFrame(tick); })();
window.fetchFrames = [];
var realFetch = window.fetch;
window.fetch = function () { window.fetchFrames.push(window.frameNo); return realFetch.apply(window, arguments); };
window.draws = 0;
var realDraw = CanvasRenderingContext2D.prototype.drawImage;
CanvasRenderingContext2D.prototype.drawImage = function () { window.draws++; return realDraw.apply(this, arguments); };
</script>`;
  const p = await fx.page(playerPage({ config: 'plain/config.xml', extraHead: head }));
  await waitEvent(p.page, 'imagesready');
  const drawsAtFirstView = await p.page.evaluate(() => window.draws);
  await p.page.waitForFunction(() => obj.getPercentLoaded() === 1, null, { timeout: 30000 });
  await p.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const { draws, frames } = await p.page.evaluate(() => ({ draws: window.draws, frames: window.fetchFrames }));
  assert.equal(draws, drawsAtFirstView, 'preloaded pictures of other views redrew the canvas');
  // Every view's picture once (the start view's among them), two at most a frame after the first.
  assert.equal(frames.length, GRID.columns * GRID.rows * GRID.states);
  const perFrame = {};
  for (const f of frames.slice(1)) perFrame[f] = (perFrame[f] || 0) + 1;
  assert.ok(Math.max(...Object.values(perFrame)) <= 2, `requests a frame: ${JSON.stringify(perFrame)}`);
  p.errors.assertClean();
  await p.close();
});

// Where each request and each decode costs the main thread milliseconds (a busy machine), a frame
// of the preload starts one of each rather than two, and the preload still ends.
test('on a busy main thread the preload starts one request and one decode a frame', async () => {
  const head = `<script>
window.frameNo = 0;
(function tick() { window.frameNo++; requestAnimationFrame(tick); })();
var costly = function (real, seen) {
  return function () {
    seen.push(window.frameNo);
    for (var t = performance.now(); performance.now() - t < 4;) {}
    return real.apply(window, arguments);
  };
};
window.fetchFrames = [];
window.decodeFrames = [];
window.fetch = costly(window.fetch, window.fetchFrames);
window.createImageBitmap = costly(window.createImageBitmap, window.decodeFrames);
</script>`;
  const p = await fx.page(playerPage({ config: 'plain/config.xml', extraHead: head }));
  await waitEvent(p.page, 'imagesready');
  const shownAt = await p.page.evaluate(() => window.frameNo);
  await p.page.waitForFunction(() => obj.getPercentLoaded() === 1, null, { timeout: 30000 });
  await p.page.waitForFunction(() => !obj.getIsTileLoading() && obj.getMemoryUse().decoding === 0);
  const { fetches, decodes } = await p.page.evaluate(() => ({ fetches: window.fetchFrames, decodes: window.decodeFrames }));
  assert.equal(fetches.length, GRID.columns * GRID.rows * GRID.states);
  const most = (frames) => {
    const per = {};
    for (const f of frames.filter((f) => f > shownAt)) per[f] = (per[f] || 0) + 1;
    return Math.max(0, ...Object.values(per));
  };
  assert.equal(most(fetches), 1, `requests a frame: ${fetches.join()}`);
  assert.equal(most(decodes), 1, `decodes a frame: ${decodes.join()}`);
  p.errors.assertClean();
  await p.close();
});

test('the background colour stands behind the picture, also before the first one', async (t) => {
  // The start tiles' decodes are held: the first look is at the view before any picture. The page
  // is wider than the image, so the sides stay background.
  const hold = `<script>
window.held = [];
var realBitmap = window.createImageBitmap;
window.createImageBitmap = function () {
  var p = realBitmap.apply(window, arguments);
  if (window.released) return p;
  return p.then(function (x) { return new Promise(function (res) { window.held.push(function () { res(x); }); }); });
};
window.release = function () { window.released = true; window.held.forEach(function (go) { go(); }); };
</script>`;
  const cases = [
    { name: 'a background colour', viewer: { background: 1, backgroundcolor: '0x336699' }, bg: [0x33, 0x66, 0x99] },
    { name: 'no background: the page shows through', viewer: { background: 0, backgroundcolor: '0x336699' }, bg: [255, 255, 255] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const xml = configXml({ ...GRID, tiled: true, viewer: c.viewer });
      const p = await fx.page(playerPage({ w: 400, h: 200, config: { string: xml, base: 'tiled/' }, extraHead: hold }));
      await p.page.waitForFunction(() => window.held.length > 0);
      assert.ok(near(await pixel(p.page, 200, 100), c.bg), 'before the first picture');
      assert.ok(near(await pixel(p.page, 10, 100), c.bg));
      await p.page.evaluate(() => window.release());
      await waitEvent(p.page, 'imagesready');
      assert.ok(near(await pixel(p.page, 200, 100), viewColor(0, 0, 0)), 'the picture');
      assert.ok(near(await pixel(p.page, 10, 100), c.bg), 'beside the picture');
      p.errors.assertClean();
      await p.close();
    });
  }
});

test('embedded configuration takes its addresses against the given base', async () => {
  const xml = configXml({ ...GRID, tiled: true, start: { column: 3, row: 1, state: 1 } });
  const p = await fx.page(playerPage({ config: { string: xml, base: 'tiled/' } }));
  await waitEvent(p.page, 'imagesready');
  assert.ok(near(await pixel(p.page, 200, 150), viewColor(3, 1, 1)));
  assert.deepEqual(await p.page.evaluate(() => [obj.getX(), obj.getY(), obj.getViewState()]), [3, 1, 1]);
  p.errors.assertClean();
  await p.close();
});

test('an empty configuration (the skin preview) shows the skin, fetches no image, has no error', async () => {
  const p = await fx.page(
    playerPage({
      config: { string: '<vrobject/>' },
      skin: `var d = document.createElement('div'); d.id = 'skinbox'; d.textContent = 'skin'; d.style.cssText = 'position:absolute;left:5px;top:5px'; obj.divSkin.appendChild(d);`,
    }),
  );
  await waitEvent(p.page, 'configloaded');
  await waitEvent(p.page, 'imagesready');
  assert.equal(await p.page.isVisible('#skinbox'), true);
  assert.deepEqual(fx.server.paths().filter((x) => /\.(png|jpg)$/.test(x)), []);
  assert.equal(await p.page.evaluate(() => obj.getErrorMessage()), '');
  p.errors.assertClean();
  await p.close();
});

test('configurations that cannot be had leave a message naming the address and throw nothing', async (t) => {
  fx.write({ 'bad.xml': '<vrobject><input columns="2"' , 'notobject.xml': '<html/>' });
  const cases = [
    ['missing.xml', /missing\.xml/],
    ['bad.xml', /bad\.xml/],
    ['notobject.xml', /notobject\.xml/],
  ];
  for (const [url, re] of cases) {
    await t.test(url, async () => {
      const p = await fx.page(playerPage({ config: url }));
      const msg = await p.page.waitForFunction(() => obj.getErrorMessage(), null, { timeout: 20000 });
      assert.match(await msg.jsonValue(), re);
      assert.deepEqual(p.errors.page, []);
      await p.close();
    });
  }
  await t.test('a file:// page whose address the browser refuses', async () => {
    const { newContext, watchErrors } = await import('../browser/harness.mjs');
    const context = await newContext(fx.browser);
    const page = await context.newPage();
    const errors = watchErrors(page);
    fx.write({ 'filepage.html': playerPage({ config: 'tiled/config.xml' }) });
    await page.goto('file://' + fx.root + '/filepage.html');
    const msg = await page.waitForFunction(() => obj.getErrorMessage(), null, { timeout: 20000 });
    assert.match(await msg.jsonValue(), /served over HTTP to load "tiled\/config\.xml"/);
    assert.deepEqual(errors.page, []);
    await context.close();
  });
  await t.test('markup in a failing address shows as text', async () => {
    const p = await fx.page(playerPage({ config: 'x<img src=y onerror=window.hit=1>.xml' }));
    await p.page.waitForFunction(() => obj.getErrorMessage(), null, { timeout: 20000 });
    assert.equal(await p.page.evaluate(() => document.querySelectorAll('.zvplayer-message img').length), 0);
    assert.equal(await p.page.evaluate(() => window.hit), undefined);
    await p.close();
  });
});

test('loading again replaces everything, hotspotsremoved first; two players stay apart', async () => {
  const html = `<!doctype html><html><head><script src="rundivo_player.js"></script>
<style>body{margin:0} .p{width:200px;height:150px;display:inline-block}</style></head><body>
<div id="a" class="p"></div><div id="b" class="p"></div>
<script>
window.log = [];
var A = new rundivoPlayer('a'), B = new rundivoPlayer('b');
A.addListener('hotspotsremoved', function () { log.push('A:hotspotsremoved'); });
A.addListener('configloaded', function () { log.push('A:configloaded:' + A.getColumnsCount()); });
B.addListener('configloaded', function () { log.push('B:configloaded:' + B.getColumnsCount()); });
A.addListener('imagesready', function () { log.push('A:imagesready'); });
B.addListener('imagesready', function () { log.push('B:imagesready'); });
A.readConfigUrl('tiled/config.xml');
B.readConfigUrl('plain/config.xml');
</script></body></html>`;
  fx.write({
    'small/config.xml': configXml({ columns: 2, rows: 1, states: 1, tiled: false, width: 256, height: 192 }),
  });
  const p = await fx.page(html);
  await p.page.waitForFunction(() => log.includes('A:imagesready') && log.includes('B:imagesready'));
  await p.page.evaluate(() => {
    log.length = 0;
    A.readConfigUrl('small/config.xml');
  });
  await p.page.waitForFunction(() => log.includes('A:configloaded:2'));
  const log = await p.page.evaluate(() => window.log);
  assert.equal(log[0], 'A:hotspotsremoved');
  assert.equal(await p.page.evaluate(() => B.getColumnsCount()), 8);
  assert.ok(near(await pixel(p.page, 300, 75), viewColor(0, 0, 0)));
  assert.deepEqual(p.errors.page, []);
  await p.close();
});
