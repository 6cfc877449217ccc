// The drawn element kinds of a VR skin (rectangles, texts, images, buttons, SVG, external
// pictures, videos), built from one fixture skin in headless Chromium against the stand-in VR
// player. The checks read the scene graph, the materials and the text canvases' pixels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, waitForValue,
} from '../../browser/harness.mjs';
import { writeClip } from '../skinscript/fixturefiles.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const three = path.join(here, 'harness', 'node_modules', 'three', 'build', 'three.js');
let tmp, server, browser;
// The held-back picture of the "slow" element: answered when the test releases it.
let releaseSlow = null;
let slowRequested = null;
// Pictures held back until a test answers them, each with the promise of its request.
const held = {};
const holdRoute = (name, picture) => {
  held[name] = {};
  held[name].requested = new Promise((resolve) => { held[name].arrive = resolve; });
  return (req, res) => {
    held[name].release = () => res.writableEnded
      || res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': picture.length }).end(picture);
    held[name].arrive();
  };
};

before(async () => {
  if (!fs.existsSync(three)) {
    throw new Error(`${three} is missing: run scripts/install-deps (it installs tests/common/vrskin/harness)`);
  }
  tmp = await tempDir('zvvrkinds-');
  execFileSync(process.env.ZV_WRITEVRSKINSCRIPT, [tmp.dir, 'kinds']);
  execFileSync(process.execPath, ['--check', path.join(tmp.dir, 'kinds', 'vrskin.js')]);
  // File videos play from "media_vr/" beside the page.
  writeClip(path.join(tmp.dir, 'media_vr', 'clip.webm'));
  fs.copyFileSync(path.join(here, '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  fs.copyFileSync(path.join(here, 'harness', 'vrplayer.js'), path.join(tmp.dir, 'vrplayer.js'));
  fs.copyFileSync(three, path.join(tmp.dir, 'three.js'));
  const wide = fs.readFileSync(path.join(tmp.dir, 'kinds', 'pics', 'wide.png'));
  const small = fs.readFileSync(path.join(tmp.dir, 'kinds', 'pics', 'small.png'));
  fs.writeFileSync(path.join(tmp.dir, 'kinds', 'pics', 'pan7.0.png'), 'no picture here');
  writeFiles(tmp.dir, { 'kinds.html': PAGE });
  server = await startServer({
    mounts: { '/': tmp.dir },
    routes: {
      '/kinds/slow/pic.png': (req, res) => {
        slowRequested?.();
        releaseSlow = () => res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': wide.length })
          .end(wide);
      },
      '/kinds/late/pic.png': holdRoute('late', small),
      '/kinds/pics/pan5.0.png': holdRoute('pan', small),
    },
  });
  browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  releaseSlow?.();
  Object.values(held).forEach((h) => h.release?.());
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// Canvas textures are recorded as they are made, and every texture counts its disposals, before
// the skin script runs.
const PAGE = `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<script src="/three.js"></script>
<script>
window.madeTextures = [];
const Made = THREE.CanvasTexture;
THREE.CanvasTexture = class extends Made {
  constructor(...args) { super(...args); madeTextures.push(this); }
};
const dispose = THREE.Texture.prototype.dispose;
THREE.Texture.prototype.dispose = function() { this.zvDisposals = (this.zvDisposals || 0) + 1; dispose.call(this); };
// Picture loads on their way, by address, so that a test can wait until their answers are handled.
window.picturesPending = [];
const loadImage = THREE.ImageLoader.prototype.load;
THREE.ImageLoader.prototype.load = function(url, onLoad, onProgress, onError) {
  picturesPending.push(url);
  const done = (f) => (...args) => {
    try { f?.(...args); } finally { picturesPending.splice(picturesPending.indexOf(url), 1); }
  };
  return loadImage.call(this, url, done(onLoad), onProgress, done(onError));
};
</script>
<script src="/mockplayer.js"></script>
<script src="/vrplayer.js"></script>
<script>window.player = createVrPlayer();</script>
<script src="/kinds/vrskin.js"></script>
<script>
window.skin = new rundivoSkin(player, '?');
window.byId = (id) => skin.findElements(id, false)[0];
// Where an object's centre is on the skin canvas, in skin pixels.
window.screenAt = (o) => {
  const v = new THREE.Vector3();
  o.updateWorldMatrix(true, false);
  o.getWorldPosition(v);
  return [(v.x + 4) * 100, (3 - v.y) * 100];
};
const r6 = (v) => +v.toFixed(6);
// A mesh's own geometry in its parent's space (or in its own, local), rounded.
window.box = (o, local) => {
  o.geometry.computeBoundingBox();
  const b = o.geometry.boundingBox.clone();
  if (!local) { o.updateMatrix(); b.applyMatrix4(o.matrix); }
  return [r6(b.min.x), r6(b.min.y), r6(b.max.x), r6(b.max.y)];
};
// The extent of a text canvas's ink: left, top, right, bottom (exclusive), or null when clear.
window.ink = (id) => {
  const c = byId(id).userData.textCanvas;
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let l = Infinity, t = Infinity, r = -1, b = -1;
  for (let y = 0; y < c.height; y++) {
    for (let x = 0; x < c.width; x++) {
      if (d[(y * c.width + x) * 4 + 3] > 64) { l = Math.min(l, x); r = Math.max(r, x + 1); t = Math.min(t, y); b = y + 1; }
    }
  }
  return r < 0 ? null : [l, t, r, b];
};
// The lines a text draws on its next rendering, with where it draws them.
window.drawn = (id) => {
  const u = byId(id).userData;
  const ctx = u.textCanvasContext;
  const out = [];
  const fill = ctx.fillText;
  ctx.fillText = function(text, x, y) { out.push([text, x, y]); return fill.call(this, text, x, y); };
  u.zvUpdateText(true);
  ctx.fillText = fill;
  return out;
};
</script></body></html>`;

async function open() {
  const context = await newContext(browser);
  const p = await context.newPage();
  const errors = watchErrors(p);
  await p.goto(server.url('/kinds.html'), { waitUntil: 'load' });
  await p.evaluate(() => player.enterVR());
  return { context, p, errors };
}

// sRGB to linear, as the materials get their colours.
const linear = (c) => {
  const v = c / 255;
  return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
};
const near = (a, b, what, eps = 1e-6) => assert.ok(Math.abs(a - b) < eps, `${what}: ${a}, expected ${b}`);
const nearAll = (a, b, what, eps = 1e-6) => {
  assert.equal(a.length, b.length, what);
  a.forEach((v, i) => near(v, b[i], `${what} [${i}]`, eps));
};

test('rectangles: linear fill and border colours, the border frame as a child, opacity products, setters', async () => {
  const { context, p, errors } = await open();
  try {
    const state = () => p.evaluate(() => {
      const f = byId('fill');
      const b = f.userData.border;
      return { fill: f.material.color.toArray(), border: b.material.color.toArray(), fillOpacity: f.material.opacity,
        borderOpacity: b.material.opacity, parent: b.parent === f, name: b.name, mesh: f.isMesh,
        frame: box(b, true), visible: [f.visible, b.visible] };
    });
    const s = await state();
    nearAll(s.fill, [1, linear(128), 0], 'fill colour');
    nearAll(s.border, [0, linear(64), 1], 'border colour');
    // The frame (0.8) times the rectangle (0.5) times each colour's own alpha.
    near(s.fillOpacity, 0.4 * 128 / 255, 'fill opacity');
    near(s.borderOpacity, 0.4 * 204 / 255, 'border opacity');
    assert.deepEqual([s.parent, s.name, s.mesh], [true, 'fill_borderMesh', true]);
    // The frame lies around the 200 x 100 box, 4 pixels wide on each side.
    assert.deepEqual(s.frame, [-1.04, -0.54, 1.04, 0.54]);

    await p.evaluate(() => {
      const u = byId('fill').userData;
      u.setBackgroundColor(new THREE.Color(0, 0, 1));
      u.setBackgroundColorAlpha(0.25);
      u.setBorderColor(new THREE.Color(1, 1, 0));
      u.setBorderColorAlpha(0.5);
    });
    let t = await state();
    nearAll(t.fill, [0, 0, 1], 'fill colour set');
    nearAll(t.border, [1, 1, 0], 'border colour set');
    near(t.fillOpacity, 0.4 * 0.25, 'fill opacity with the new alpha');
    near(t.borderOpacity, 0.4 * 0.5, 'border opacity with the new alpha');
    // A parent's change reaches both materials; at 0 the rectangle hides.
    await p.evaluate(() => byId('frame').userData.setOpacity(0.5));
    t = await state();
    near(t.fillOpacity, 0.25 * 0.25, 'after the parent');
    near(t.borderOpacity, 0.25 * 0.5, 'border after the parent');
    await p.evaluate(() => byId('frame').userData.setOpacity(0));
    assert.equal((await state()).visible[0], false);

    // Neither fill nor border: a group whose visibility follows its opacity.
    assert.deepEqual(await p.evaluate(() => {
      const bare = byId('bare');
      const seen = [bare.isGroup, bare.isMesh === true];
      bare.userData.setOpacity(0);
      seen.push(bare.visible);
      bare.userData.setOpacity(1);
      seen.push(bare.visible);
      return seen;
    }), [true, false, false, true]);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('texts: wrapping, line feeds, spaces and markup', async () => {
  const { context, p, errors } = await open();
  try {
    const lines = await p.evaluate(() => Object.fromEntries(['wrap', 'long', 'feed', 'feedflat', 'spaces', 'markup']
      .map((id) => [id, [byId(id).userData.textLines, byId(id).userData.totalHeight]])));
    // Two lines of 16.8 pixels and the start height of 3 (no padding, no corner).
    assert.deepEqual(lines.wrap[0], ['a', 'b']);
    near(lines.wrap[1], 3 + 2 * 16.8, 'height of two lines');
    assert.deepEqual(lines.long[0], ['Supercalifragilistic'], 'a word wider than the box stays whole');
    assert.deepEqual(lines.feed[0], ['one', 'two']);
    assert.deepEqual(lines.feedflat[0], ['one\ntwo'], 'without word wrap one canvas line');
    assert.deepEqual(lines.spaces[0], ['a  b']);
    // Tags go, their text stays, entities decode, a line-break tag breaks nothing.
    assert.deepEqual(lines.markup[0], ['bold & itx']);
    assert.equal(await p.evaluate(() => byId('markup').userData.zvText), 'bold & itx');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('texts: alignments, elision against the insets, vertical centring', async () => {
  const { context, p, errors } = await open();
  try {
    const inks = await p.evaluate(() => Object.fromEntries(['left', 'centre', 'right', 'justify', 'middle', 'bottom']
      .map((id) => [id, ink(id)])));
    // 200 pixels wide with a padding of 5: the ink starts at 5, ends at 195, or sits about 100.
    assert.ok(inks.left[0] >= 5 && inks.left[0] <= 7, `left ${inks.left}`);
    assert.ok(inks.right[2] >= 192 && inks.right[2] <= 196, `right ${inks.right}`);
    assert.ok(Math.abs((inks.centre[0] + inks.centre[2]) / 2 - 100) <= 2, `centre ${inks.centre}`);
    assert.deepEqual(inks.justify, inks.left, 'justified text draws left-aligned');
    // Top-aligned ink begins near the top; in a 100-pixel box the centred line sits about the
    // middle and the bottom one near the foot.
    assert.ok(inks.left[1] <= 12, `top ${inks.left}`);
    assert.ok(Math.abs((inks.middle[1] + inks.middle[3]) / 2 - 50) <= 4, `middle ${inks.middle}`);
    assert.ok(inks.bottom[3] > 88 && inks.bottom[3] <= 100, `bottom ${inks.bottom}`);

    // Elided lines end in "..." and fit the canvas less both insets (2 + 2) in every alignment;
    // one character more would not. A box too narrow for any character draws "..." alone.
    const elided = await p.evaluate(() => ['elideleft', 'elidecentre', 'elideright', 'tiny'].map((id) => {
      const [[text]] = drawn(id);
      const ctx = byId(id).userData.textCanvasContext;
      const full = byId(id).userData.zvText;
      const kept = text.slice(0, -3);
      return { id, text, width: ctx.measureText(text).width,
        longer: ctx.measureText(full.slice(0, kept.length + 1) + '...').width, ink: ink(id) };
    }));
    for (const e of elided.slice(0, 3)) {
      assert.ok(e.text.endsWith('...') && e.text.length > 4, `${e.id}: ${e.text}`);
      assert.ok(e.width <= 76 && e.longer > 76, `${e.id}: ${e.width} / ${e.longer}`);
      assert.ok(e.ink[0] >= 1 && e.ink[2] <= 80, `${e.id} ink ${e.ink}`);
    }
    assert.ok(Math.abs((elided[1].ink[0] + elided[1].ink[2]) / 2 - 40) <= 2, `centred ${elided[1].ink}`);
    assert.ok(elided[2].ink[2] >= 75, `right ${elided[2].ink}`);
    assert.equal(elided[3].text, '...');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('texts: auto size grows right, left or both ways and always down, its border with it', async () => {
  const { context, p, errors } = await open();
  try {
    const sizes = await p.evaluate(() => ['autoleft', 'autocentre', 'autoright'].map((id) => {
      const t = byId(id);
      const u = t.userData;
      // Twice more, to see that renderings replace the border rather than add to it.
      u.zvUpdateText(true);
      u.zvUpdateText(true);
      const ctx = u.textCanvasContext;
      return { id, nominal: [u.x - u.width / 200, u.y + u.height / 200, u.x + u.width / 200],
        mesh: box(t), measured: ctx.measureText(u.zvText).width, total: u.totalHeight,
        borders: t.children.filter((c) => c.name === id + '_borderMesh').length,
        border: u.border && u.border.parent === t ? box(u.border, true) : null,
        canvas: [u.textCanvas.width, u.textCanvas.height], children: t.children.map((c) => c.userData.zvId || '') };
    }));
    for (const s of sizes) {
      const [left, top, right] = s.nominal;
      const width = (s.measured + 6) / 100;
      const [x0, y0, x1, y1] = s.mesh;
      near(x1 - x0, width, `${s.id} width`);
      near(y1, top, `${s.id} top edge stays`);
      near(y1 - y0, s.total / 100, `${s.id} height`);
      near(s.total, 6 + 3 + 16.8, `${s.id} one line`);
      if (s.id === 'autoleft') near(x0, left, 'grows to the right');
      if (s.id === 'autoright') near(x1, right, 'grows to the left');
      if (s.id === 'autocentre') near((x0 + x1) / 2, (left + right) / 2, 'grows both ways');
      // One border, on the text's own object, 2 pixels around the new box.
      assert.equal(s.borders, 1, s.id);
      nearAll(s.border, [-(x1 - x0) / 2 - 0.02, -(y1 - y0) / 2 - 0.02, (x1 - x0) / 2 + 0.02, (y1 - y0) / 2 + 0.02],
        `${s.id} border`);
      assert.deepEqual(s.canvas, [Math.floor(s.measured + 6), Math.floor(s.total)], s.id);
    }
    assert.ok(sizes[0].children.includes('autochild'), 'a child element stays attached');
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('texts: the page scroll bar shows only when needed and pages through the ray, stopping at both ends',
  async () => {
    const { context, p, errors } = await open();
    try {
      const short = await p.evaluate(() => [byId('scrollshort').userData.hasScrollbar,
        byId('scrollshort').children.map((c) => c.name)]);
      assert.deepEqual(short, [false, []]);
      const rendered = await p.evaluate(() => {
        const t = byId('scrolllong');
        t.userData.zvUpdateText(true);
        t.userData.zvUpdateText(true);
        return t.children.map((c) => c.name);
      });
      const bar = await p.evaluate(() => {
        const t = byId('scrolllong');
        const u = t.userData;
        let renders = 0;
        const render = u.zvRenderText;
        u.zvRenderText = function() { renders++; return render.call(this); };
        window.scrollState = () => [u.scrollPosPercent, u.scrollbar.position.y, renders];
        const at = screenAt(t);
        return { has: u.hasScrollbar, names: t.children.map((c) => c.name), track: box(u.scrollbarBg),
          thumb: box(u.scrollbar, true), height: u.height, total: u.totalHeight, page: u.pagePercent,
          max: u.maxScrollPercent, min: u.scrollbarYPosMin, low: u.scrollbarYPosMax, at,
          pages: [u.scrollbarPageDown.visible, u.scrollbarPageDown.userData.clickInvisible,
            u.scrollbarPageUp.userData.stopPropagation] };
      });
      assert.equal(bar.has, true);
      const names = ['scrolllong_borderMesh', 'scrolllong_scrollbarBg', 'scrolllong_scrollbar',
        'scrolllong_scrollbarPageDown', 'scrolllong_scrollbarPageUp'];
      assert.deepEqual(bar.names, names);
      // A rendering replaces the scroll bar and keeps the fixed border.
      assert.deepEqual(rendered, names);
      // A 25-pixel track along the right edge of the 100 x 50 box, the thumb the visible share.
      nearAll(bar.track, [0.25, -0.25, 0.5, 0.25], 'track');
      near(bar.thumb[3] - bar.thumb[1], (50 / bar.total) * 50 / 100, 'thumb height');
      assert.ok(bar.total > 100, `total ${bar.total}`);
      assert.deepEqual(bar.pages, [false, true, true]);

      // The track's upper and lower halves, on the skin canvas.
      const x = bar.at[0] + 37.5;
      const up = [x, bar.at[1] - 12.5];
      const down = [x, bar.at[1] + 12.5];
      const click = (at) => p.evaluate(([cx, cy]) => [player.clickAt(cx, cy), scrollState()], at);
      let [called, s] = await click(up);
      assert.deepEqual(called, ['scrolllong_scrollbarPageDown'], 'the page area takes the click and stops it');
      assert.deepEqual(s, [0, bar.min, 0], 'the upper area at the top changes nothing');
      const seen = [];
      for (let i = 0; i < Math.ceil(1 / bar.page) + 2; i++) {
        [called, s] = await click(down);
        assert.deepEqual(called, ['scrolllong_scrollbarPageUp']);
        seen.push(s[0]);
      }
      near(s[0], bar.max, 'stops at the largest offset');
      near(s[1], bar.low, 'thumb at its lowest');
      assert.ok(seen[0] > 0 && seen[0] < bar.max, `first page ${seen}`);
      assert.equal(s[2], 0, 'pages repaint without rendering again');
      for (let i = 0; i < Math.ceil(1 / bar.page) + 2; i++) [, s] = await click(up);
      near(s[0], 0, 'back at the top');
      near(s[1], bar.min, 'thumb at its highest');
      errors.assertClean();
    } finally {
      await context.close();
    }
  });

test('texts: repainted only when the value changes, each painting disposing the texture it replaces', async () => {
  const { context, p, errors } = await open();
  try {
    const live = () => p.evaluate(() => {
      const t = byId('live');
      return [t.userData.zvText, madeTextures.filter((x) => x.name === 'live_texture').length];
    });
    const [text, first] = await live();
    assert.deepEqual([text, first], ['0.0', 1]);
    // The player reports the same pan three times: nothing is painted again.
    await p.evaluate(() => { for (let i = 0; i < 3; i++) player.fire('positionchanged'); });
    assert.deepEqual(await live(), ['0.0', 1]);
    await p.evaluate(() => { player.mock.returns.getPanN = 12.5; player.fire('positionchanged'); });
    assert.deepEqual(await live(), ['12.5', 2]);
    // A script expression shows its value, stripped; it paints again only when forced.
    const script = await p.evaluate(() => {
      const u = byId('script').userData;
      const count = () => madeTextures.filter((x) => x.name === 'script_texture').length;
      const seen = [u.zvText, u.textLines, count()];
      u.zvUpdateText();
      seen.push(count());
      u.zvUpdateText(true);
      seen.push(count());
      return seen;
    });
    assert.deepEqual(script, ['6 x 42', ['6 x 42'], 1, 1, 2]);

    // Setters store only: the canvas changes at the next rendering.
    const sums = await p.evaluate(() => {
      const sum = () => {
        const c = byId('sample').userData.textCanvas;
        return c.getContext('2d').getImageData(0, 0, c.width, c.height).data.reduce((a, v, i) => a + v * (i % 7), 0);
      };
      const before = sum();
      byId('sample').userData.setTextColor(new THREE.Color(1, 0, 0));
      const set = sum();
      byId('sample').userData.zvUpdateText(true);
      return [before, set, sum()];
    });
    assert.equal(sums[1], sums[0]);
    assert.notEqual(sums[2], sums[0]);

    // After forced renderings of every text and a few pages, every texture but the one shown
    // was disposed once; the shown ones not at all.
    const disposals = await p.evaluate(() => {
      const texts = madeTextures.map((x) => x.name.replace(/_texture$/, '')).filter((v, i, a) => a.indexOf(v) === i);
      for (const id of texts) { byId(id).userData.zvUpdateText(true); byId(id).userData.zvUpdateText(true); }
      byId('scrolllong').userData.scrollbarPageUp.userData.onclick();
      const shown = new Set(texts.map((id) => byId(id).material.map));
      return { texts: texts.length, made: madeTextures.length,
        wrong: madeTextures.filter((x) => (x.zvDisposals || 0) !== (shown.has(x) ? 0 : 1)).map((x) => x.name) };
    });
    assert.ok(disposals.texts >= 20 && disposals.made >= 3 * disposals.texts, JSON.stringify(disposals));
    assert.deepEqual(disposals.wrong, []);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('texts: one canvas saved as a PNG', async () => {
  const { context, p, errors } = await open();
  try {
    const url = await p.evaluate(() => byId('sample').userData.textCanvas.toDataURL('image/png'));
    const file = path.join(process.env.ZV_VR_TEXT_PNG_DIR || process.cwd(), 'vrskin-text-sample.png');
    fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    console.log(`text canvas saved as ${file}`);
    // 240 x 80: the canvas is the box, one canvas pixel a skin pixel.
    const png = fs.readFileSync(file);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [240, 80]);
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('images and buttons: textures at their natural size, inline or from the image folder; state swaps',
  async () => {
    const { context, p, errors } = await open();
    try {
      const loaded = (ids) => waitForValue(p, (list) => {
        const maps = list.flatMap((id) => {
          const u = byId(id).userData;
          return [byId(id).material, u.materialNormal, u.materialOver, u.materialActive].filter(Boolean)
            .map((m) => m.map);
        });
        if (!maps.every((m) => m && m.image && m.image.complete && m.image.naturalWidth > 0)) return null;
        return list.map((id) => {
          const u = byId(id).userData;
          return [id, ...[byId(id).material, u.materialOver, u.materialActive].map((m) => (m ? [m.map.image.naturalWidth,
            m.map.image.naturalHeight, m.map.image.src.slice(0, 15)] : null))];
        });
      }, ids);
      const sizes = await loaded(['small', 'large', 'button', 'svg']);
      assert.deepEqual(sizes, [
        ['small', [40, 30, 'data:image/png;'], null, null],
        ['large', [120, 90, server.url('/kinds/im').slice(0, 15)], null, null],
        ['button', [60, 40, 'data:image/png;'], [60, 40, 'data:image/png;'], [60, 40, 'data:image/png;']],
        // An SVG is rendered at twice its size.
        ['svg', [120, 80, 'data:image/png;'], null, [120, 80, 'data:image/png;']],
      ]);
      assert.ok(server.paths().includes('/kinds/images/large.png'));

      // The stand-in's pointer and press at each element's centre.
      const swaps = await p.evaluate(() => ['button', 'svg'].map((id) => {
        const o = byId(id);
        const u = o.userData;
        const [x, y] = screenAt(o);
        const which = () => ['materialNormal', 'materialOver', 'materialActive'].find((k) => u[k] === o.material);
        const seen = [which()];
        player.pointerAt(x, y);
        seen.push(which());
        player.dispatchAt(x, y, 'onmousedown');
        seen.push(which());
        player.dispatchAt(x, y, 'onmouseup');
        seen.push(which());
        player.pointerAt(x + 200, y + 150);
        seen.push(which());
        return seen;
      }));
      assert.deepEqual(swaps, [
        ['materialNormal', 'materialOver', 'materialActive', 'materialOver', 'materialNormal'],
        // Without an over state the SVG stays normal under the pointer and returns to it on release.
        ['materialNormal', 'materialNormal', 'materialActive', 'materialNormal', 'materialNormal'],
      ]);
      errors.assertClean();
      assertNoForeignRequests(context);
    } finally {
      await context.close();
    }
  });

test('external pictures: fitted on arrival, replaced by a new address; updates before arrival or after a failure',
  async () => {
    const requested = new Promise((resolve) => { slowRequested = resolve; });
    const { context, p, errors } = await open();
    try {
      const arrived = (id, end) => waitForValue(p, ([i, e]) => {
        const u = byId(i).userData;
        if (!String(u.zvText || '').endsWith(e)) return null;
        const img = u.zvSubElement;
        return [img.material.map.image.naturalWidth, img.material.map.image.naturalHeight, box(img, true),
          img.material.opacity, img.visible];
      }, [id, end]);
      // 400 x 200 into 200 x 200, whole picture visible: 200 x 100 at the top.
      assert.deepEqual(await arrived('picture', 'pics/wide.png'), [400, 200, [-1, 0, 1, 1], 1, true]);
      await p.evaluate(() => {
        const u = byId('picture').userData;
        window.replaced = u.zvSubElement.material;
        replaced.addEventListener('dispose', () => { replaced.zvDisposals = (replaced.zvDisposals || 0) + 1; });
        u.zvSetUrl(u.zvText.replace('wide', 'tall'));
      });
      // 100 x 200: 100 x 200 at the left.
      assert.deepEqual(await arrived('picture', 'pics/tall.png'), [100, 200, [-1, -1, 0, 1], 1, true]);
      // The picture it replaces leaves with its material.
      assert.deepEqual(await p.evaluate(() => [replaced.map.zvDisposals, replaced.zvDisposals]), [1, 1]);

      // Before its picture arrives the element keeps its white placeholder over the whole box.
      await requested;
      const waiting = await p.evaluate(() => {
        const u = byId('slow').userData;
        u.zvUpdatePosition();
        return [box(u.zvSubElement, true), u.zvSubElement.material.map, u.zvSubElement.material.color.getHexString()];
      });
      assert.deepEqual(waiting, [[-0.5, -0.5, 0.5, 0.5], null, 'ffffff']);
      releaseSlow();
      assert.deepEqual(await arrived('slow', 'slow/pic.png'), [400, 200, [-0.5, 0, 0.5, 0.5], 1, true]);
      // An address that gives no picture leaves the last one, and updates still do no harm.
      const before = server.paths().length;
      await p.evaluate(() => {
        const u = byId('slow').userData;
        window.slowMaterial = u.zvSubElement.material;
        u.zvSetUrl(u.zvText.replace('slow/pic.png', 'pics/broken.png'));
      });
      await waitForValue(p, () => performance.getEntriesByType('resource')
        .some((e) => e.name.endsWith('/pics/broken.png')));
      await p.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
      const after = await p.evaluate(() => {
        const u = byId('slow').userData;
        u.zvUpdatePosition();
        return [u.zvText.endsWith('slow/pic.png'), u.zvSubElement.material === slowMaterial, box(u.zvSubElement, true)];
      });
      assert.deepEqual(after, [true, true, [-0.5, 0, 0.5, 0.5]]);
      assert.ok(server.paths().slice(before).includes('/kinds/pics/broken.png'));

      // An address with a placeholder loads again when its value changes, and only then.
      assert.deepEqual(await arrived('follow', 'pics/pan0.0.png'), [400, 200, [-1, 0, 1, 1], 1, true]);
      const mark = server.paths().length;
      await p.evaluate(() => player.fire('positionchanged'));
      await p.evaluate(() => { player.mock.returns.getPanN = 12.5; player.fire('positionchanged'); });
      assert.deepEqual(await arrived('follow', 'pics/pan12.5.png'), [100, 200, [-1, -1, 0, 1], 1, true]);
      assert.deepEqual(server.paths().slice(mark).filter((x) => x.includes('/pics/pan')), ['/kinds/pics/pan12.5.png']);
      errors.assertClean();
      assertNoForeignRequests(context);
    } finally {
      await context.close();
    }
  });

test('external pictures: a load overtaken by a newer address is dropped, from the setter and from the listeners',
  async () => {
    const { context, p, errors } = await open();
    try {
      const shown = (id) => p.evaluate((i) => {
        const u = byId(i).userData;
        const image = u.zvSubElement.material.map.image;
        return [u.zvText.replace(/^.*\/kinds\//, ''), image.naturalWidth, image.naturalHeight];
      }, id);
      // Every load of the element's pictures answered and handled.
      const settled = (part) => waitForValue(p, (x) => !picturesPending.some((u) => u.includes(x)), part);
      await waitForValue(p, () => byId('picture').userData.zvText && byId('follow').userData.zvText);

      // The held picture is asked for first and answers after the newer one.
      await p.evaluate(() => {
        const u = byId('picture').userData;
        u.zvSetUrl(u.zvText.replace('pics/wide.png', 'late/pic.png'));
        u.zvSetUrl(u.zvText.replace('wide', 'tall'));
      });
      await held.late.requested;
      await settled('/pics/');
      assert.deepEqual(await shown('picture'), ['pics/tall.png', 100, 200]);
      held.late.release();
      await settled('/late/');
      assert.deepEqual(await shown('picture'), ['pics/tall.png', 100, 200]);

      // The address moves on and comes back while its picture is on its way: the held one was
      // asked for, the element's own address is the one it shows.
      await p.evaluate(() => { player.mock.returns.getPanN = 5; player.fire('positionchanged'); });
      await held.pan.requested;
      await p.evaluate(() => { player.mock.returns.getPanN = 0; player.fire('positionchanged'); });
      await settled('/pics/pan0');
      held.pan.release();
      await settled('/pics/pan');
      assert.deepEqual(await shown('follow'), ['pics/pan0.0.png', 400, 200]);

      // An address that failed is asked for again at the next evaluation.
      const mark = server.paths().length;
      await p.evaluate(() => { player.mock.returns.getPanN = 7; player.fire('positionchanged'); });
      await settled('/pics/pan');
      await p.evaluate(() => player.fire('positionchanged'));
      await settled('/pics/pan');
      assert.deepEqual(server.paths().slice(mark).filter((x) => x.includes('/pics/pan')),
        ['/kinds/pics/pan7.0.png', '/kinds/pics/pan7.0.png']);
      assert.deepEqual(await shown('follow'), ['pics/pan0.0.png', 400, 200]);
      errors.assertClean();
      assertNoForeignRequests(context);
    } finally {
      await context.close();
    }
  });

test('external pictures: every fitting mode, the limit to the picture\'s size, the corner alignment', async () => {
  const { context, p, errors } = await open();
  try {
    const ids = ['fitmin', 'fitmax', 'fithorizontal', 'fitvertical', 'fitnone', 'fitfill', 'fitsmall',
      'fitsmalllimited', 'fitcorner'];
    const fitted = await waitForValue(p, (list) => {
      if (!list.every((id) => byId(id).userData.zvText)) return null;
      return Object.fromEntries(list.map((id) => [id, box(byId(id).userData.zvSubElement, true)]));
    }, ids);
    // A 200 x 200 box, sizes in VR units about its centre.
    const size = (w, h, dx = 0, dy = 0) => [-w / 2 + dx, -h / 2 + dy, w / 2 + dx, h / 2 + dy].map((v) => +v.toFixed(6));
    assert.deepEqual(fitted, {
      fitmin: size(2, 1),
      fitmax: size(4, 2),
      fithorizontal: size(2, 1),
      fitvertical: size(4, 2),
      fitnone: size(4, 2),
      fitfill: size(2, 2),
      // 100 x 50: enlarged to the box's width, or held at its own size when limited.
      fitsmall: size(2, 1),
      fitsmalllimited: size(1, 0.5),
      // Bottom right: a 200 x 100 picture moved half the free height down.
      fitcorner: size(2, 1, 0, -0.5),
    });
    errors.assertClean();
  } finally {
    await context.close();
  }
});

test('video: registered, scaled to the clip after its metadata, active while playing, reloaded after an unload',
  async () => {
    const { context, p, errors } = await open();
    try {
      // 64 x 48 in a 200 x 200 box: the full width, three quarters of the height.
      const scaled = () => waitForValue(p, () => {
        const v = byId('clip');
        return v.scale.y !== 1 && v.userData.zvIsActive() && [v.scale.x, v.scale.y, v.material.name,
          v.material.map.image === player.media.clip];
      });
      assert.deepEqual(await scaled(), [1, 0.75, 'clip_videoMaterial', true]);
      const registered = await p.evaluate(() => [
        player.mock.log.filter((c) => c[0] === 'registerVideoElement').map((c) => c[1]),
        player.media.clip === skin._clip__vid, skin._clip__source.getAttribute('src')]);
      assert.deepEqual(registered, [['clip'], true, 'media_vr/clip.webm']);
      const hidden = await p.evaluate(() => [byId('hiddenclip').userData.zvVideoSource,
        byId('hiddenclip').userData.zvVideoNotLoaded, byId('hiddenclip').material.name]);
      assert.deepEqual(hidden, ['media_vr/clip.webm', true, 'hiddenclip_material']);

      assert.equal(await p.evaluate(async () => { await skin._clip__vid.pause(); return byId('clip').userData.zvIsActive(); }),
        false);
      assert.equal(await p.evaluate(async () => {
        await skin._clip__vid.play();
        return byId('clip').userData.zvIsActive();
      }), true);
      // A hide that unloads hands the empty source; the source to show again is still there.
      const unloaded = await p.evaluate(() => {
        const u = byId('clip').userData;
        u.zvInitMedia('');
        byId('clip').scale.set(1, 1, 1);
        return [u.zvVideoSource, u.zvVideoNotLoaded, u.zvIsActive()];
      });
      assert.deepEqual(unloaded, ['media_vr/clip.webm', true, false]);
      await p.evaluate(() => {
        const u = byId('clip').userData;
        if (u.zvVideoNotLoaded) u.zvInitMedia(u.zvVideoSource);
      });
      assert.deepEqual(await scaled(), [1, 0.75, 'clip_videoMaterial', true]);
      assert.equal(await p.evaluate(() => byId('clip').userData.zvVideoNotLoaded), false);
      errors.assertClean();
      assertNoForeignRequests(context);
    } finally {
      await context.close();
    }
  });
