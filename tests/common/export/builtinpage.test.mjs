// The built-in page template's page in headless chromium, with a stub player and skin
// of the test's own under the names the page contract gives.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, waitForValue,
} from '../../browser/harness.mjs';
import { writeImages, configXml, writePlayer } from '../../player/fixtures.mjs';

const buildDir = process.env.ZV_BUILD_DIR;
let browser, server, tmp;
// The real player's start picture and configuration, answered by a test's handler where it sets one.
const START = '/player/output/images/img_0_0_0.png', CONFIG = '/player/output/object.xml';
const handlers = {};

const stubPlayer = `window.zvLog = [];
function rundivoPlayer(containerId) {
  this.container = document.getElementById(containerId);
  zvLog.push('player:' + containerId);
}
rundivoPlayer.prototype.readConfigUrl = function (url) {
  var self = this;
  zvLog.push('url:' + url);
  fetch(url).then(function (r) { return r.text(); }).then(function (t) { self.config = t; zvLog.push('loaded'); });
};
rundivoPlayer.prototype.readConfigString = function (xml, base) {
  this.config = xml;
  zvLog.push('string:' + base);
  zvLog.push('loaded');
};
`;
const stubSkin = `function rundivoSkin(player, basePath) { this.player = player; zvLog.push('skin'); }`;

before(async () => {
  tmp = await tempDir('zvtemplatepage-');
  execFileSync(path.join(buildDir, 'tests/common/export/tst_builtintemplates'), ['browserFixture'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', ZV_BROWSER_FIXTURE_DIR: tmp.dir },
    stdio: 'pipe',
  });
  for (const variant of ['page', 'embedded']) {
    writeFiles(path.join(tmp.dir, variant, 'output'), { 'rundivo_player.js': stubPlayer, 'skin.js': stubSkin });
  }
  // The real player as the output writer writes it, with views and a configuration.
  const output = path.join(tmp.dir, 'player', 'output');
  const grid = { columns: 6, rows: 2, states: 1, width: 160, height: 120, tiled: false };
  writeImages(output, grid);
  writeFiles(output, { 'object.xml': configXml({ ...grid, userdata: { title: 'Real player' } }) });
  writePlayer(output);
  const answer = (file, type) => (req, res) => {
    const body = fs.readFileSync(path.join(output, file));
    const h = handlers[new URL(req.url, 'http://x').pathname];
    if (h) return h(req, res, body);
    res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(body);
  };
  server = await startServer({
    mounts: { '/': tmp.dir },
    routes: { [START]: answer('images/img_0_0_0.png', 'image/png'), [CONFIG]: answer('object.xml', 'application/xml') },
  });
  browser = await launchBrowser();
});

// Opens the page in a fresh context; done() checks that it ran clean and closes it.
async function open(pathname) {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  server.reset();
  await page.goto(server.url(pathname));
  const done = async () => {
    errors.assertClean();
    assertNoForeignRequests(context);
    await context.close();
  };
  return { page, done };
}

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

test('the page creates player and skin and loads the configuration by address', async () => {
  const { page, done } = await open('/page/output/index.html');
  await waitForValue(page, () => window.zvLog && window.zvLog.includes('loaded'));
  const log = await page.evaluate(() => window.zvLog);
  assert.equal(log[0], 'player:container');
  assert.equal(log[1], 'skin');
  assert.match(log[2], /^url:object\.xml\?ts=\d+$/);
  assert.equal(await page.evaluate(() => obj instanceof rundivoPlayer && obj.container.id), 'container');
  assert.equal(await page.evaluate(() => skin instanceof rundivoSkin && skin.player === obj), true);
  assert.match(await page.evaluate(() => obj.config), /title="file"/);
  // Project texts stay text: the title cannot close its element or run script.
  assert.equal(await page.title(), 'Vase & "Bowl" window.injected = 1;');
  assert.equal(await page.evaluate(() => window.injected), undefined);
  assert.equal(await page.evaluate(() => window.extraLoaded), true);
  const requested = server.requests.filter((r) => r.path.endsWith('.js') || r.path.endsWith('.xml'));
  for (const file of ['rundivo_player.js', 'skin.js', 'object.xml']) {
    const r = requested.find((q) => q.path === `/page/output/${file}`);
    assert.ok(r, `${file} requested`);
    assert.match(r.search, /^\?ts=\d+$/);
  }
  const box = await page.evaluate(() => document.getElementById('container').getBoundingClientRect().width);
  assert.equal(box, 800);
  await done();
});

