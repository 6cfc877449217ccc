// Actions and event handlers in headless Chromium against the recording mock player: clicks, keys,
// style changes, proxies and media stubs; the action matrix of every type in every scope kind and
// the hostile fixture compiled in one node run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, waitForValue,
} from '../../../browser/harness.mjs';
import { writeClip } from '../fixturefiles.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
let tmp, server, browser, hasLibrary;
// While a list, requests of the animation library wait in it.
let libraryHeld = null;

before(async () => {
  tmp = await tempDir('zvskinactions-');
  execFileSync(process.env.ZV_WRITEACTIONSCRIPT, [tmp.dir, 'browser']);
  execFileSync(process.env.ZV_WRITEACTIONSCRIPT, [path.join(tmp.dir, 'matrix'), 'matrix']);
  execFileSync(process.env.ZV_WRITEACTIONSCRIPT, [tmp.dir, 'lottie']);
  fs.copyFileSync(path.join(here, '..', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  // The clip the fixture's media elements name.
  writeClip(path.join(tmp.dir, 'media', 'clip.webm'));
  // The animation library, answered at once or once a test lets it go.
  const lottie = path.join(process.env.ZV_BUILD_DIR || '', 'common/src/weblibs/3rdparty/files/lottie/lottie.min.js');
  const library = fs.existsSync(lottie) ? fs.readFileSync(lottie) : null;
  const answer = (res) => res.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-store' }).end(library);
  server = await startServer({
    mounts: { '/': tmp.dir },
    routes: {
      '/lottie/3rdparty/lottie/lottie.min.js': (req, res) => {
        if (libraryHeld) libraryHeld.push(() => answer(res));
        else answer(res);
      },
    },
  });
  hasLibrary = !!library;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// ownLibrary false: without the mock player's recording animation library, the skin loads its own
// (a library held back holds the page's load event too: then the page is taken once parsed).
async function open(folder, { ownLibrary = true } = {}) {
  const name = `${folder}.html`;
  writeFiles(tmp.dir, {
    [name]: `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));${ownLibrary ? '' : ' delete window.lottie;'}</script>
<script src="/${folder}/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/${folder}/');</script>
</body></html>`,
  });
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  // The console line of a request that was not served does not name its address.
  page.on('response', (r) => { if (r.status() >= 400) errors.console.push(`${r.status()} ${r.url()}`); });
  page.on('requestfailed', (r) => errors.console.push(`${r.failure().errorText} ${r.url()}`));
  await page.goto(server.url('/' + name), { waitUntil: ownLibrary ? 'load' : 'domcontentloaded' });
  return { context, page, errors };
}

// Calls of one player method since the log was last cleared.
function calls(page, method) {
  return page.evaluate((m) => player.mock.log.filter((c) => c[0] === m).map((c) => c.slice(1)), method);
}

test('a click opens the URL, keys run their handlers once, a proxy answers its hotspot only', async () => {
  const { context, page, errors } = await open('browser');
  try {
    await page.evaluate(() => { player.mock.log.length = 0; skin._link.click(); });
    assert.deepEqual(await calls(page, 'openUrl'), [["https://example.org/?a='b'", '_blank']]);

    await page.evaluate(() => { player.mock.log.length = 0; });
    await page.keyboard.press('a');
    await page.keyboard.press('Escape');
    await page.keyboard.press("'");
    await page.keyboard.press('\\');
    const urls = (await calls(page, 'openUrl')).map((c) => c[0]);
    assert.deepEqual(urls, ['keya-down', 'keya-up', 'keyesc-down', 'keyesc-up', 'keyquote-down', 'keyquote-up',
      'keyslash-down', 'keyslash-up']);
    // Two click actions on a key: the toggle ran once, so the element is hidden now.
    const toggled = await page.evaluate(() => ['keya', 'keyesc', 'keyquote', 'keyslash'].map((id) => skin['_' + id].zvVisible));
    assert.deepEqual(toggled, [false, false, false, false]);

    await page.evaluate(() => {
      player.mock.log.length = 0;
      player.fire('hsproxyclick', { id: 'hs1', url: '' });
      player.fire('hsproxyclick', { id: 'hs2', url: '' });
    });
    assert.deepEqual(await calls(page, 'openUrl'), [['proxied', '']]);

    await page.evaluate(() => { player.mock.log.length = 0; skin._triggerbtn.click(); });
    assert.deepEqual((await calls(page, 'openUrl')).map((c) => c[0]), ["https://example.org/?a='b'"]);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('element actions change the target style as written', async () => {
  const { context, page, errors } = await open('browser');
  try {
    const style = () => page.evaluate(() => {
      const t = skin._target;
      return { visibility: t.style.visibility, opacity: t.style.opacity, transform: t.style.transform,
        zIndex: t.style.zIndex, width: t.style.width, height: t.style.height, visible: t.zvVisible,
        rx: t.zvParameter.rx, ry: t.zvParameter.ry, sx: t.zvParameter.sx, sy: t.zvParameter.sy,
        transition: t.style.transition };
    });
    await page.evaluate(() => skin._hidebtn.click());
    assert.equal((await style()).visibility, 'hidden');
    assert.equal((await style()).visible, false);
    await page.evaluate(() => skin._showbtn.click());
    assert.equal((await style()).visibility, 'inherit');
    assert.equal((await style()).visible, true);
    await page.evaluate(() => skin._alphabtn.click());
    assert.equal((await style()).opacity, '0.5');
    await page.evaluate(() => skin._posbtn.click());
    let s = await style();
    assert.deepEqual([s.rx, s.ry], [10, 20]);
    assert.match(s.transform, /translate\(10px, 20px\)/);
    // The mock answers every unknown member, so transitions count as disabled until set.
    await page.evaluate(() => skin._scalebtn.click());
    assert.equal((await style()).transition, 'none');
    await page.evaluate(() => { player.transitionsDisabled = false; skin._scalebtn.click(); });
    s = await style();
    assert.deepEqual([s.sx, s.sy], [2, 3]);
    assert.match(s.transform, /scale\(2, 3\)/);
    assert.match(s.transition, /ease-out/); // 'all 0ms ease-out 0ms' as the browser shortens it
    await page.evaluate(() => skin._zbtn.click());
    assert.equal((await style()).zIndex, '7');
    await page.evaluate(() => skin._sizebtn.click());
    s = await style();
    assert.deepEqual([s.width, s.height], ['50px', '25px']);
    await page.evaluate(() => skin._hideall.click());
    assert.deepEqual(await page.evaluate(() => [skin._item1.style.visibility, skin._item2.style.visibility, skin._group.style.visibility]),
      ['hidden', 'hidden', 'inherit']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

// Each animation action's click, on an autoplaying animation played forwards (_f) and backwards
// (_b), made while the animation library is held back, ends as the same click once it has loaded.
test('a click on each animation action before the library has arrived ends as one after it', async () => {
  // The build always makes the library: its absence is a fault of the build, not a machine's lack.
  assert.ok(hasLibrary, 'the build made no lottie.min.js');
  const ids = ['play', 'stop', 'pause', 'playpause', 'playstop', 'seek', 'speed'].flatMap((a) => [`${a}_f`, `${a}_b`]);
  const endStates = async (held) => {
    libraryHeld = held ? [] : null;
    const { context, page, errors } = await open('lottie', { ownLibrary: false });
    try {
      const loaded = () => waitForValue(page, (list) => list.every((id) => skin['_a_' + id].zvLottie.isLoaded &&
        skin['_a_' + id].querySelector('svg')), ids);
      const click = () => page.evaluate((list) => list.forEach((id) => skin['_b_' + id].click()), ids);
      if (held) {
        // The stand-ins answer while the library waits.
        for (const end = Date.now() + 5000; !libraryHeld.length && Date.now() < end;) await new Promise((r) => setTimeout(r, 20));
        assert.equal(libraryHeld.length, 1, 'the library was asked for once');
        // As the loaded animation at its start: its frames, playing (it autoplays).
        assert.deepEqual(await page.evaluate(() => {
          const a = skin._a_stop_b.zvLottie;
          return [a.getDuration(true), a.getDuration(), a.totalFrames, a.frameRate, a.currentFrame, a.isPaused, a.isLoaded];
        }), [300, 10, 300, 30, 0, false, false]);
        await click();
        assert.equal(await page.evaluate(() => typeof window.lottie), 'undefined');
        libraryHeld.splice(0).forEach((f) => f());
        libraryHeld = null;
        await loaded();
      } else {
        await loaded();
        await click();
      }
      // Two frames after the last call.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const states = await page.evaluate((list) => Object.fromEntries(list.map((id) => {
        const a = skin['_a_' + id].zvLottie;
        return [id, { paused: a.isPaused, direction: a.playDirection, speed: a.playSpeed, loop: a.loop,
          // Where a stopped animation stands does not depend on when it was stopped.
          frame: /^stop|^playstop/.test(id) ? Math.round(a.currentFrame) : null }];
      })), ids);
      errors.assertClean();
      return states;
    } finally {
      await context.close();
    }
  };
  const before = await endStates(true);
  const after = await endStates(false);
  assert.deepEqual(before, after);
  // What the clicks did: the stops stand at the start or, played backwards, at the end.
  assert.deepEqual([before.stop_f.paused, before.stop_f.frame, before.stop_b.paused, before.stop_b.frame], [true, 0, true, 300]);
  assert.deepEqual([before.pause_f.paused, before.play_f.loop, before.speed_f.direction, before.speed_f.speed], [true, 2, -1, 2]);
  assert.deepEqual([before.playstop_b.frame, before.seek_b.paused, before.playpause_f.paused], [300, false, true]);
});

test('YouTube, Vimeo and Lottie stubs receive play, pause, seek and speed', async () => {
  const { context, page, errors } = await open('browser');
  try {
    await page.evaluate(() => {
      window.stubLog = [];
      const rec = (name) => (...args) => { stubLog.push([name, ...args]); };
      skin._yt.zvApiPlayerType = 'youtube';
      skin._yt.zvApiPlayerReady = true;
      skin._yt.zvApiPlayer = { playVideo: rec('yt.playVideo'), pauseVideo: rec('yt.pauseVideo'),
        seekTo: rec('yt.seekTo'), setPlaybackRate: rec('yt.setPlaybackRate'), getCurrentTime: () => 10,
        getPlayerState: () => 1 };
      skin._vm.zvApiPlayerType = 'vimeo';
      skin._vm.zvApiPlayer = { play: rec('vm.play'), pause: rec('vm.pause'), setCurrentTime: rec('vm.setCurrentTime'),
        setPlaybackRate: rec('vm.setPlaybackRate'), getCurrentTime: () => Promise.resolve(10),
        getPaused: () => Promise.resolve(true) };
      skin._lt.zvLottie = { loop: null, isPaused: true, currentFrame: 10, frameRate: 25, totalFrames: 100,
        play: rec('lt.play'), pause: rec('lt.pause'), stop: rec('lt.stop'), togglePause: rec('lt.togglePause'),
        setDirection: rec('lt.setDirection'), setSpeed: rec('lt.setSpeed'), goToAndStop: rec('lt.goToAndStop'),
        goToAndPlay: rec('lt.goToAndPlay'), getDuration: () => 100 };
      player.mock.log.length = 0;
      for (const id of ['ytplay', 'ytpause', 'ytseek', 'ytspeed', 'vmplay', 'vmpause', 'vmseek', 'vmspeed',
        'ltplay', 'ltpause', 'ltseek', 'ltspeed', 'filebtn', 'soundbtn']) skin['_' + id].click();
    });
    await page.evaluate(() => new Promise((r) => setTimeout(r, 50)));
    const log = await page.evaluate(() => stubLog);
    assert.deepEqual(log, [
      ['yt.playVideo'], ['yt.pauseVideo'], ['yt.seekTo', 15, true], ['yt.setPlaybackRate', 2],
      ['vm.play'], ['vm.pause'], ['vm.setPlaybackRate', 0.5],
      ['lt.play'], ['lt.pause'], ['lt.goToAndStop', 60, true], ['lt.setDirection', -1], ['lt.setSpeed', 2],
      ['vm.setCurrentTime', 6],
    ]);
    assert.equal(await page.evaluate(() => skin._lt.zvLottie.loop), 2);
    // A media file has no service player: the web player plays it; a sound id goes to the player.
    assert.deepEqual(await calls(page, 'playSound'), [['file', '0']]);
    assert.deepEqual(await calls(page, 'stopSound'), [['snd']]);

    // A YouTube player that is not ready yet gets the call once it is.
    await page.evaluate(() => { stubLog.length = 0; skin._yt.zvApiPlayerReady = false; skin._ytpause.click(); });
    assert.deepEqual(await page.evaluate(() => stubLog), []);
    await page.evaluate(() => { skin._yt.zvApiPlayerReady = true; });
    await page.evaluate(() => new Promise((r) => setTimeout(r, 350)));
    assert.deepEqual(await page.evaluate(() => stubLog), [['yt.pauseVideo']]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('the hostile fixture runs: hostile targets, values, names, keys and proxies raise nothing', async () => {
  const { context, page, errors } = await open('hostile');
  try {
    await page.evaluate(() => {
      for (const el of document.querySelectorAll('#skin *')) if (el.onclick) el.onclick.call(el);
      for (const id of ["hs'\"\\\n\r</script>%1$(x)", 'other']) player.fire('hsproxyclick', { id, url: '' });
      player.fire('hsproxyclick', { id: 'x', url: "{n'\"\\\n\r</script>%1$(x)" });
      player.fire('timer');
      player.fire('changenode');
    });
    await page.keyboard.press("'");
    errors.assertClean();
    const urls = (await calls(page, 'openUrl')).map((c) => c[0]);
    assert.equal(urls.filter((u) => u === "u'\"\\\n\r</script>%1$(x)").length >= 3, true, JSON.stringify(urls));
  } finally {
    await context.close();
  }
});

test('every action type in every scope kind compiles', () => {
  const folder = path.join(tmp.dir, 'matrix');
  const files = fs.readdirSync(folder).filter((f) => f.endsWith('.js')).sort();
  assert.equal(files.length, 8);
  for (const file of [...files.map((f) => path.join(folder, f)), path.join(tmp.dir, 'hostile', 'skin.js'),
    path.join(tmp.dir, 'browser', 'skin.js')]) {
    const source = fs.readFileSync(file, 'utf8');
    assert.doesNotThrow(() => new vm.Script(source, { filename: file }), file);
  }
});
