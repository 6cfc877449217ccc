// "skin.js" of fixture skins, run in headless Chromium against the recording mock player,
// and random skins' scripts compiled in one node run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
} from '../../browser/harness.mjs';
import { writeClip, writePicture } from './fixturefiles.mjs';

// The skin's style sheet as the page holds it: constructed, or a style element without them.
const skinStyleText = () => [...document.head.querySelectorAll('style')].map((s) => s.textContent)
  .concat(document.adoptedStyleSheets.flatMap((s) => [...s.cssRules].map((r) => r.cssText))).join('');

const here = path.dirname(fileURLToPath(import.meta.url));
let tmp, server, browser;

before(async () => {
  tmp = await tempDir('zvskinscript-');
  execFileSync(process.env.ZV_WRITESKINSCRIPT, [tmp.dir]);
  execFileSync(process.env.ZV_WRITESKINSCRIPT, [path.join(tmp.dir, 'random'), 'random', '200']);
  fs.copyFileSync(path.join(here, 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  // The clip and the picture that random media and external elements name.
  writeClip(path.join(tmp.dir, 'media', 'clip.webm'));
  writePicture(path.join(tmp.dir, 'random', 'pic.png'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

function page(folder, extra = '', base = `/${folder}/`) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
${extra}
<script src="/${folder}/skin.js"></script>
<script>window.skin = new rundivoSkin(player, ${JSON.stringify(base)});</script>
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

// The zvId of every element below the skin's div, depth first.
function tree(p) {
  return p.evaluate(() => {
    const out = [];
    const walk = (node, depth) => {
      for (const child of node.children) {
        if (child.zvId !== undefined) out.push('  '.repeat(depth) + child.zvId);
        walk(child, child.zvId !== undefined ? depth + 1 : depth);
      }
    };
    walk(document.getElementById('skin'), 0);
    return out;
  });
}

test('the basic skin builds its tree, declares its variables and dispatches hotspots', async () => {
  const { context, page: p, errors } = await open('basic.html', page('basic'));
  try {
    errors.assertClean();
    assert.deepEqual(await tree(p), ['top', '  label', '  box', 'area', '  inside', 'list']);
    const log = await p.evaluate(() => player.mock.log);
    assert.deepEqual(log.filter((c) => c[0] === 'addVariable').map((c) => [c[1], c[3]]),
      [['count', 3], ['flag', true], ['name', 'hello']]);
    assert.deepEqual(log.find((c) => c[0] === 'setMargins'), ['setMargins', 10, 0, 0, 20]);
    assert.deepEqual(log.find((c) => c[0] === 'setApiVersion'), ['setApiVersion', 7]);
    const dispatch = await p.evaluate(() => {
      const a = skin.addSkinHotspot({ skinid: 'A', url: '{n1}' });
      const hc = { skinid: 'C', url: '' };
      const c = skin.addSkinHotspot(hc);
      return { a: a.__div.zvId, c: c.__div.zvId, cSkinId: hc.skinid, aChild: a.__div.firstChild.zvId };
    });
    assert.deepEqual(dispatch, { a: 'A', c: 'B', cSkinId: 'B', aChild: 'A title' });
    const style = await p.evaluate(skinStyleText);
    assert.ok(style.includes('url("/basic/fonts/f.woff")'), style);
    assert.ok(!style.includes('$(skinbase)'));
    // Player events reach the skin; the timer runs without error.
    await p.evaluate(() => { player.fire('changenode'); player.fire('timer'); player.fire('sizechanged'); });
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('the base path comes from the script element with "?" and stays empty without a base', async () => {
  for (const [base, expected] of [['?', () => server.url('/basic/fonts/f.woff')], ['', () => 'fonts/f.woff']]) {
    const { context, page: p, errors } = await open(`base${base ? 'q' : 'e'}.html`, page('basic', '', base));
    try {
      errors.assertClean();
      const style = await p.evaluate(skinStyleText);
      assert.ok(style.includes(`url("${expected()}")`), style);
    } finally {
      await context.close();
    }
  }
});

test('hostile texts arrive as written', async () => {
  const { context, page: p, errors } = await open('hostile.html', page('hostile', '<script src="/hostile/texts.js"></script>'));
  try {
    errors.assertClean();
    const result = await p.evaluate(() => {
      const vars = player.mock.log.filter((c) => c[0] === 'addVariable');
      const ids = [];
      const walk = (n) => { for (const c of n.children) { if (c.zvId !== undefined) ids.push(c.zvId); walk(c); } };
      walk(document.getElementById('skin'));
      const h = { skinid: 'anything' };
      const inst = skin.addSkinHotspot(h);
      return { names: vars.map((c) => c[1]), values: vars.map((c) => c[3]), ids, template: inst.__div.zvId, skinid: h.skinid };
    });
    const texts = await p.evaluate(() => window.fixtureTexts);
    assert.deepEqual(result.names, texts.variables);
    assert.equal(result.values[0], texts.value);
    assert.equal(result.values[1], 0);
    assert.equal(result.values[2], false);
    assert.ok(result.ids.includes(texts.container));
    assert.equal(result.template, texts.template);
    assert.equal(result.skinid, texts.template);
    const banner = fs.readFileSync(path.join(tmp.dir, 'hostile', 'skin.js'), 'utf8').split('\n').slice(0, 4);
    assert.equal(banner[2], '// Filename: hostilename.zvsk');
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('random skins compile and build under the mock player', async () => {
  const folder = path.join(tmp.dir, 'random');
  const files = fs.readdirSync(folder).filter((f) => f.endsWith('.js')).sort();
  assert.equal(files.length, 200);
  for (const file of files) {
    const source = fs.readFileSync(path.join(folder, file), 'utf8');
    assert.doesNotThrow(() => new vm.Script(source, { filename: file }), file);
  }
  const { context, page: p, errors } = await open('random.html', `<!DOCTYPE html><html><body>
<script src="/mockplayer.js"></script></body></html>`);
  // Every request the skins make must be served: a media element shown by a logic block before
  // its first load once asked for ".../undefined".
  const failed = [];
  p.on('response', (r) => { if (r.status() >= 400) failed.push(r.status() + ' ' + r.url()); });
  p.on('requestfailed', (r) => failed.push(r.failure().errorText + ' ' + r.url()));
  try {
    const failures = await p.evaluate(async (names) => {
      const out = [];
      for (const name of names) {
        const src = await (await fetch('/random/' + name)).text();
        const div = document.createElement('div');
        document.body.appendChild(div);
        try {
          const player = createMockPlayer(div);
          const skin = new Function('player', 'base', src + '\nreturn new rundivoSkin(player, base);')(player, '/random/');
          // The events that make cloners rebuild, then a node change and a tick.
          for (const event of ['viewerinit', 'configloaded', 'sizechanged', 'changenode', 'timer']) player.fire(event);
          if (skin.addSkinHotspot) skin.addSkinHotspot({ skinid: 'x', url: '' });
        } catch (e) {
          out.push(name + ': ' + e);
        }
        div.remove();
      }
      return out;
    }, files);
    assert.deepEqual(failures, []);
    assert.deepEqual(failed, []);
    errors.assertClean();
  } finally {
    await context.close();
  }
});
