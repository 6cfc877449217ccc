// The media player, seek bar, PDF viewer, external content and image button generators' code in
// headless Chromium with the mock player: a real clip made by ffmpeg, a three-page PDF in the
// viewer that outputs carry, stub YouTube and Vimeo APIs; nothing is loaded from outside.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, waitForValue,
  touchInput,
} from '../../../browser/harness.mjs';
import { writeClip } from '../fixturefiles.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = process.env.ZV_BUILD_DIR;
const viewerDir = path.join(build, 'common/src/weblibs/3rdparty/files/pdfjs');
const pdfName = "a&b #1 'c'.pdf";
let tmp, server, browser;

const emptyPage = (req, res) => res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!DOCTYPE html><p>frame</p>');

before(async () => {
  tmp = await tempDir('zvmedia-');
  server = await startServer({
    mounts: { '/out/3rdparty/pdfjs/': viewerDir, '/': tmp.dir },
    routes: { '/embed/abc123': emptyPage, '/video/76979871': emptyPage, '/video/1234': emptyPage },
  });
  execFileSync(path.join(build, 'tests/common/skinscript/zvwritemediascript'), [tmp.dir, server.origin]);
  writeClip(path.join(tmp.dir, 'out/media/clip.webm'));
  fs.copyFileSync(path.join(here, '..', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  // The pictures that the live preview places beside its script.
  const picture = fs.readFileSync(path.join(tmp.dir, 'out/pic.png'));
  writeFiles(tmp.dir, { 'preview/media/skin_video_bg.png': picture, 'preview/media/skin_pdf_bg.png': picture,
    'preview/pic.png': picture });
  browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

function html(folder, head = '') {
  return `<!DOCTYPE html><html><head><meta charset="utf-8">${head}</head><body style="margin:0">
<div id="skin" style="position:relative;width:1000px;height:700px;overflow:hidden"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
<script src="/${folder}/skin.js"></script>
<script>window.skin = new rundivoSkin(player, ''); player.fire('configloaded');</script>
</body></html>`;
}

async function open(folder, head, options = {}) {
  writeFiles(tmp.dir, { [`${folder}/page.html`]: html(folder, head) });
  const context = await newContext(browser, { viewport: { width: 1000, height: 700 }, ...options });
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(server.url(`/${folder}/page.html`), { waitUntil: 'load' });
  return { context, page, errors };
}

const calls = (p, name) => p.evaluate((n) => player.mock.log.filter((e) => e[0] === n).map((e) => e.slice(1)), name);
const variableSet = async (p, name, value) =>
  (await calls(p, 'setVariableValue')).some((c) => c[0] === name && String(c[1]) === value);

async function centre(p, id) {
  return p.evaluate((id) => {
    const r = skin['_' + id].getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, id);
}

test('a media element plays its clip, reports activity and drives its seek bar', async () => {
  const { context, page: p, errors } = await open('out');
  try {
    await waitForValue(p, () => skin._clip__vid && skin._clip__vid.readyState >= 1);
    assert.deepEqual(await p.evaluate(() => [player.media.Clip === skin._clip__vid,
      skin._clip__source.getAttribute('src'), skin._clip.zvVideoNotLoaded, skin._clip.zvIsActive()]),
    [true, 'media/clip.webm', false, false]);
    // Hidden at late-init: the source is kept for the show, nothing is loaded.
    assert.deepEqual(await p.evaluate(() => [skin._hidden.childNodes.length, skin._hidden.zvVideoNotLoaded,
      skin._hidden.zvVideoSource]), [0, true, 'media/clip.webm']);
    assert.equal(await p.evaluate(() => skin._bar.zvConnected), true);

    await p.evaluate(() => skin._clip__vid.play());
    await waitForValue(p, () => skin._clip.zvIsActive());
    assert.ok(await variableSet(p, 'active', 'on'));
    await waitForValue(p, () => skin._clip__vid.ended, undefined, 15000);
    assert.equal(await p.evaluate(() => skin._clip.zvIsActive()), false);
    assert.ok(await variableSet(p, 'ended', 'yes'));
    assert.ok(await variableSet(p, 'active', 'off'));
    // At the end the playhead stands at the end of its track: (200 - 2 * 3 + 0) - 2.
    await waitForValue(p, () => skin._bar__playhead.style.left === '192px');
    assert.match(await p.evaluate(() => skin._bar.style.background), /^linear-gradient\(90deg, rgb\(255, 0, 0\) 0%/);

    // A primary click seeks to the place clicked; a secondary click does nothing. The test server
    // answers no ranges, so the clip is handed over as a blob, which the browser can seek in; the
    // new source reconnects the bar.
    await p.evaluate(async () => {
      const blob = await (await fetch('media/clip.webm')).blob();
      skin._clip.zvInitMedia(URL.createObjectURL(blob));
    });
    await waitForValue(p, () => skin._clip__vid.readyState >= 1 && skin._bar.mediaEl === skin._clip__vid);
    const box = await p.evaluate(() => { const r = skin._bar.getBoundingClientRect(); return [r.left, r.top]; });
    await p.evaluate(() => { skin._clip__vid.currentTime = 0; });
    await p.mouse.click(box[0] + 150, box[1] + 5, { button: 'right' });
    assert.equal(await p.evaluate(() => skin._clip__vid.currentTime), 0);
    await p.mouse.click(box[0] + 150, box[1] + 5);
    const [time, duration] = await p.evaluate(() => [skin._clip__vid.currentTime, skin._clip__vid.duration]);
    assert.ok(Math.abs(time - 0.75 * duration) < 0.05, `${time} of ${duration}`);

    // Hiding unloads the clip and disables the bar; showing loads it again and reconnects.
    const toggle = await centre(p, 'toggle');
    await p.mouse.click(...toggle);
    await waitForValue(p, () => skin._clip.childNodes.length === 0);
    assert.deepEqual(await p.evaluate(() => [skin._clip.zvVideoNotLoaded, skin._bar.zvConnected,
      getComputedStyle(skin._bar).backgroundColor, skin._bar__playhead.style.visibility]),
    [true, false, 'rgb(0, 255, 0)', 'hidden']);
    const old = await p.evaluateHandle(() => player.media.Clip);
    await p.mouse.click(...toggle);
    await waitForValue(p, () => skin._clip.childNodes.length === 1);
    assert.deepEqual(await p.evaluate((old) => [player.media.Clip === skin._clip__vid, skin._clip__vid !== old,
      skin._bar.zvConnected, skin._bar__playhead.style.visibility], old), [true, true, true, 'inherit']);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('a touch drag on the seek bar seeks to where the finger is lifted', async () => {
  const { context, page: p, errors } = await open('out', '', { hasTouch: true });
  try {
    await p.evaluate(async () => {
      const blob = await (await fetch('media/clip.webm')).blob();
      skin._clip.zvInitMedia(URL.createObjectURL(blob));
    });
    await waitForValue(p, () => skin._clip__vid.readyState >= 1 && skin._bar.mediaEl === skin._clip__vid);
    const [left, top] = await p.evaluate(() => { const r = skin._bar.getBoundingClientRect(); return [r.left, r.top]; });
    // The drag is the bar's, never the browser's gesture: a slow page once had a swipe back here.
    assert.equal(await p.evaluate(() => getComputedStyle(skin._bar).touchAction), 'none');
    const touch = await touchInput(p);
    await touch.start([{ x: left + 20, y: top + 5 }]);
    const [start, duration] = await p.evaluate(() => [skin._clip__vid.currentTime, skin._clip__vid.duration]);
    assert.ok(Math.abs(start - 0.1 * duration) < 0.05, `press at ${start} of ${duration}`);
    await touch.move([{ x: left + 100, y: top + 5 }]);
    await touch.move([{ x: left + 160, y: top + 5 }]);
    await touch.end();
    // Moves the page listens to without blocking are acknowledged before its main thread has
    // handled them: wait for the release to be handled (it drops the document's handlers).
    await waitForValue(p, () => document.ontouchend === null);
    const time = await p.evaluate(() => skin._clip__vid.currentTime);
    assert.ok(Math.abs(time - 0.8 * duration) < 0.05, `${time} of ${duration}`);
    assert.deepEqual(await p.evaluate(() => [document.ontouchmove, document.ontouchend]), [null, null]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('the seek bar draws played, buffered and rest parts and sizes its playhead', async () => {
  const { context, page: p, errors } = await open('out');
  try {
    const stops = (media, buffer, args) => p.evaluate(([media, buffer, args]) => {
      const stub = media && { readyState: 4, paused: true, ended: false, addEventListener() {}, removeEventListener() {},
        currentTime: media.time, duration: 10,
        buffered: { length: media.ranges.length, start: (i) => media.ranges[i][0], end: (i) => media.ranges[i][1] } };
      player.mock.returns.getMediaObject = stub || null;
      player.mock.returns.getMediaBufferSourceObject = buffer && { id: 'stub', bufferSoundDuration: () => 10,
        bufferSoundCurrentTime: () => buffer };
      skin._stubbar.zvConnectToMediaEl();
      skin._stubbar.updatePlayback(args);
      const colours = { 'rgb(255, 0, 0)': 'played', 'rgb(0, 0, 255)': 'buffered', 'rgb(0, 255, 0)': 'rest' };
      const text = skin._stubbar.style.backgroundImage;
      return [...text.matchAll(/(rgb\([^)]*\)) (\d+)%/g)].map((m) => `${colours[m[1]]} ${m[2]}`);
    }, [media, buffer, args]);
    assert.deepEqual(await stops({ time: 2, ranges: [[0, 5]] }),
      ['played 0', 'played 20', 'buffered 20', 'buffered 50', 'rest 50']);
    assert.deepEqual(await stops({ time: 2, ranges: [[6, 8]] }),
      ['played 0', 'played 20', 'rest 20', 'rest 60', 'buffered 60', 'buffered 80', 'rest 80']);
    assert.deepEqual(await stops(null, 3, { id: 'stub' }), ['played 0', 'played 30', 'buffered 30', 'buffered 100']);

    await p.evaluate(() => { skin._ph10.zvConnectToMediaEl(); skin._ph8.zvConnectToMediaEl(); });
    const playhead = (id) => p.evaluate((id) => {
      const s = getComputedStyle(skin['_' + id + '__playhead']);
      return [s.width, s.height, s.left, s.top, s.borderTopLeftRadius];
    }, id);
    assert.deepEqual(await playhead('ph10'), ['10px', '10px', '-2px', '0px', '5px']);
    assert.deepEqual(await playhead('ph8'), ['20px', '20px', '-7px', '-6px', '10px']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a PDF viewer opens its document at its page, keeps it, and loads it again when shown after hiding', async () => {
  const { context, page: p, errors } = await open('out');
  try {
    const src = await p.evaluate(() => skin._doc__pdf.getAttribute('src'));
    const file = '/out/media/' + encodeURIComponent(pdfName).replace(/'/g, '%27');
    assert.equal(src, './3rdparty/pdfjs/web/viewer.html?file=' + encodeURIComponent(file)
      + '&toolbar=false&sidebar=true&textsearch=true&fullscreen=true&printing=true&download=false&tools=true'
      + '&enablelinks=true#page=2');
    const viewer = () => p.frame({ url: /viewer\.html/ });
    await waitForValue(p, () => skin._doc__pdf.contentWindow.PDFViewerApplication?.pdfViewer?.pagesCount === 3,
      undefined, 30000);
    const frame = viewer();
    assert.equal(await waitForValue(frame, () => window.PDFViewerApplication.page === 2 && 2), 2);
    assert.equal(await frame.evaluate(() => getComputedStyle(document.getElementById('toolbarContainer')).display), 'none');
    assert.ok(server.paths().includes('/out/media/' + pdfName));

    // The same document again changes nothing.
    server.reset();
    await p.evaluate(() => skin._doc.zvInitPdf(skin._doc.zvPdfSource));
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(server.paths(), []);

    const toggle = await centre(p, 'toggledoc');
    await p.mouse.click(...toggle);
    assert.deepEqual(await p.evaluate(() => [skin._doc__pdf.getAttribute('src'), skin._doc__pdf.style.display,
      skin._doc.zvPdfNotLoaded]), ['', 'none', true]);
    await p.mouse.click(...toggle);
    assert.deepEqual(await p.evaluate(() => [skin._doc__pdf.getAttribute('src'), skin._doc__pdf.style.display]),
      [src, 'block']);
    await waitForValue(p, () => skin._doc__pdf.contentWindow.PDFViewerApplication?.pdfViewer?.pagesCount === 3
      && skin._doc__pdf.contentWindow.PDFViewerApplication.page === 2, undefined, 30000);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('a page action on a document that never loads gives up after 20 s and shows the missing-file mark', async () => {
  const { context, page: p, errors } = await open('out');
  try {
    // The document's request is never answered.
    await context.route(/\.pdf$/, () => {});
    await p.evaluate(() => skin._doc.zvInitPdf());
    await p.clock.install();
    // Time stands still between the steps, so that a slow machine cannot reach the 20 s early.
    await p.clock.pauseAt(await p.evaluate(() => Date.now() + 1000));
    await p.evaluate(() => skin._doc.zvInitPdf(skin._doc.zvPdfSource));
    await p.mouse.click(...(await centre(p, 'pagedoc')));
    const mark = () => p.evaluate(() => {
      const note = skin._doc.zvMissingNote;
      return [note ? note.style.display : 'none', note ? note.textContent : '', skin._doc__pdf.style.display];
    });
    await p.clock.runFor(19000);
    assert.deepEqual(await mark(), ['none', '', 'block']);
    await p.clock.runFor(1500);
    assert.deepEqual(await mark(), ['flex', 'Missing file: ' + pdfName, 'none']);
    assert.equal(await p.evaluate(() => skin._doc.zvPdfNotLoaded), true);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('external content sizes and places a 200 x 100 picture by its scaling and alignment', async () => {
  const { context, page: p, errors } = await open('out');
  try {
    const ids = ['ext_min', 'ext_max', 'ext_fill', 'ext_none', 'ext_scroll_left', 'ext_scroll_centre', 'ext_scroll_right'];
    await waitForValue(p, (ids) => ids.every((id) => skin['_' + id + '__img'].complete
      && skin['_' + id + '__img'].naturalWidth === 200 && skin['_' + id + '__img'].style.width !== '0px'), ids);
    const boxes = await p.evaluate((ids) => Object.fromEntries(ids.map((id) => {
      const d = skin['_' + id].getBoundingClientRect();
      const i = skin['_' + id + '__img'].getBoundingClientRect();
      return [id, [i.left - d.left, i.top - d.top, i.width, i.height]];
    })), ids);
    assert.deepEqual(boxes.ext_min, [0, 25, 100, 50]);
    assert.deepEqual(boxes.ext_max, [-50, 0, 200, 100]);
    assert.deepEqual(boxes.ext_fill, [0, 0, 100, 100]);
    assert.deepEqual(boxes.ext_none, [-50, 0, 200, 100]);
    // Wider than its scrolling box: at the left edge, the box scrolled by the alignment.
    const scroll = await p.evaluate(() => ['left', 'centre', 'right'].map((c) => {
      const d = skin['_ext_scroll_' + c];
      return [d.scrollLeft, d.scrollWidth - d.clientWidth, d.clientWidth];
    }));
    assert.equal(scroll[0][0], 0);
    assert.ok(Math.abs(scroll[1][0] - (100 - scroll[1][2] / 2)) <= 1, String(scroll[1]));
    assert.equal(scroll[2][0], scroll[2][1]);
    assert.equal(boxes.ext_scroll_right[0] + scroll[2][0], 0);
    // "_custom" outside a hotspot template stays empty and stops nothing.
    assert.equal(await p.evaluate(() => skin._ext_custom__img.getAttribute('src')), null);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('an image button swaps its pictures with the pointer, for mouse and touch devices', async () => {
  const { context, page: p, errors } = await open('out');
  try {
    const shown = (id) => p.evaluate((id) => {
      const img = skin['_' + id + '__img'];
      return img.src === img.zvNormalSrc ? 'normal' : img.src === img.zvOverSrc ? 'over'
        : img.src === img.zvDownSrc ? 'down' : img.src;
    }, id);
    const [x, y] = await centre(p, 'btn');
    assert.equal(await shown('btn'), 'normal');
    await p.mouse.move(x, y);
    assert.equal(await shown('btn'), 'over');
    await p.mouse.down();
    assert.equal(await shown('btn'), 'down');
    await p.mouse.up();
    assert.equal(await shown('btn'), 'over');
    await p.mouse.move(x + 100, y + 100);
    assert.equal(await shown('btn'), 'normal');
    // On a touch device the release shows the normal picture.
    await p.evaluate(() => { player.mock.returns.getHasTouch = true; });
    await p.mouse.move(x, y);
    await p.mouse.down();
    await p.mouse.up();
    assert.equal(await shown('btn'), 'normal');
    // Without a pressed picture a press changes nothing.
    const [ox, oy] = await centre(p, 'overonly');
    await p.mouse.move(ox, oy);
    await p.mouse.down();
    assert.equal(await shown('overonly'), 'over');
    await p.mouse.up();
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('online videos: each YouTube frame has its own player, parameters joined by "&"', async () => {
  const stubs = `<script>
window.ytPlayers = [];
window.YT = { Player: function (id, options) { this.id = id; this.frame = document.getElementById(id);
  this.options = options; ytPlayers.push(this); } };
window.vimeoPlayers = [];
window.Vimeo = { Player: function (frame) { this.frame = frame; this.handlers = {};
  this.on = (name, fn) => { (this.handlers[name] = this.handlers[name] || []).push(fn); }; vimeoPlayers.push(this); } };
</script>`;
  const { context, page: p, errors } = await open('online', stubs);
  try {
    const origin = server.origin;
    assert.deepEqual(await p.evaluate(() => [skin._yt1__vid.getAttribute('src'), skin._vm__vid.getAttribute('src'),
      skin._plain__vid.getAttribute('src')]), [
      `${origin}/embed/abc123?start=42&autoplay=1&controls=0&loop=0&enablejsapi=1&rel=0`,
      `${origin}/video/76979871?autoplay=1&loop=1&rel=0#t=30s`,
      `${origin}/video/1234?autoplay=1&loop=0&rel=0`]);
    await p.evaluate(() => onYouTubeIframeAPIReady());
    await waitForValue(p, () => ytPlayers.length === 2, undefined, 5000);
    const players = await p.evaluate(() => ytPlayers.map((pl) => [pl.id, pl.frame === skin._yt1__vid ? 'yt1'
      : pl.frame === skin._yt2__vid ? 'yt2' : null]));
    assert.notEqual(players[0][0], players[1][0]);
    assert.deepEqual(players.map((pl) => pl[1]).sort(), ['yt1', 'yt2']);
    // The second player's end reaches its own element only.
    await p.evaluate(() => ytPlayers.find((pl) => pl.frame === skin._yt2__vid).options.events.onStateChange({ data: 0 }));
    assert.ok(await variableSet(p, 'ended_yt2', 'yes'));
    assert.ok(!(await variableSet(p, 'ended_yt1', 'yes')));
    // Only the Vimeo element with actions gets a player object; its play event activates it.
    assert.equal(await p.evaluate(() => vimeoPlayers.length), 1);
    await p.evaluate(() => vimeoPlayers[0].handlers.play.forEach((fn) => fn()));
    assert.ok(await variableSet(p, 'active_vm', 'on'));
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('the live preview loads no media and no document, and shows the placeholders', async () => {
  const { context, page: p, errors } = await open('preview');
  try {
    assert.deepEqual(await p.evaluate(() => [skin._clip.childNodes.length, skin._clip.zvInitMedia.length,
      skin._doc.childNodes.length, getComputedStyle(skin._clip).backgroundImage.endsWith('/preview/media/skin_video_bg.png")'),
      getComputedStyle(skin._doc).backgroundImage.endsWith('/preview/media/skin_pdf_bg.png")')]), [0, 0, 0, true, true]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});