test('an embedded configuration loads from the page itself', async () => {
  const { page, done } = await open('/embedded/output/index.html');
  await waitForValue(page, () => window.zvLog && window.zvLog.includes('loaded'));
  assert.deepEqual(await page.evaluate(() => window.zvLog), ['player:container', 'string:', 'loaded']);
  assert.equal(await page.evaluate(() => obj.config),
    '<vrobject><userdata title="</script><script>alert(1)</script>"/></vrobject>');
  assert.equal(await page.evaluate(() => typeof rundivoSkin), 'undefined');
  assert.ok(!server.paths().some((p) => p.endsWith('object.xml') || p.endsWith('skin.js')));
  const size = await page.evaluate(() => {
    const r = document.getElementById('container').getBoundingClientRect();
    return [r.width, r.height];
  });
  assert.deepEqual(size, [840, 660]);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(51, 102, 153)');
  await done();
});

test('the page runs the real player', async () => {
  const { page, done } = await open('/player/output/index.html');
  await waitForValue(page, () => window.obj && obj.getColumnsCount && obj.getColumnsCount() === 6);
  assert.equal(await page.evaluate(() => obj.getErrorMessage()), '');
  assert.equal(await page.evaluate(() => obj.getRowsCount()), 2);
  const config = server.requests.filter((r) => r.path === '/player/output/object.xml');
  // The page's early request and the player's are one fetch.
  assert.equal(config.length, 1, 'the configuration is fetched once');
  assert.match(config[0].search, /^\?ts=\d+$/);
  // The views are asked for once the configuration is read; give the player a moment.
  for (let i = 0; i < 100 && !server.paths().some((p) => p.startsWith('/player/output/images/')); i++) {
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(server.paths().some((p) => p.startsWith('/player/output/images/')), 'views requested');
  // The start view's picture, asked for by the page beside the player script, is the one the
  // player draws: one download serves both.
  await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
  const start = server.requests.filter((r) => r.path === '/player/output/images/img_0_0_0.png');
  assert.equal(start.length, 1, 'the start picture is fetched once');
  const initiators = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.name.includes('/images/img_0_0_0.png')).map((e) => e.initiatorType));
  assert.deepEqual(initiators, ['fetch'], 'the page asked for it, the player took that response');
  // Not by a preload link: a fetch that took over one still on its way sometimes never got its body.
  assert.equal(await page.$$eval('link[rel=preload][href*="images/"]', (l) => l.length), 0);
  assert.deepEqual(await page.evaluate(() => Object.keys(window.rundivoStartFetches)), [], 'the player took the response');
  // The preview is asked for ahead of the style sheet, and the picture element shows that download:
  // one request, and the JPEG beside it is not fetched.
  assert.equal(server.requests.filter((r) => r.path === '/player/output/preview.webp').length, 1, 'the preview is fetched once');
  assert.ok(!server.paths().includes('/player/output/preview.jpg'));
  const [previewAsked, sheetAsked] = await page.evaluate(() => ['preview.webp', 'rundivo_page.css'].map((n) =>
    performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname.endsWith('/' + n)).startTime));
  assert.ok(previewAsked <= sheetAsked, `preview asked at ${previewAsked} ms, style sheet at ${sheetAsked} ms`);
  await done();
});

