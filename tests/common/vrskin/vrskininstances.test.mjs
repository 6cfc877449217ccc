// The parts of a VR skin that exist as instances (hotspot templates, node markers and their
// templates, timers), made and driven in headless Chromium against the stand-in VR player, on
// Playwright's clock.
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
  tmp = await tempDir('zvvrinst-');
  execFileSync(process.env.ZV_WRITEVRSKINSCRIPT, [tmp.dir]);
  fs.copyFileSync(path.join(here, '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  fs.copyFileSync(path.join(here, 'harness', 'vrplayer.js'), path.join(tmp.dir, 'vrplayer.js'));
  fs.copyFileSync(three, path.join(tmp.dir, 'three.js'));
  writeFiles(tmp.dir, {
    'instances.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script src="/three.js"></script>
<script src="/mockplayer.js"></script>
<script src="/vrplayer.js"></script>
<script>window.player = createVrPlayer();</script>
<script src="/instances/vrskin.js"></script>
<script>
window.skin = new rundivoSkin(player, '?');
window.byId = (id) => skin.findElements(id, false)[0];
window.logged = (prefix = '') => player.mock.log.filter((c) => c[0] === 'openUrl' && c[1].startsWith(prefix))
  .map((c) => c[1]);
window.world = (o) => { const v = new THREE.Vector3(); o.updateWorldMatrix(true, false); o.getWorldPosition(v);
  return [+v.x.toFixed(6), +v.y.toFixed(6)]; };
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

// A page on a fixed clock at T, in VR, at no node.
async function open() {
  const context = await newContext(browser);
  const p = await context.newPage();
  const errors = watchErrors(p);
  await p.clock.install({ time: T });
  await p.clock.setFixedTime(T);
  await p.goto(server.url('/instances.html'), { waitUntil: 'load' });
  await p.evaluate(() => player.enterVR());
  return { context, p, errors };
}

test('hotspot instances: made per template, fed the player events in order, forgotten on removal', async () => {
  const { context, p, errors } = await open();
  try {
    const made = await p.evaluate(() => {
      const objects = player.addHotspots([{ id: 'h1', skinid: 'A', url: '{n2}' }, { id: 'h2', skinid: 'B', url: '' },
        { id: 'h3', skinid: 'unknown', url: '{n2}' }, { id: 'h4', skinid: 'A', url: '{n2}' },
        { id: 'h5', skinid: 'A', url: '{n3}' }]);
      window.hotspotObjects = objects;
      return objects.map((o) => o && [o.userData.hotspot.id, o.userData.fromSkin, o.userData.zvUse3d,
        o.userData.zv3dDistance, o.children.map((c) => c.userData.zvId)]);
    });
    assert.deepEqual(made, [['h1', true, true, 250.5, ['A body']], ['h2', true, undefined, undefined, []], null,
      ['h4', true, true, 250.5, ['A body']], ['h5', true, true, 250.5, ['A body']]]);
    // The template root answers its hotspot's node; with an empty link, the current node.
    await p.evaluate(() => player.changeNode('n1', []));
    assert.deepEqual(await p.evaluate(() => hotspotObjects.map((o) => o && o.userData.zvElementNodeId())),
      ['n2', 'n1', null, 'n2', 'n3']);
    // Every instance runs its class's node-change code: the two linked to n2 activate.
    await p.evaluate(() => player.changeNode('n2', []));
    const hotspotLog = () => p.evaluate(() => logged('A on'));
    assert.deepEqual(await hotspotLog(), ['A on', 'A on']);
    // In the order the instances were made: each reads its link when its code runs.
    const order = await p.evaluate(() => {
      const read = [];
      for (const o of hotspotObjects.filter((h) => h && h.userData.hotspot.skinid === 'A')) {
        const h = o.userData.hotspot;
        const url = h.url;
        Object.defineProperty(h, 'url', { get() { read.push(h.id); return url; } });
      }
      player.changeNode('n4', []);
      return [...new Set(read)];
    });
    assert.deepEqual(order, ['h1', 'h4', 'h5']);
    await p.evaluate(() => player.changeNode('n3', []));
    assert.deepEqual(await hotspotLog(), ['A on', 'A on', 'A on']);
    // A variable whose name is no identifier reaches every instance's function for it.
    assert.deepEqual(await p.evaluate(() => { player.triggerEvent('varchanged_a\'b "c\\ d\ne'); return logged('A var'); }),
      ['A var', 'A var', 'A var']);
    // Forgotten: no instance hears the next change, and new ones are made again.
    await p.evaluate(() => { player.removeHotspots(); player.changeNode('n2', []); });
    assert.deepEqual(await hotspotLog(), ['A on', 'A on', 'A on']);
    assert.equal(await p.evaluate(() => player.addHotspots([{ id: 'h6', skinid: 'A', url: '{n2}' }])[0]
      .userData.hotspot.id), 'h6');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('node markers switch their template instances with the node, and a click opens the node', async () => {
  const { context, p, errors } = await open();
  try {
    const state = () => p.evaluate(() => ['m node', 'm tag'].map((id) => {
      const m = byId(id);
      return [m.userData.zvMarkerNormal.visible, m.userData.zvMarkerActive.visible];
    }));
    assert.deepEqual(await state(), [[true, false], [true, false]]);
    // Active instance first, then the normal one; the anchor of each template on the marker.
    const placed = await p.evaluate(() => {
      const m = byId('m node');
      return [m.children.map((c) => c.userData.zvId), world(m), world(m.userData.zvMarkerNormal),
        world(m.userData.zvMarkerActive), m.userData.zvMarkerInstances.length];
    });
    const [mx, my] = placed[1];
    assert.deepEqual(placed[0], ['active', 'normal']);
    assert.deepEqual(placed[2], [+(mx + 0.5).toFixed(6), +(my - 0.25).toFixed(6)]);
    assert.deepEqual(placed[3], [mx, my]);
    assert.equal(placed[4], 2);

    await p.evaluate(() => player.changeNode('n2', []));
    assert.deepEqual(await state(), [[false, true], [true, false]]);
    // The marker's own activation once, and the forwarded event reaches its normal instance.
    assert.deepEqual(await p.evaluate(() => logged()), ['m node on', 'normal child on']);
    await p.evaluate(() => player.changeNode('n2', []));
    assert.deepEqual(await p.evaluate(() => logged()), ['m node on', 'normal child on']);
    await p.evaluate(() => player.changeNode('n1', ['red']));
    assert.deepEqual(await state(), [[true, false], [false, true]]);
    assert.deepEqual(await p.evaluate(() => logged()),
      ['m node on', 'normal child on', 'm node off', 'm tag on', 'normal child on']);

    // A surface at the marker (the templates here have none) takes the click to the marker.
    const opened = await p.evaluate(() => {
      const m = byId('m node');
      m.add(new THREE.Mesh(new THREE.PlaneGeometry(0.1, 0.1), new THREE.MeshBasicMaterial()));
      const [x, y] = world(m);
      player.clickAt(x * 100 + 400, 300 - y * 100);
      return player.mock.log.filter((c) => c[0] === 'openNext').map((c) => c[1]);
    });
    assert.deepEqual(opened, ['{n2}']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('timers follow the skin clock and run their actions once per change, only in VR', async () => {
  const { context, p, errors } = await open();
  try {
    const at = async (dt, more = '') => {
      await p.clock.setFixedTime(T + dt);
      return p.evaluate((m) => {
        if (m) new Function(m)();
        player.tick();
        return ['oneshot', 'toggle', 'loaded', 'inactive'].map((id) => byId(id).userData.zvIsActive());
      }, more);
    };
    // Stand-by for "loaded" (one hour), nothing started for the player-activity timer.
    assert.deepEqual(await at(0, 'player.setLastActivity(' + (T - 10000) + ')'), [true, true, true, false]);
    assert.deepEqual(await p.evaluate(() => logged()), ['loaded on']);
    assert.deepEqual(await at(999), [true, true, true, false]);
    assert.deepEqual(await at(1000, "player.fire('configloaded')"), [true, false, true, false]);
    assert.deepEqual(await at(1999), [true, false, true, false]);
    assert.deepEqual(await at(2000), [true, true, true, false]);
    // "configloaded" at T + 1000 restarted the loaded timer with its own 2000.
    assert.deepEqual(await at(3001), [true, false, false, false]);
    assert.deepEqual(await at(4000, 'player.setLastActivity(' + (T + 3500) + ')'), [true, true, false, true]);
    assert.deepEqual(await at(5000), [true, false, false, true]);
    assert.deepEqual(await at(5001), [false, false, false, true]);
    assert.deepEqual(await at(6501), [false, true, false, false]);
    assert.deepEqual(await p.evaluate(() => logged()), ['loaded on', 'toggle off', 'toggle on', 'toggle off',
      'loaded off', 'toggle on', 'inactive on', 'toggle off', 'oneshot off', 'toggle on', 'inactive off']);
    // Out of VR the skin timer does not run: nothing changes or is logged.
    await p.evaluate(() => player.exitVR());
    await at(7001);
    assert.equal((await p.evaluate(() => logged())).length, 11);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('a marker for a node id with quotes, a backslash, a blank and a line break still matches its node', async () => {
  const { context, p, errors } = await open();
  try {
    const odd = 'n\'"\\ x\n';
    assert.equal(await p.evaluate(() => byId('m odd').userData.zvElementNodeId()), odd);
    await p.evaluate((id) => player.changeNode(id, []), odd);
    assert.deepEqual(await p.evaluate(() => [logged('m odd'), byId('m odd').userData.zvMarkerActive]), [['m odd on'],
      null]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

// The VR script makes no clones; a test makes them from the class the script defines, as a
// cloner would, and hands them to the cloner's object.
test('clone classes: group, active test by tags and filter or by node, node id, events', async () => {
  const { context, p, errors } = await open();
  const script = fs.readFileSync(path.join(tmp.dir, 'instances', 'vrskin.js'), 'utf8');
  const source = (name) => script.match(new RegExp(`\\tfunction ${name}\\([\\s\\S]*?\\n\\t};`))[0];
  try {
    const result = await p.evaluate(([table, nodes]) => {
      const make = (src, name) => new Function('skin', 'player', `${src}; return ${name};`)(skin, player);
      const Table = make(table, 'SkinCloner_table_list_Class');
      const Nodes = make(nodes, 'SkinCloner_node_list_Class');
      const cloner = byId('table list');
      const out = { instances: cloner.userData.zvInstances.length };
      const t = new Table({ tag: 'red', title: 'Red', description: 'D', nodecount: 3, firstnode: 'n5' }, skin, cloner,
        { index: 2, left: 0.5, top: -0.25 });
      const n = new Nodes('n2', skin, byId('node list'), { index: 0, left: 0, top: 0, title: 'Two' });
      out.group = [t.__obj.isGroup, t.__obj.name, t.__obj.position.x, t.__obj.position.y,
        t.__obj.children.map((c) => c.userData.zvId), t.zvIndex, t.zvTag, t.zvTitle, t.zvNodeId,
        t.__obj.userData.zvElementNodeId()];
      out.node = [n.zvNodeId, n.zvTitle, n.__obj.userData.zvElementNodeId()];
      const active = [];
      const check = (node, tags) => {
        player.changeNode(node, tags);
        active.push([t.__obj.userData.zvIsActive(), n.__obj.userData.zvIsActive()]);
      };
      check('n1', ['red']);
      check('n2', []);
      cloner.userData.zvCurrentFilter = ['blue'];
      check('n1', ['red']);
      check('n1', ['red', 'blue']);
      out.active = active;
      // Handed to the cloner's object, the clone hears the player's events.
      cloner.userData.zvInstances.push(t);
      player.changeNode('n1', []);
      player.changeNode('n1', ['red', 'blue']);
      out.log = logged('table list');
      out.events = Object.keys(t).filter((k) => k.startsWith('zvEvent_'));
      return out;
    }, [source('SkinCloner_table_list_Class'), source('SkinCloner_node_list_Class')]);
    assert.equal(result.instances, 0);
    assert.deepEqual(result.group, [true, 'table list_subElement', 0.5, -0.25, ['table list item'], 2, 'red', 'Red',
      'n5', 'n5']);
    assert.deepEqual(result.node, ['n2', 'Two', 'n2']);
    assert.deepEqual(result.active, [[true, false], [false, true], [false, false], [true, false]]);
    assert.deepEqual(result.events, ['zvEvent_changenode']);
    assert.deepEqual(result.log, ['table list item on']);
    errors.assertClean();
  } finally {
    await context.close();
  }
});
