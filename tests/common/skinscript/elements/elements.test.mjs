// The element generators' code in headless Chromium with the mock player and real layout:
// placement, texts, pictures, markers, node binding, timers, scroll areas, Lottie, speed.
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
  tmp = await tempDir('zvelements-');
  execFileSync(path.join(build, 'tests/common/skinscript/zvwriteelementscript'), [tmp.dir]);
  fs.copyFileSync(path.join(here, '..', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  const lottie = path.join(build, 'common/src/weblibs/3rdparty/files/lottie/lottie.min.js');
  if (fs.existsSync(lottie)) fs.copyFileSync(lottie, path.join(tmp.dir, 'lottie.min.js'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

function page(folder, { lottie = folder === 'elements', size = [640, 480] } = {}) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0">
<div id="skin" style="position:relative;width:${size[0]}px;height:${size[1]}px;overflow:hidden"></div>
<script src="/mockplayer.js"></script>
${lottie ? '<script src="/lottie.min.js"></script>' : ''}
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
<script src="/${folder}/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/${folder}/');</script>
<script src="/${folder}/shim.js"></script>
</body></html>`;
}

async function open(name, html) {
  writeFiles(tmp.dir, { [name]: html });
  const context = await newContext(browser);
  const p = await context.newPage();
  const errors = watchErrors(p);
  await p.goto(server.url('/' + name), { waitUntil: 'load' });
  return { context, page: p, errors };
}

// An element's box relative to the skin's div.
function box(p, id) {
  return p.evaluate((id) => {
    const base = document.getElementById('skin').getBoundingClientRect();
    const r = skin['_' + id].getBoundingClientRect();
    return [r.left - base.left, r.top - base.top, r.width, r.height].map((v) => Math.round(v * 100) / 100);
  }, id);
}

test('elements sit where the CSS of their anchor puts them', async () => {
  const { context, page: p, errors } = await open('place.html', page('elements'));
  try {
    // 100 x 20 boxes in a 640 x 480 skin; offsets are measured from the anchor's side.
    const expected = {
      anchor0: [10, 20], anchor1: [270 + 5, 6], anchor2: [640 - 100 - 10, 20],
      anchor3: [7, 230 - 8], anchor4: [270 - 10, 230 + 5], anchor5: [640 - 100 - 3, 230 + 4],
      anchor6: [10, 480 - 20 - 20], anchor7: [270, 460], anchor8: [530, 440],
    };
    for (const [id, [x, y]] of Object.entries(expected)) assert.deepEqual(await box(p, id), [x, y, 100, 20], id);
    // A 2 px border is part of the centred box: 104 x 24 around the centre.
    assert.deepEqual(await box(p, 'framed'), [320 - 52, 240 - 12, 104, 24]);
    assert.deepEqual(await box(p, 'percent'), [64, 240, 160, 20]);
    // An auto-sized text centred on its anchor by its own size.
    const grow = await box(p, 'grow');
    assert.ok(Math.abs(grow[0] + grow[2] / 2 - 320) <= 1.5 && Math.abs(grow[1] + grow[3] / 2 - 240) <= 1.5, String(grow));
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a text with a pan placeholder follows "positionchanged"', async () => {
  const { context, page: p, errors } = await open('text.html', page('elements'));
  try {
    assert.equal(await p.evaluate(() => skin._pan.zvTextDiv.textContent), 'pan 0.0');
    await p.evaluate(() => { player.mock.returns.getPanN = 12.34; player.fire('positionchanged'); });
    assert.equal(await p.evaluate(() => skin._pan.zvTextDiv.textContent), 'pan 12.3');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('pictures load inlined or as files with their real size and format', async () => {
  const { context, page: p, errors } = await open('images.html', page('elements'));
  try {
    await waitForValue(p, () => ['small', 'large', 'jpeg', 'gif', 'states'].every((id) => skin['_' + id].zvSubElement.complete));
    const info = await p.evaluate(() => Object.fromEntries(['small', 'large', 'jpeg', 'gif', 'states'].map((id) => {
      const img = skin['_' + id].zvSubElement;
      return [id, [img.getAttribute('src').slice(0, 22), img.naturalWidth, img.naturalHeight]];
    })));
    assert.deepEqual(info.small, ['data:image/png;base64,', 20, 20]);
    assert.equal(info.large[0], '/elements/images/large');
    assert.equal(info.large[1], 40);
    assert.deepEqual(info.jpeg, ['data:image/jpeg;base64', 30, 10]);
    assert.deepEqual(info.gif, ['data:image/gif;base64,', 1, 1]);
    assert.equal(info.states[1], 20);
    assert.ok(await p.evaluate(() => player.checkLoaded.length === 4));
    // The SVG's over and pressed pictures wait hidden above the normal one.
    assert.deepEqual(await p.evaluate(() => [skin._states.zvSubElementOver.style.visibility,
      skin._states.zvSubElementActive.style.visibility, skin._states.childNodes.length]), ['hidden', 'hidden', 3]);
    // Hover shows the over picture, a press the pressed one, the release the over one again.
    const svgState = () => p.evaluate(() => ['', 'o', 'a'].map((s) => skin['_states__img' + s].style.visibility || 'inherit'));
    const r = await p.evaluate(() => {
      const b = skin._states.getBoundingClientRect();
      return [b.left + b.width / 2, b.top + b.height / 2];
    });
    assert.deepEqual(await svgState(), ['inherit', 'hidden', 'hidden']);
    await p.mouse.move(r[0], r[1]);
    assert.deepEqual(await svgState(), ['hidden', 'inherit', 'hidden']);
    await p.mouse.down();
    assert.deepEqual(await svgState(), ['hidden', 'hidden', 'inherit']);
    await p.mouse.up();
    assert.deepEqual(await svgState(), ['hidden', 'inherit', 'hidden']);
    await p.mouse.move(630, 470);
    assert.deepEqual(await svgState(), ['inherit', 'hidden', 'hidden']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('markers show their clones by node and tag, and elements answer their node', async () => {
  const { context, page: p, errors } = await open('markers.html', page('elements'));
  try {
    const state = () => p.evaluate(() => [skin._node__normal.style.visibility, skin._node__active.style.visibility,
      skin._node.zvIsActive(), skin._tag.zvIsActive()]);
    assert.deepEqual(await state(), ['inherit', 'hidden', false, false]);
    // Anchor 8 of the 40 x 20 normal clone lies on the marker's corner.
    assert.deepEqual(await p.evaluate(() => [skin._node__normal.style.left, skin._node__normal.style.top]), ['-40px', '-20px']);
    await p.evaluate(() => { player.mock.returns.getCurrentNode = 'n1'; player.userdata.tags = ['red']; player.fire('changenode'); });
    assert.deepEqual(await state(), ['hidden', 'inherit', true, true]);
    await p.evaluate(() => { player.mock.returns.getCurrentNode = 'n2'; player.userdata.tags = []; player.fire('changenode'); });
    assert.deepEqual(await state(), ['inherit', 'hidden', false, false]);
    assert.deepEqual(await p.evaluate(() => [skin._node.zvElementNodeId(), skin._tag.zvElementNodeId(),
      skin._node.zvMarkerInstances.length >= 2]), ['n1', '', true]);
    // Outside templates: the current node; never active at the top level; children ask their parent.
    assert.deepEqual(await p.evaluate(() => [skin._holder.zvElementNodeId(), skin._child.zvElementNodeId(),
      skin._holder.zvIsActive(), skin._child.zvIsActive()]), ['n2', 'n2', false, false]);
    // In a hotspot template: the hotspot's node, also for elements deep inside.
    const hs = await p.evaluate(() => {
      const linked = skin.addSkinHotspot({ skinid: 'T', url: '{n2}' });
      const web = skin.addSkinHotspot({ skinid: 'T', url: 'https://example.invalid/' });
      const deep = (h) => h._deep;
      return [deep(linked).zvElementNodeId(), deep(linked).zvIsActive(), deep(web).zvElementNodeId(), deep(web).zvIsActive()];
    });
    assert.deepEqual(hs, ['n2', true, 'n2', true]);
    // A marker without click actions opens its node when its clone is clicked.
    await p.mouse.click(300 - 20, 200 - 10);
    assert.deepEqual(await p.evaluate(() => player.mock.log.filter((c) => c[0] === 'openNext')), [['openNext', '{n1}']]);
    // Activate and deactivate code run once, at the first "configloaded", by the state then.
    const runs = await p.evaluate(() => {
      const counts = { on: 0, off: 0 };
      skin._watch.zvActivate = () => counts.on++;
      skin._watch.zvDeactivate = () => counts.off++;
      player.fire('configloaded');
      player.fire('configloaded');
      return counts;
    });
    assert.deepEqual(runs, { on: 0, off: 1 });
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('timers follow the clock by type', async () => {
  const { context, page: p, errors } = await open('timers.html', page('elements'));
  try {
    const at = (offset) => p.evaluate((offset) => {
      const t0 = skin._tinit.zvTimestamp;
      skin.zvCurrentTime = t0 + offset;
      return ['tinit', 'tloaded', 'tidle', 'tmanual', 'ttoggle'].map((id) => skin['_' + id].zvIsActive());
    }, offset);
    assert.deepEqual(await at(0), [true, true, false, false, true]);
    assert.deepEqual(await at(1000), [true, true, false, false, false]);
    assert.deepEqual(await at(1001), [false, true, false, false, false]);
    assert.deepEqual(await at(2500), [false, true, false, false, true]);
    // "loaded" restarts with its real timeout when the configuration has loaded.
    await p.evaluate(() => { skin.zvCurrentTime = skin._tinit.zvTimestamp + 5000; player.fire('configloaded'); });
    assert.deepEqual(await at(6000), [false, true, false, false, true]);
    assert.deepEqual(await at(6001), [false, false, false, false, true]);
    // "inactiveplayer" is active while the last activity is recent; "manual" once started.
    const idle = await p.evaluate(() => {
      const t = skin._tidle;
      t.zvTimestamp = skin.zvCurrentTime - 500;
      const recent = t.zvIsActive();
      t.zvTimestamp = skin.zvCurrentTime - 1500;
      const m = skin._tmanual;
      const before = m.zvIsActive();
      m.zvTimestamp = skin.zvCurrentTime;
      return [recent, t.zvIsActive(), before, m.zvIsActive()];
    });
    assert.deepEqual(idle, [true, false, false, true]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('scroll areas show bars only when needed, page, wheel, glide and guard clicks', async () => {
  const { context, page: p, errors } = await open('scroll.html', page('scroll'));
  try {
    await p.evaluate(() => player.fire('configloaded'));
    const bars = (id) => p.evaluate((id) => {
      const a = skin['_' + id];
      return [a.zvHorScrollVisible, a.zvVertScrollVisible, a.zvHPercentVisible, a.zvVPercentVisible];
    }, id);
    const area = await bars('area');
    assert.equal(area[0], true);
    assert.equal(area[1], true);
    assert.ok(area[2] > 0.25 && area[2] < 0.4, String(area));
    assert.deepEqual(await bars('fits'), [false, false, 1, 1]);
    // A press on the track after the thumb pages forward by one thumb length.
    const thumb = await p.evaluate(() => skin._area.zvScrollWidth);
    const track = await p.evaluate(() => {
      const r = skin._area__horScrollBg.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    await p.mouse.click(track[0] + track[2] - 5, track[1] + track[3] / 2);
    await waitForValue(p, (t) => skin._area.zvScrollPosX >= t - 0.01, thumb);
    const left = await p.evaluate(() => parseFloat(skin._area__content.style.left));
    assert.ok(left < 0, String(left));
    // The wheel scrolls vertically by about 30 content pixels.
    const box = await p.evaluate(() => {
      const r = skin._area.getBoundingClientRect();
      return [r.left + 100, r.top + 60];
    });
    await p.mouse.move(box[0], box[1]);
    await p.mouse.wheel(0, 100);
    await waitForValue(p, () => parseFloat(skin._area__content.style.top) < -20);
    // Inertia: a last step of 20 thumb pixels glides seven ticks.
    const ticks = await p.evaluate(async () => {
      const a = skin._area;
      let count = 0;
      const original = a.zvScrollByX;
      a.zvScrollByX = (d) => { count++; original(d); };
      a.zvDragInertiaX = 20;
      a.zvDragInertiaY = 0;
      skin._area__content.mousetouchend();
      // The glide's ticks come at 50 ms when the page has a core; on a busy machine they come
      // later, so the test waits for the last one and then for any that should not follow.
      const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
      for (const end = performance.now() + 10000; Math.abs(a.zvDragInertiaX) >= 1 && performance.now() < end;)
        await sleep(20);
      await sleep(200);
      a.zvScrollByX = original;
      a.zvScrollByX(-10000);
      a.zvScrollByY(-10000);
      return count;
    });
    assert.equal(ticks, 7);
    // A content drag beyond 10 pixels marks dragging and suppresses the click of a child;
    // a release outside the content still ends the drag.
    await p.evaluate(() => {
      window.clicks = 0;
      skin._button.onclick = () => { if (skin._button.isDragging()) return; window.clicks++; };
    });
    const b = await p.evaluate(() => {
      const r = skin._button.getBoundingClientRect();
      return [r.left + 10, r.top + 10];
    });
    await p.mouse.click(b[0], b[1]);
    assert.equal(await p.evaluate(() => window.clicks), 1);
    // The flag of a release clears 100 ms later, also during a drag begun before that.
    await waitForValue(p, () => new Promise((r) => setTimeout(() => r(true), 150)));
    await p.mouse.move(b[0], b[1]);
    await p.mouse.down();
    await p.mouse.move(b[0] + 6, b[1] + 6);
    assert.equal(await p.evaluate(() => skin._area.zvIsDragging), false);
    await p.mouse.move(b[0] + 12, b[1]);
    assert.equal(await p.evaluate(() => skin._area.zvIsDragging), true);
    await p.mouse.move(b[0] + 1, b[1]);
    await p.mouse.up();
    assert.equal(await p.evaluate(() => window.clicks), 1);
    await p.mouse.down();
    await p.mouse.move(b[0] + 20, b[1] + 3);
    await p.mouse.move(600, 460);
    await p.mouse.up();
    assert.equal(await p.evaluate(() => skin._area__content.onmousemove), null);
    await waitForValue(p, () => skin._area.zvIsDragging === false);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a Lottie element plays its animation with its options', async (t) => {
  if (!fs.existsSync(path.join(tmp.dir, 'lottie.min.js'))) return t.skip('lottie-web is not built');
  const { context, page: p, errors } = await open('lottie.html', page('elements'));
  try {
    await waitForValue(p, () => skin._lottie.zvLottie.isLoaded);
    // Three plays of half a second: on a busy machine they may be over before the page is
    // asked, so whether it was started is told by its play count, not by its paused flag.
    const info = await p.evaluate(() => {
      const a = skin._lottie.zvLottie;
      const svg = skin._lottie.querySelector('svg');
      return [a.loop, a.playSpeed, a.isPaused && a.playCount < a.loop, svg.getAttribute('preserveAspectRatio'),
        getComputedStyle(skin._lottie).backgroundColor];
    });
    assert.deepEqual(info, [2, 2, false, 'xMidYMid slice', 'rgba(0, 0, 255, 0.5)']);
    // It plays: played again from its start, its own frame events report the frames the square
    // moves through, however few of them a busy machine draws a second.
    const played = await p.evaluate(() => new Promise((resolve) => {
      const a = skin._lottie.zvLottie;
      const svg = skin._lottie.querySelector('svg');
      const frames = new Set();
      const pictures = new Set();
      let finished = false;
      const done = (why) => {
        if (finished) return;
        finished = true;
        a.removeEventListener('enterFrame', onFrame);
        resolve({ why, frames: frames.size, pictures: pictures.size });
      };
      const onFrame = (event) => {
        frames.add(Math.floor(event.currentTime));
        pictures.add(svg.innerHTML);
        if (frames.size > 2 && pictures.size > 2) done('frames');
      };
      a.addEventListener('enterFrame', onFrame);
      a.addEventListener('complete', () => done('complete'));
      setTimeout(() => done('timeout'), 30000);
      // Slower and with its plays counted afresh: a dozen seconds for three frames.
      a.setSpeed(0.25);
      a.playCount = 0;
      a.goToAndPlay(0, true);
    }));
    assert.equal(played.why, 'frames', JSON.stringify(played));
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('speed: building 1000 elements, one resize, a scroll area of 500 children', async () => {
  const { context, page: p, errors } = await open('speed.html', `<!DOCTYPE html><html><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
<script src="/large/skin.js"></script></body></html>`);
  const shim = fs.readFileSync(path.join(tmp.dir, 'large', 'shim.js'), 'utf8');
  try {
    const build = await p.evaluate(() => {
      const times = [];
      for (let i = 0; i < 10; i++) {
        document.getElementById('skin').innerHTML = '';
        const t0 = performance.now();
        window.skin = new rundivoSkin(player, '/large/');
        document.body.offsetWidth;
        times.push(performance.now() - t0);
      }
      return Math.min(...times);
    });
    await p.evaluate((src) => new Function(src)(), shim);
    const resize = await p.evaluate(() => {
      const times = [];
      for (let i = 0; i < 5; i++) {
        const t0 = performance.now();
        skin.updateSize(skin.divSkin);
        document.body.offsetWidth;
        times.push(performance.now() - t0);
      }
      return Math.min(...times);
    });
    await context.close();
    const s = await open('speed2.html', page('scroll'));
    const update = await s.page.evaluate(() => {
      player.fire('configloaded');
      const times = [];
      for (let i = 0; i < 5; i++) {
        const t0 = performance.now();
        skin._many.zvUpdatePosition();
        times.push(performance.now() - t0);
      }
      return Math.min(...times);
    });
    await s.context.close();
    console.log(`speed: addSkin 1000 elements ${build.toFixed(1)} ms, sizechanged ${resize.toFixed(1)} ms, ` +
      `scroll area update with 500 children ${update.toFixed(1)} ms`);
    // The aims are 100 ms and one frame (16 ms) each; the bounds leave room for a loaded machine (the
    // build took 440 ms on two cores running four test programs) and still catch a change of scale.
    assert.ok(build < 1000, `building took ${build} ms`);
    assert.ok(resize < 64, `resize took ${resize} ms`);
    assert.ok(update < 64, `update took ${update} ms`);
    errors.assertClean();
  } finally {
    await context.close().catch(() => {});
  }
});
