// VR transitions, element actions, logic blocks and modifiers, run by clicks, events and ticks on
// Playwright's clock in headless Chromium against the stand-in VR player: curves, delays, end
// values, replacement, several targets, scale centres, texts, pictures, videos and modifier targets.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchBrowser, newContext, watchErrors, tempDir, writeFiles } from '../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const three = path.join(here, 'harness', 'node_modules', 'three', 'build', 'three.js');
const T = 1700000000000;
let tmp, server, browser;

before(async () => {
  if (!fs.existsSync(three)) {
    throw new Error(`${three} is missing: run scripts/install-deps (it installs tests/common/vrskin/harness)`);
  }
  tmp = await tempDir('zvvrmotion-');
  execFileSync(process.env.ZV_WRITEVRSKINSCRIPT, [tmp.dir, 'motion']);
  execFileSync(process.execPath, ['--check', path.join(tmp.dir, 'motion', 'vrskin.js')]);
  fs.copyFileSync(path.join(here, '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  fs.copyFileSync(path.join(here, 'harness', 'vrplayer.js'), path.join(tmp.dir, 'vrplayer.js'));
  fs.copyFileSync(three, path.join(tmp.dir, 'three.js'));
  // The pictures of the external element beside the script, and the videos' files (their content
  // does not matter here).
  const png = Buffer.from(
    'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');
  fs.mkdirSync(path.join(tmp.dir, 'motion', 'pics'));
  fs.mkdirSync(path.join(tmp.dir, 'media_vr'));
  fs.writeFileSync(path.join(tmp.dir, 'motion', 'pics', 'a.png'), png);
  fs.writeFileSync(path.join(tmp.dir, 'motion', 'pics', 'b.png'), png);
  fs.writeFileSync(path.join(tmp.dir, 'media_vr', 'clip.mp4'), '');
  fs.writeFileSync(path.join(tmp.dir, 'other.mp4'), '');
  writeFiles(tmp.dir, {
    'motion.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script src="/three.js"></script>
<script src="/mockplayer.js"></script>
<script src="/vrplayer.js"></script>
<script>window.player = createVrPlayer();</script>
<script src="/motion/vrskin.js"></script>
<script>
window.skin = new rundivoSkin(player, '?');
window.byId = (id) => skin.findElements(id, false)[0];
window.click = (id) => { const o = byId(id); o.userData.onclick.call(o); };
// An object's corners on the skin canvas, in skin pixels: left, top, right, bottom.
window.corners = (id) => {
  const o = byId(id);
  o.updateWorldMatrix(true, false);
  const a = new THREE.Vector3(-o.userData.width / 200, o.userData.height / 200, 0).applyMatrix4(o.matrixWorld);
  const b = new THREE.Vector3(o.userData.width / 200, -o.userData.height / 200, 0).applyMatrix4(o.matrixWorld);
  return [(a.x + 4) * 100, (3 - a.y) * 100, (b.x + 4) * 100, (3 - b.y) * 100];
};
</script></body></html>`,
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

async function open() {
  const context = await newContext(browser);
  const p = await context.newPage();
  const errors = watchErrors(p);
  await p.clock.install({ time: T });
  await p.goto(server.url('/motion.html'), { waitUntil: 'load' });
  // Time stands still between the steps, so that a slow machine cannot end a transition early.
  await p.clock.pauseAt(await p.evaluate(() => Date.now() + 2000));
  await p.evaluate(() => player.enterVR());
  return { context, p, errors };
}

const curves = [
  (x) => -(Math.cos(Math.PI * x) - 1) / 2,
  (x) => x,
  (x) => 1 - Math.cos((x * Math.PI) / 2),
  (x) => Math.sin((x * Math.PI) / 2),
  (x) => (x < 0.5 ? 4 * x * x * x : 1 - Math.pow(-2 * x + 2, 3) / 2),
  (x) => (x === 1 ? 1 : 0),
];
const near = (a, b, what, eps) => assert.ok(Math.abs(a - b) <= eps, `${what}: ${a}, expected ${b}`);

test('each timing function follows its curve, the delay holds the start, and every fade ends on its target', async () => {
  const { context, p, errors } = await open();
  try {
    const opacities = () => p.evaluate(() => [0, 1, 2, 3, 4, 5].map((t) => byId(`t${t}`).userData.opacity));
    // Every step's value with its time since the record's start, from the opacity setter.
    await p.evaluate(() => [0, 1, 2, 3, 4, 5].forEach((t) => {
      const u = byId(`t${t}`).userData;
      const set = u.setOpacity;
      u.steps = [];
      u.setOpacity = (v) => { u.steps.push([Date.now() - u.transitions[0].startTime, v]); set(v); };
    }));
    await p.evaluate(() => click('fade'));
    await p.clock.runFor(600);
    const steps = await p.evaluate(() => [0, 1, 2, 3, 4, 5].map((t) => byId(`t${t}`).userData.steps));
    // 800 ms fades stepped every 20 ms; t1 waits 200 ms first. Samples near 25, 50 and 75 %.
    steps.forEach((list, t) => {
      assert.ok(list.length >= 25, `t${t}: ${list.length} steps`);
      for (const [elapsed, v] of list) {
        const done = Math.min(1, Math.max(0, (elapsed - (t === 1 ? 200 : 0)) / 800));
        near(v, 1 + (0.2 - 1) * curves[t](done), `t${t} after ${elapsed} ms`, 0.008);
        if (t === 1 && elapsed <= 200) assert.equal(v, 1, 'the delay holds the start value');
      }
      for (const share of [0.25, 0.5, 0.75]) {
        const at = share * 800 + (t === 1 ? 200 : 0);
        if (at <= 600) assert.ok(list.some(([e]) => Math.abs(e - at) <= 20), `t${t} sampled near ${share}`);
      }
    });
    await p.clock.runFor(1200);
    (await opacities()).forEach((v, t) => near(v, 0.2, `t${t} at the end`, 1e-9));
    const left = await p.evaluate(() => [0, 1, 2, 3, 4, 5].map((t) => byId(`t${t}`).userData.transitions.length));
    assert.deepEqual(left, [0, 0, 0, 0, 0, 0]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('one button moves two panels to their own targets; a second run replaces the first', async () => {
  const { context, p, errors } = await open();
  try {
    const x = () => p.evaluate(() => ['left', 'right'].map((id) => byId(id).position.x));
    const [left0, right0] = await x();
    await p.evaluate(() => click('move'));
    await p.clock.runFor(100);
    // Clicked again mid-way: one record per property, started from where the first had got.
    await p.evaluate(() => click('move'));
    assert.deepEqual(await p.evaluate(() => byId('left').userData.transitions.map((t) => t.property)),
      ['posx', 'posy']);
    await p.clock.runFor(600);
    const [left1, right1] = await x();
    near(left1, left0 + 0.1, 'left', 1e-9);
    near(right1, right0 + 0.5, 'right', 1e-9);
    // Rotation and opacity run side by side on one object.
    await p.evaluate(() => click('both'));
    await p.clock.runFor(160);
    const mid = await p.evaluate(() => [byId('left').rotation.z, byId('left').userData.opacity,
      byId('left').userData.transitions.length]);
    assert.equal(mid[2], 2);
    assert.ok(mid[0] < 0 && mid[0] > -Math.PI / 2, `angle mid-way ${mid[0]}`);
    assert.ok(mid[1] < 1 && mid[1] > 0.5, `opacity mid-way ${mid[1]}`);
    await p.clock.runFor(400);
    const end = await p.evaluate(() => [byId('left').rotation.z, byId('left').userData.opacity]);
    near(end[0], -Math.PI / 2, 'angle', 1e-9);
    near(end[1], 0.5, 'opacity', 1e-9);
    // A time of 0 sets the value at the first step.
    await p.evaluate(() => click('instant'));
    await p.clock.runFor(20);
    assert.equal(await p.evaluate(() => byId('t2').userData.opacity), 0.7);
    assert.equal(await p.evaluate(() => byId('t2').userData.transitions.length), 0);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('scaling about the top left and the bottom right keeps that corner in place', async () => {
  const { context, p, errors } = await open();
  try {
    const before = await p.evaluate(() => [corners('tl'), corners('br')]);
    await p.evaluate(() => click('grow'));
    for (const ms of [120, 300]) {
      await p.clock.runFor(ms === 120 ? 120 : 180);
      const [tl, br] = await p.evaluate(() => [corners('tl'), corners('br')]);
      near(tl[0], before[0][0], `top left x at ${ms}`, 1e-6);
      near(tl[1], before[0][1], `top left y at ${ms}`, 1e-6);
      near(br[2], before[1][2], `bottom right x at ${ms}`, 1e-6);
      near(br[3], before[1][3], `bottom right y at ${ms}`, 1e-6);
    }
    await p.clock.runFor(200);
    const [tl, br] = await p.evaluate(() => [corners('tl'), corners('br')]);
    near(tl[2] - tl[0], 50, 'top left width', 1e-6);
    near(br[3] - br[1], 120, 'bottom right height', 1e-6);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('element actions reach groups at opacity 0, every match of a pattern, passed-on clicks, timers and the player', async () => {
  const { context, p, errors } = await open();
  try {
    const group = () => p.evaluate(() => [byId('grp').visible, byId('grp').userData.visible]);
    await p.evaluate(() => click('showgrp'));
    // A group at opacity 0 stays unseen, and its flag follows.
    assert.deepEqual(await group(), [false, true]);
    await p.evaluate(() => click('togglegrp'));
    assert.deepEqual(await group(), [false, false]);
    // Passed on to a handler; a target without one is left alone.
    await p.evaluate(() => click('relay'));
    assert.deepEqual(await group(), [false, true]);
    const dups = () => p.evaluate(() => skin.findElements('dup', false)
      .map((o) => [o.visible, +o.userData.opacity.toFixed(12)]));
    await p.evaluate(() => click('fadedup'));
    await p.clock.runFor(40);
    assert.deepEqual(await dups(), [[true, 0.3], [true, 0.3], [true, 0.3]]);
    await p.evaluate(() => click('fadedup'));
    await p.clock.runFor(40);
    assert.deepEqual(await dups(), [[true, 1], [true, 1], [true, 1]]);
    await p.evaluate(() => click('hidedup'));
    assert.deepEqual((await dups()).map((d) => d[0]), [false, false, false]);
    await p.evaluate(() => { player.mock.log.length = 0; click('sound'); });
    assert.equal(await p.evaluate(() => byId('tm').userData.zvTimeout), 2000);
    const calls = await p.evaluate(() => player.mock.log.filter((c) => /sound|media/i.test(c[0])));
    assert.deepEqual(calls, [['playSound', 's1', '1'], ['soundGetTime', 's1'], ['soundSetTime', 's1', -5],
      ['setMediaVisibility', 'm1', '1', -1]]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('logic blocks follow the pointer and the node; a modifier follows the pan only in VR', async () => {
  const { context, p, errors } = await open();
  try {
    const alpha = () => p.evaluate(() => byId('hov').userData.opacity);
    await p.evaluate(() => player.pointerAt(350, 350));
    assert.equal(await alpha(), 0.3);
    // Unchanged state: a repeated event neither applies nor restarts anything.
    await p.evaluate(() => { byId('hov').userData.opacity = 0.9; byId('hov').logicBlock_alpha(); });
    assert.equal(await alpha(), 0.9);
    await p.evaluate(() => player.pointerAt(5, 590));
    assert.equal(await alpha(), 1);
    const shown = () => p.evaluate(() => byId('atnode').userData.visible);
    await p.evaluate(() => player.changeNode('n2', []));
    assert.equal(await shown(), true);
    await p.evaluate(() => player.changeNode('n3', []));
    assert.equal(await shown(), false);
    const angle = () => p.evaluate(() => byId('compass').rotation.z);
    await p.evaluate(() => { player.mock.returns.getPanN = 30; player.tick(); });
    assert.ok(Math.abs(await angle() - (35 * Math.PI) / 180) < 1e-9, 'the rotation keeps the pan\'s sign');
    await p.evaluate(() => { player.exitVR(); player.mock.returns.getPanN = 60; player.tick(); });
    assert.ok(Math.abs(await angle() - (35 * Math.PI) / 180) < 1e-9, 'outside VR nothing moves');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('settext reaches a text, an external picture and a video; a video unloaded on hide loads again on show', async () => {
  const { context, p, errors } = await open();
  try {
    const video = () => p.evaluate(() => [byId('vid').userData.zvVideoNotLoaded,
      window.lastVideo.querySelector('source').getAttribute('src')]);
    // The video element the script creates on each load, as the player is handed it.
    await p.evaluate(() => {
      player.registerVideoElement = (id, v) => { if (id === 'vid') window.lastVideo = v; };
    });
    // Picture loads run on the network, not on the page clock: wait for each in real time, with
    // the clock moving too.
    const arrived = async (wanted) => {
      let url;
      for (let i = 0; i < 500 && url !== wanted; ++i) {
        url = await p.evaluate(() => byId('ext').userData.zvText);
        if (url !== wanted) {
          await new Promise((r) => setTimeout(r, 20));
          await p.clock.runFor(20);
        }
      }
      return url;
    };
    // The first picture is in before the new address is set.
    assert.equal(await arrived(server.url('/motion/pics/b.png')), server.url('/motion/pics/b.png'));
    await p.evaluate(() => click('settexts'));
    assert.equal(await p.evaluate(() => byId('txt').userData.zvText), 'Hello');
    assert.deepEqual(await video(), [false, 'other.mp4']);
    const wanted = server.url('/motion/pics/a.png');
    assert.equal(await arrived(wanted), wanted);
    assert.ok(await p.evaluate(() => !!byId('ext').userData.zvSubElement.material.map), 'the picture is on the object');
    await p.evaluate(() => click('hidevid'));
    assert.deepEqual(await video(), [true, '']);
    assert.equal(await p.evaluate(() => byId('vid').visible), false);
    await p.evaluate(() => click('showvid'));
    assert.deepEqual(await video(), [false, 'other.mp4']);
    assert.equal(await p.evaluate(() => byId('vid').visible), true);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('set and toggled positions, angles and scales end on their targets; toggles return', async () => {
  const { context, p, errors } = await open();
  try {
    const pose = () => p.evaluate(() => {
      const o = byId('pose');
      return [(o.position.x - o.userData.x) * 100, (o.position.y - o.userData.y) * 100,
        (-o.rotation.z * 180) / Math.PI, o.scale.x, o.scale.y, o.userData.transitions.length];
    });
    // Each click with its end state: offset right and up in skin pixels, angle, scale, records left.
    // Set actions apply at once, and setposition moves down by Y; toggled ones run 100 ms and
    // move up by Y, the second click going back to the element's own value.
    const steps = [
      ['setpos', [10, -20, 0, 1, 1, 0]],
      ['togglepos', [30, 40, 0, 1, 1, 0]],
      ['togglepos', [0, 0, 0, 1, 1, 0]],
      ['setrot', [0, 0, 30, 1, 1, 0]],
      ['togglerot', [0, 0, 60, 1, 1, 0]],
      ['togglerot', [0, 0, 0, 1, 1, 0]],
      ['setscale', [0, 0, 0, 2, 2, 0]],
      ['togglescale', [0, 0, 0, 0.5, 1.5, 0]],
      ['togglescale', [0, 0, 0, 1, 1, 0]],
    ];
    for (const [n, [button, want]] of steps.entries()) {
      await p.evaluate((id) => click(id), button);
      if (button.startsWith('toggle')) await p.clock.runFor(200);
      (await pose()).forEach((v, i) => near(v, want[i], `${button} (step ${n}) [${i}]`, 1e-9));
    }
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a logic position follows a variable, at once or gliding; an unchanged state restarts nothing', async () => {
  const { context, p, errors } = await open();
  try {
    const place = async (id) => (await p.evaluate((id) => corners(id), id)).slice(0, 2);
    const set = (v) => p.evaluate((v) => { player.mock.returns.getVariableValue = v; player.fire('varchanged_spot'); }, v);
    const records = () => p.evaluate(() => byId('glide').userData.transitions.map((t) => [t.property, t.startTime]));
    const start = await place('follow');
    [0, 1].forEach((i) => near(start[i], [500, 300][i], 'the own place', 1e-6));
    await set(1);
    (await place('follow')).forEach((v, i) => near(v, [40, 30][i], 'while the variable is 1', 1e-6));
    await p.clock.runFor(100);
    const running = await records();
    assert.deepEqual(running.map((r) => r[0]), ['posx', 'posy']);
    const mid = await place('glide');
    assert.ok(mid[0] > 40 && mid[0] < 550, `gliding, at ${mid}`);
    // The same state again: the glide runs on from where it was.
    await set(1);
    assert.deepEqual(await records(), running);
    await p.clock.runFor(200);
    (await place('glide')).forEach((v, i) => near(v, [40, 30][i], 'the glide ends on its target', 1e-6));
    assert.deepEqual(await records(), []);
    await set(2);
    (await place('follow')).forEach((v, i) => near(v, start[i], 'back when it changes', 1e-6));
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('modifiers on tilt and field of view rewrite every target on every tick in VR, and nothing outside', async () => {
  const { context, p, errors } = await open();
  try {
    // Rotation, scale, horizontal and vertical scale, and both moves, relative to the own place.
    const state = () => p.evaluate(() => {
      const o = (id) => byId(id);
      const off = (id) => [(o(id).position.x - o(id).userData.x) * 100, (o(id).position.y - o(id).userData.y) * 100];
      return [(o('mtilt').rotation.z * 180) / Math.PI, o('mscale').scale.x, o('mscale').scale.y,
        o('mscalex').scale.x, o('mscalex').scale.y, o('mscaley').scale.x, o('mscaley').scale.y,
        ...off('mmovex'), ...off('mmovey')];
    });
    const tick = (tilt, fov) => p.evaluate(([tilt, fov]) => {
      player.mock.returns.getTilt = tilt;
      player.mock.returns.getFov = fov;
      player.tick();
    }, [tilt, fov]);
    const check = async (want, what) => (await state()).forEach((v, i) => near(v, want[i], `${what} [${i}]`, 1e-9));
    await tick(20, 60);
    await check([20, 1.2, 1.2, 2, 1, 1, 0.6, 40, 0, 0, 60], 'tilt 20, fov 60');
    // Anything else that moved the objects is overwritten on the next tick.
    await p.evaluate(() => ['mtilt', 'mscale', 'mscalex', 'mscaley', 'mmovex', 'mmovey'].forEach((id) => {
      byId(id).rotation.z = 1;
      byId(id).scale.set(3, 3, 1);
      byId(id).position[id === 'mmovey' ? 'y' : 'x'] += 1;
    }));
    await tick(-10, 90);
    await check([-10, 1.8, 1.8, -1, 1, 1, 0.9, -20, 0, 0, 90], 'tilt -10, fov 90');
    await p.evaluate(() => player.exitVR());
    await tick(45, 30);
    await check([-10, 1.8, 1.8, -1, 1, 1, 0.9, -20, 0, 0, 90], 'outside VR');
    errors.assertClean();
  } finally {
    await context.close();
  }
});