test('a preview that comes after the player asked for the start picture asks for nothing more', async () => {
  // The player's request is held, the preview comes in meanwhile: the page's early request would
  // download the start picture a second time.
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  let releasePreview, releaseStart;
  const previewHeld = new Promise((r) => { releasePreview = r; });
  const startHeld = new Promise((r) => { releaseStart = r; });
  // Chromium takes the WebP of the picture element.
  await page.route('**/player/output/preview.webp', async (route) => { await previewHeld; await route.continue(); });
  let startAsked = 0;
  await page.route(`**${START}`, async (route) => {
    startAsked++;
    await startHeld;
    await route.continue();
  });
  server.reset();
  // Not until "load": that waits for the held preview.
  await page.goto(server.url('/player/output/index.html'), { waitUntil: 'commit' });
  // The player has read the configuration and asked for the start picture.
  for (let i = 0; i < 200 && !startAsked; i++) await new Promise((r) => setTimeout(r, 50));
  assert.equal(startAsked, 1, 'the player asked for the start picture');
  releasePreview();
  await waitForValue(page, () => document.querySelector('.zvplayer-preview')?.complete);
  // The preview's load handlers have run.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50))));
  releaseStart();
  await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
  const start = server.requests.filter((r) => r.path === '/player/output/images/img_0_0_0.png');
  assert.equal(start.length, 1, 'the start picture is fetched once');
  assert.deepEqual(await page.evaluate(() => Object.keys(window.rundivoStartFetches)), [], 'the page asked for nothing');
  errors.assertClean();
  assertNoForeignRequests(context);
  await context.close();
});

// The player's canvas is in the page and its centre drawn.
const startShown = () => {
  const c = document.querySelector('.zvplayer canvas');
  return !!c && c.getContext('2d').getImageData(c.width >> 1, c.height >> 1, 1, 1).data[3] === 255;
};

test('the player takes the page\'s request of the start picture while it is still on its way', async () => {
  // Half the picture, then nothing until the player has asked for it. A fetch that took over a
  // preload in this order failed, and on a slow line sometimes never got its body.
  let held = null, asked = 0, pageAsked;
  const pageAsks = new Promise((r) => { pageAsked = r; });
  handlers[START] = (req, res, body) => {
    asked++;
    pageAsked();
    res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    res.write(body.subarray(0, body.length >> 1));
    held = () => res.end(body.subarray(body.length >> 1));
  };
  try {
    const context = await newContext(browser);
    const page = await context.newPage();
    const errors = watchErrors(page);
    // The configuration waits for the page's request: the player asks only once that is out.
    handlers[CONFIG] = async (req, res, body) => {
      await pageAsks;
      res.writeHead(200, { 'Content-Type': 'application/xml', 'Cache-Control': 'no-cache' }).end(body);
    };
    await page.goto(server.url('/player/output/index.html'), { waitUntil: 'commit' });
    await waitForValue(page, () => window.obj && obj.getMemoryUse && obj.getMemoryUse().requests > 0);
    assert.equal(asked, 1, 'one request, the page\'s');
    assert.equal(await page.evaluate(() => obj.getMemoryUse().inflight), 1);
    held();
    await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
    assert.equal(asked, 1, 'the start picture is fetched once');
    await waitForValue(page, startShown);
    errors.assertClean();
    assertNoForeignRequests(context);
    await context.close();
  } finally {
    delete handlers[START];
    delete handlers[CONFIG];
  }
});

test('when the page\'s request of the start picture fails, the player asks again and shows it', async () => {
  const answers = [];
  handlers[START] = (req, res, body) => {
    if (!answers.length) {
      answers.push(503);
      res.writeHead(503, { 'Content-Type': 'text/plain' }).end('busy');
      return;
    }
    answers.push(200);
    res.writeHead(200, { 'Content-Type': 'image/png', 'Cache-Control': 'no-cache' }).end(body);
  };
  try {
    const context = await newContext(browser);
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(server.url('/player/output/index.html'));
    await waitForValue(page, () => performance.getEntriesByName('rundivo-first-view').length > 0);
    assert.deepEqual(answers, [503, 200]);
    await waitForValue(page, startShown);
    // The browser reports the refused request; nothing else goes wrong.
    assert.equal(errors.console.length, 1, errors.console.join('\n'));
    assert.match(errors.console[0], /503/);
    assert.deepEqual(errors.page, []);
    assertNoForeignRequests(context);
    await context.close();
  } finally {
    delete handlers[START];
  }
});
