// VR skin scripts of fixture skins, run in headless Chromium against the stand-in VR player
// (harness/vrplayer.js on the recording mock player, three.js 0.140.2 from harness/). The checks
// read the scene graph; no WebGL is needed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
} from '../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const three = path.join(here, 'harness', 'node_modules', 'three', 'build', 'three.js');
let tmp, server, browser, folders;

before(async () => {
  if (!fs.existsSync(three)) {
    throw new Error(`${three} is missing: run scripts/install-deps (it installs tests/common/vrskin/harness)`);
  }
  tmp = await tempDir('zvvrskin-');
  execFileSync(process.env.ZV_WRITEVRSKINSCRIPT, [tmp.dir]);
  folders = fs.readdirSync(tmp.dir).filter((f) => fs.existsSync(path.join(tmp.dir, f, 'vrskin.js'))).sort();
  fs.copyFileSync(path.join(here, '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  fs.copyFileSync(path.join(here, 'harness', 'vrplayer.js'), path.join(tmp.dir, 'vrplayer.js'));
  fs.copyFileSync(three, path.join(tmp.dir, 'three.js'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// The skin is made with base '?', so its base path comes from the script's own address.
function page(folder) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script src="/three.js"></script>
<script src="/mockplayer.js"></script>
<script src="/vrplayer.js"></script>
<script>window.player = createVrPlayer();</script>
<script src="/${folder}/vrskin.js"></script>
<script>
window.skin = new rundivoSkin(player, '?');
// The built objects below a group: id, world position, effective opacity, shown.
window.objectTree = function(group) {
  const v = new THREE.Vector3();
  // Parts of an element (its border, a sub-element, a scroll bar) carry no id.
  const walk = (o) => o.children.filter((c) => c.userData.zvId !== undefined).map((c) => {
    c.getWorldPosition(v);
    return { id: c.userData.zvId, x: v.x, y: v.y, opacity: c.userData.opacity * c.userData.parentOpacity,
      visible: c.userData.isVisible(), children: walk(c) };
  });
  group.updateMatrixWorld(true);
  return walk(group);
};
window.byId = (id) => skin.findElements(id, false)[0];
// The same number of bare objects, moved, scaled and turned like the skin's, with the filled
// plane and the border frame that the big skin's rectangles and texts have: what three.js alone
// costs on this machine.
window.bareGroups = function(n) {
  const group = new THREE.Group();
  const framed = (w, h) => {
    const el = new THREE.Mesh(new THREE.PlaneBufferGeometry(w, h, 5, 5),
      new THREE.MeshBasicMaterial({ color: new THREE.Color('rgba(255,255,255,1)').convertSRGBToLinear(),
        side: THREE.DoubleSide, transparent: true }));
    const outer = new THREE.Shape();
    outer.moveTo(-w / 2 - 0.01, h / 2 + 0.01);
    outer.lineTo(w / 2 + 0.01, h / 2 + 0.01);
    outer.lineTo(w / 2 + 0.01, -h / 2 - 0.01);
    outer.lineTo(-w / 2 - 0.01, -h / 2 - 0.01);
    outer.lineTo(-w / 2 - 0.01, h / 2 + 0.01);
    const hole = new THREE.Path();
    hole.moveTo(-w / 2, h / 2);
    hole.lineTo(w / 2, h / 2);
    hole.lineTo(w / 2, -h / 2);
    hole.lineTo(-w / 2, -h / 2);
    outer.holes.push(hole);
    el.add(new THREE.Mesh(new THREE.ShapeGeometry(outer), new THREE.MeshBasicMaterial({
      color: new THREE.Color('rgba(0,0,0,1)').convertSRGBToLinear(), side: THREE.DoubleSide, transparent: true })));
    return el;
  };
  for (let i = 0; i < n; i++) {
    const el = i % 4 >= 2 ? framed(1, 0.5) : new THREE.Group();
    // A text's share: its markup stripped, its canvas measured, painted and made a texture.
    if (i % 4 === 3) {
      const canvas = document.createElement('canvas');
      canvas.width = 100;
      canvas.height = 50;
      const ctx = canvas.getContext('2d');
      ctx.font = '14px Verdana, sans-serif';
      const text = new DOMParser().parseFromString('text' + i, 'text/html').body.textContent;
      ctx.measureText(text);
      ctx.fillText(text, 4, 7);
      el.material.map = new THREE.CanvasTexture(canvas);
    }
    el.translateX(i / 1000);
    el.translateY(-i / 1000);
    el.scale.set(1, 1, 1);
    el.translateZ(0.01);
    el.rotateZ(0);
    group.add(el);
  }
  return group.children.length;
};
</script>
</body></html>`;
}

async function open(folder) {
  const name = `${folder}.html`;
  writeFiles(tmp.dir, { [name]: page(folder) });
  const context = await newContext(browser);
  const p = await context.newPage();
  const errors = watchErrors(p);
  await p.goto(server.url('/' + name), { waitUntil: 'load' });
  return { context, page: p, errors };
}

function expected(folder) {
  return JSON.parse(fs.readFileSync(path.join(tmp.dir, folder, 'expected.json'), 'utf8'));
}

function assertTree(actual, wanted, where = '') {
  assert.deepEqual(actual.map((n) => n.id), wanted.map((n) => n.id), `children of ${where || 'the skin group'}`);
  for (let i = 0; i < wanted.length; i++) {
    const a = actual[i];
    const w = wanted[i];
    assert.ok(Math.abs(a.x - w.x) < 1e-6 && Math.abs(a.y - w.y) < 1e-6,
      `${w.id} at ${a.x},${a.y}, expected ${w.x},${w.y}`);
    assert.ok(Math.abs(a.opacity - w.opacity) < 1e-6, `${w.id} opacity ${a.opacity}, expected ${w.opacity}`);
    assert.equal(a.visible, w.visible, `${w.id} shown`);
    assertTree(a.children, w.children, w.id);
  }
}

const calls = (p, name) => p.evaluate((n) => player.mock.log.filter((c) => c[0] === n).map((c) => c[1]), name);

test('entering VR builds a tree of objects that mirrors the skin, placed at the VR rectangles', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    assert.equal(await p.evaluate(() => player.getSkinGroup().children.length), 0, 'nothing before the entry');
    await p.evaluate(() => player.enterVR());
    const tree = await p.evaluate(() => objectTree(player.getSkinGroup()));
    assertTree(tree, expected('nested'));
    // A few worked by hand: 400 x 300 at the top left, offsets 20, 30; a 200 x 100 centred in it,
    // offsets 10, -5; a 100 x 50 at the bottom right, offsets 5, 5, half as wide about its left edge.
    const at = (id) => {
      const find = (nodes) => nodes.flatMap((n) => (n.id === id ? [n] : find(n.children)));
      const [n] = find(tree);
      return [+n.x.toFixed(9), +n.y.toFixed(9)];
    };
    assert.deepEqual([at('outer'), at('inner'), at('corner')], [[-1.8, 1.2], [-1.7, 1.25], [3.2, -2.7]]);
    // Kinds without a VR object, their subtrees, templates and a cloner's children are not built.
    for (const id of ['seekbar', 'under seekbar', 'pdf', 'code', 'online', 'template', 'in template', 'clone item',
      'clone template', 'in clone template']) {
      assert.equal(await p.evaluate((i) => skin.findElements(i, false).length, id), 0, id);
    }
    assert.equal(await p.evaluate(() => byId('inner').userData.zvPermeable), false);
    assert.equal(await p.evaluate(() => byId('outer').userData.zvPermeable), undefined);
    // The base path comes from the script's own address.
    assert.equal(await p.evaluate(() => skin.player.vrSkinObj === skin), true);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('opacity is the product down the tree, also after a parent changes it; hidden stays hidden', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    await p.evaluate(() => player.enterVR());
    const state = () => p.evaluate(() => ['outer', 'inner', 'rectangle', 'image', 'hidden', 'under hidden']
      .map((id) => [id, +(byId(id).userData.opacity * byId(id).userData.parentOpacity).toFixed(6),
        byId(id).visible, byId(id).userData.isVisible()]));
    assert.deepEqual(await state(), [
      ['outer', 0.5, true, true], ['inner', 0.4, true, true], ['rectangle', 0.4, true, true],
      ['image', 0.4, true, true], ['hidden', 0.5, false, false], ['under hidden', 0.5, true, false],
    ]);
    await p.evaluate(() => byId('outer').userData.setOpacity(0.25));
    assert.deepEqual(await state(), [
      ['outer', 0.25, true, true], ['inner', 0.2, true, true], ['rectangle', 0.2, true, true],
      ['image', 0.2, true, true], ['hidden', 0.25, false, false], ['under hidden', 0.25, true, false],
    ]);
    // At 0 the objects hide; back at 1 they show again, all but the hidden one.
    await p.evaluate(() => byId('outer').userData.setOpacity(0));
    assert.deepEqual((await state()).map((s) => s[2]), [false, false, false, false, false, false]);
    await p.evaluate(() => byId('outer').userData.setOpacity(1));
    assert.deepEqual((await state()).map((s) => s[3]), [true, true, true, true, false, false]);
    assert.equal(await p.evaluate(() => byId('faded').visible), false);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('activate and deactivate actions run once after the entry and then on node changes', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    await p.evaluate(() => player.enterVR());
    assert.deepEqual(await calls(p, 'openUrl'), ['deactivated']);
    await p.evaluate(() => { player.exitVR(); player.enterVR(); player.changeNode('n1', []); });
    assert.deepEqual(await calls(p, 'openUrl'), ['deactivated']);
    // Every object answers by its parent: make the corner active and the watcher follows.
    await p.evaluate(() => { byId('corner').userData.zvIsActive = () => true; });
    assert.equal(await p.evaluate(() => byId('watcher').userData.zvIsActive()), true);
    assert.equal(await p.evaluate(() => byId('outer').userData.zvIsActive()), false);
    await p.evaluate(() => { player.changeNode('n2', []); player.changeNode('n3', []); });
    assert.deepEqual(await calls(p, 'openUrl'), ['deactivated', 'activated']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('three entries leave one set of objects and listeners; a new group receives them', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    const count = () => p.evaluate(() => {
      let n = 0;
      player.getSkinGroup().traverse(() => { n++; });
      const listeners = Object.fromEntries(Object.entries(player.mock.listeners).map(([k, v]) => [k, v.length]));
      return { n, listeners };
    });
    await p.evaluate(() => player.enterVR());
    const first = await count();
    await p.evaluate(() => { player.exitVR(); player.enterVR(); player.exitVR(); player.enterVR(); });
    assert.deepEqual(await count(), first);
    const moved = await p.evaluate(() => {
      const old = player.getSkinGroup();
      const objects = old.children.slice();
      player.exitVR();
      const group = player.replaceSkinGroup();
      player.enterVR();
      return { old: old.children.length, same: objects.every((o) => o.parent === group),
        found: skin.findElements('inner', false).length };
    });
    assert.deepEqual(moved, { old: 0, same: true, found: 1 });
    assert.deepEqual(await count(), first);
    // The timer does nothing outside VR or before the skin is built.
    await p.evaluate(() => { player.exitVR(); player.tick(); });
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('findElements by id and by pattern; an invalid pattern finds nothing', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    assert.deepEqual(await p.evaluate(() => skin.findElements('inner', false)), [], 'nothing before the entry');
    await p.evaluate(() => player.enterVR());
    assert.equal(await p.evaluate(() => byId('inner').name), 'inner');
    assert.deepEqual(await p.evaluate(() => skin.findElements('^(rect|tex)', true).map((e) => e.userData.zvId).sort()),
      ['rectangle', 'text']);
    assert.deepEqual(await p.evaluate(() => skin.findElements('(', true).length), 0);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('"languagechanged" reaches every text function', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    await p.evaluate(() => player.enterVR());
    const result = await p.evaluate(() => {
      const seen = [];
      let all = 0;
      player.getSkinGroup().traverse((o) => {
        if (o === player.getSkinGroup()) return;
        all++;
        o.userData.zvUpdateText = () => seen.push(o.userData.zvId);
      });
      player.setLanguage('de');
      return { all, seen: seen.length };
    });
    assert.ok(result.all > 10);
    assert.equal(result.seen, result.all);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('clicks at a skin pixel reach the handlers of the first mesh hit and its ancestors', async () => {
  const { context, page: p, errors } = await open('nested');
  try {
    await p.evaluate(() => player.enterVR());
    // A surface in the watcher (the kinds' own meshes come later): 20 x 20 pixels at its centre.
    const at = await p.evaluate(() => {
      const mesh = new THREE.Mesh(new THREE.PlaneGeometry(0.2, 0.2), new THREE.MeshBasicMaterial());
      mesh.name = 'surface';
      window.surface = mesh;
      byId('watcher').add(mesh);
      const v = new THREE.Vector3();
      player.getSkinGroup().updateMatrixWorld(true);
      mesh.getWorldPosition(v);
      return { x: (v.x + 4) * 100, y: (3 - v.y) * 100 };
    });
    assert.deepEqual(await p.evaluate(([x, y]) => player.clickAt(x, y), [at.x, at.y]), ['watcher']);
    assert.deepEqual(await calls(p, 'openUrl'), ['deactivated', 'clicked']);
    assert.deepEqual(await p.evaluate(([x, y]) => player.clickAt(x + 30, y), [at.x, at.y]), []);
    // Pointer moves: onto the surface enters the watcher, a move within it nothing, off it leaves.
    await p.evaluate(([x, y]) => { player.pointerAt(x, y); player.pointerAt(x + 1, y); player.pointerAt(x + 30, y); },
      [at.x, at.y]);
    assert.deepEqual(await calls(p, 'openUrl'), ['deactivated', 'clicked', 'entered', 'left']);
    // stopPropagation ends the walk at the mesh.
    await p.evaluate(() => { surface.userData.onclick = () => {}; surface.userData.stopPropagation = true; });
    assert.deepEqual(await p.evaluate(([x, y]) => player.clickAt(x, y), [at.x, at.y]), ['surface']);
    // A hidden mesh takes clicks only with clickInvisible.
    await p.evaluate(() => { surface.visible = false; surface.userData.stopPropagation = false; });
    assert.deepEqual(await p.evaluate(([x, y]) => player.clickAt(x, y), [at.x, at.y]), []);
    await p.evaluate(() => { surface.userData.clickInvisible = true; });
    assert.deepEqual(await p.evaluate(([x, y]) => player.clickAt(x, y), [at.x, at.y]), ['surface', 'watcher']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('every fixture script passes node --check and builds without an error', async () => {
  assert.ok(folders.length >= 15, folders.join(' '));
  for (const folder of folders) {
    execFileSync(process.execPath, ['--check', path.join(tmp.dir, folder, 'vrskin.js')]);
    const { context, page: p, errors } = await open(folder);
    try {
      const ids = await p.evaluate(() => {
        player.enterVR();
        player.tick();
        player.changeNode('n1', ['red']);
        player.setLanguage('fr');
        const out = [];
        const walk = (o) => o.children.filter((c) => c.userData.zvId !== undefined)
          .forEach((c) => { out.push([c.userData.zvId, c.name]); walk(c); });
        walk(player.getSkinGroup());
        return out;
      });
      const wanted = [];
      const walk = (nodes) => nodes.forEach((n) => { wanted.push([n.id, n.id]); walk(n.children); });
      walk(expected(folder));
      // Every id reads back as written, in the id and in the object's name, hostile ones too.
      assert.deepEqual(ids, wanted, folder);
      errors.assertClean(folder);
    } finally {
      await context.close();
    }
  }
});

test('image geometries build in three.js: planes, rounded shapes, sharp corners, names as written', async () => {
  const script = path.join(tmp.dir, 'geometry', 'geometry.js');
  execFileSync(process.execPath, ['--check', script]);
  writeFiles(tmp.dir, { 'geometry.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script src="/three.js"></script><script src="/geometry/geometry.js"></script></body></html>` });
  const context = await newContext(browser);
  try {
    const p = await context.newPage();
    const errors = watchErrors(p);
    await p.goto(server.url('/geometry.html'), { waitUntil: 'load' });
    const built = await p.evaluate(() => geometryCases.map((c) => {
      const g = c.make();
      g.computeBoundingBox();
      const box = g.boundingBox;
      const uv = g.getAttribute('uv');
      const pos = g.getAttribute('position');
      let uMin = Infinity, uMax = -Infinity, vMin = Infinity, vMax = -Infinity;
      for (let i = 0; i < uv.count; i++) {
        uMin = Math.min(uMin, uv.getX(i)); uMax = Math.max(uMax, uv.getX(i));
        vMin = Math.min(vMin, uv.getY(i)); vMax = Math.max(vMax, uv.getY(i));
      }
      // Whether a vertex sits on each outer corner: top left, top right, bottom right, bottom left.
      const corner = (x, y) => {
        for (let i = 0; i < pos.count; i++) {
          if (Math.abs(pos.getX(i) - x) < 1e-6 && Math.abs(pos.getY(i) - y) < 1e-6) return true;
        }
        return false;
      };
      const w = c.width / 2, h = c.height / 2;
      const r = (v) => +v.toFixed(6);
      return { id: c.id, name: g.name, type: g.type,
        box: [r(box.min.x), r(box.min.y), r(box.max.x), r(box.max.y)],
        uv: [r(uMin), r(vMin), r(uMax), r(vMax)],
        corners: [corner(-w, h), corner(w, h), corner(w, -h), corner(-w, -h)] };
    }));
    assert.equal(built.length, 6);
    for (const g of built) {
      assert.equal(g.name, g.id + '_geometry', 'name read back as written');
      assert.deepEqual(g.box, [-1.25, -0.25, 1.25, 0.25], g.id);
      // The texture spans the whole box, rounded or not.
      assert.deepEqual(g.uv, [0, 0, 1, 1], g.id);
    }
    const byCase = Object.fromEntries(built.map((g) => [g.id, [g.type, g.corners]]));
    assert.deepEqual(byCase['plane'], ['PlaneGeometry', [true, true, true, true]]);
    assert.deepEqual(byCase['split zero'], ['PlaneGeometry', [true, true, true, true]]);
    assert.deepEqual(byCase['rounded'], ['ShapeGeometry', [false, false, false, false]]);
    assert.deepEqual(byCase['one pixel'], ['ShapeGeometry', [false, false, false, false]]);
    assert.deepEqual(byCase['top left'], ['ShapeGeometry', [false, true, true, true]]);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

// Processor time of the page's main thread, so that a loaded machine's waiting does not count.
async function threadTime(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ThreadTime').value * 1000;
}

const percentile = (values, q) => {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
};

test('entering VR with a 1,000-element skin builds it within 4 times the processor time of 1,000 bare three.js groups (at least 100 ms)', async () => {
  const runs = Number(process.env.ZV_VR_SPEED_RUNS || 7);
  const wall = [];
  const cpu = [];
  const bare = [];
  for (let run = 0; run < runs; run++) {
    const { context, page: p, errors } = await open('big');
    try {
      const cdp = await context.newCDPSession(p);
      await cdp.send('Performance.enable');
      let before = await threadTime(cdp);
      assert.equal(await p.evaluate(() => bareGroups(1000)), 1000);
      bare.push((await threadTime(cdp)) - before);
      before = await threadTime(cdp);
      const ms = await p.evaluate(() => {
        const start = performance.now();
        player.enterVR();
        return performance.now() - start;
      });
      cpu.push((await threadTime(cdp)) - before);
      wall.push(ms);
      assert.equal(await p.evaluate(() => skin.findElements('^(box|image|rect|text)[0-9]', true).length), 1000);
      errors.assertClean();
    } finally {
      await context.close();
    }
  }
  const os = await import('node:os');
  const f = (v) => v.toFixed(1);
  const median = percentile(cpu, 0.5);
  const floor = percentile(bare, 0.5);
  console.log(`addSkin of 1000 elements, ${runs} runs: wall median ${f(percentile(wall, 0.5))} ms, ` +
    `95th ${f(percentile(wall, 0.95))} ms; main-thread processor time median ${f(median)} ms, ` +
    `95th ${f(percentile(cpu, 0.95))} ms; 1000 bare three.js groups ${f(floor)} ms ` +
    `(${os.cpus().length} cores, load average ${f(os.loadavg()[0])})`);
  // Processor time, so a busy machine's waiting does not count; on a machine whose three.js alone
  // is slow, the bound grows with it.
  assert.ok(median < Math.max(100, 4 * floor), `median ${f(median)} ms, bare groups ${f(floor)} ms`);
});
