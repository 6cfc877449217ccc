// The skin's player interface (API version 7) on a real instance: every member the skin script
// calls, events, variables, translations, media, margins, player state; then hostile configurations.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import vm from 'node:vm';
import { execFileSync } from 'node:child_process';
import { makeFixture, configXml, playerPage, GRID } from './setup.mjs';
import { SOURCE_ROOT } from './fixtures.mjs';

let fx, p;

// Members the generated skin scripts call (the skin script generator's player calls).
const METHODS = `_ activateSound addListener addTranslations addVariable changeFovLog changeLensflares changePanLog
changePolyHotspotColor changePolygonMode changeProjectionEx changeTiltLog changeViewMode changeViewState changeVolume
enterFullscreen enterVR exitFullscreen exitVR getBasePath getBrowser getBrowserTheme getColumnsCount getCurrentNode
getCustomPropertyDefaultValue getFloorplanIDs getFov getGyroAvailable getHasSounds getHasTouch getHasZoom getHotspot
getHotspotPropValue getIsAutorotating getIsFullscreen getIsLoading getIsMobile getIsTileLoading getIsTour getLanguage
getLastActivity getLockedKeyboard getMapDetails getMapsContainingNode getMediaBufferSourceObject getMediaObject
getNodeDistance getNodeIds getNodeUserdata getNodeUserdataPropValue getNodesCount getOS getPan getPanN getPanNorth
getPercentLoaded getPointHotspotIds getPolygonMode getProjectTranslations getProjection getRoll getRowsCount
getSkinGroup getSoundsPermitted getState getStatesCount getTilt getUseGyro getVariableValue getVideoPanoTime
getViewMode getViewState getViewerSize getX getY getZoom goBack hasFloorplan hasMap hasVR hideOnePolyHotspot
isInVR isPlaying moveTo moveToDefaultView mute nodeVisited openNext openUrl pauseAutorotate pauseSound playPauseSound
playSound playStopSound registerVideoElement removeEventListener resumeAnimation resumeAutorotate setActiveHotspot
setApiVersion setAutorotateNodeFilter setDefaultView setHotspotPropValue setLanguage setMargins setMediaVisibility
setPanTiltFov setTransition setUseGyro setVRSkinVisibility setVariableValue setVideoPanoTime setVolume setZoom
showOnePolyHotspot soundGetTime soundSetPlaybackRate soundSetTime startAnimation startAutoplayMedia startAutorotate
stopAutorotate stopSound toggleAutorotate toggleFullscreen toggleMuted toggleOnePolyHotspot toggleVR triggerEvent
unmute videoPanoPause videoPanoPlay videoPanoStop readConfigUrl readConfigString getPlayerState setPlayerState`
  .split(/\s+/)
  .filter(Boolean);
const PROPERTIES = ['divSkin', 'userdata', 'hotspot', 'mouse', 'checkLoaded', 'languageSet', 'skinObj', 'transitionsDisabled'];

/** Player members in a script's text: `player.x`, `skin.player.x`, `this.player.x`. */
function playerMembers(text, found) {
  for (const m of text.matchAll(/\bplayer\.([A-Za-z_$][\w$]*)/g)) found.add(m[1]);
}

/**
 * Player members named by the skin script generator's scripts (its golden scripts, and the fixture
 * and random skins it writes now) and every member of its recording mock player.
 */
function membersFromGenerator() {
  const found = new Set();
  const fromScript = new Map();
  const skinscript = path.join(SOURCE_ROOT, 'tests/common/skinscript');
  const scan = (file) => {
    const before = new Set(found);
    playerMembers(fs.readFileSync(file, 'utf8'), found);
    for (const n of found) if (!before.has(n)) fromScript.set(n, path.basename(path.dirname(file)) + '/' + path.basename(file));
  };
  for (const f of fs.readdirSync(path.join(skinscript, 'golden'))) if (f.endsWith('.js')) scan(path.join(skinscript, 'golden', f));
  const tool = process.env.ZV_WRITESKINSCRIPT;
  let scripts = 0;
  if (tool) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zvplayerskins-'));
    try {
      execFileSync(tool, [dir]);
      execFileSync(tool, [path.join(dir, 'random'), 'random', '120']);
      const walk = (d) => fs.readdirSync(d, { withFileTypes: true }).forEach((e) => {
        const f = path.join(d, e.name);
        if (e.isDirectory()) walk(f);
        else if (e.name.endsWith('.js') && e.name !== 'texts.js') { scan(f); scripts++; }
      });
      walk(dir);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  // The mock records any call; its own members and the calls it has answers for are the ones
  // the generator's tests rely on. "mock" and "fire" drive the test, not the skin; "media",
  // "tour" and "variables" hold the data the mock's answers read, filled by the tests.
  const testOnly = new Set(['mock', 'fire', 'media', 'tour', 'variables']);
  const sandbox = { window: {} };
  vm.runInNewContext(fs.readFileSync(path.join(skinscript, 'mockplayer.js'), 'utf8'), sandbox);
  const mock = sandbox.window.createMockPlayer({});
  for (const n of [...Reflect.ownKeys(mock), ...Object.keys(mock.mock.returns)]) {
    if (!testOnly.has(n)) { found.add(n); if (!fromScript.has(n)) fromScript.set(n, 'mockplayer.js'); }
  }
  return { found, fromScript, scripts };
}

before(async () => {
  fx = await makeFixture();
  fx.write({
    'tiled/full.xml': configXml({
      ...GRID,
      tiled: true,
      customproperties: [
        { variablename: 'price', variabletype: 1, propertytype: 0, defaultvalue: '5' },
        { variablename: 'tag', variabletype: 0, propertytype: 1, defaultvalue: 'none' },
      ],
      userdata: { title: 'T', description: 'D', author: 'A', datetime: '2026', copyright: 'C', source: 'S', info: 'I', comment: 'K' },
      userdataProps: { price: '12' },
      hotspots: [{ id: 'h1', title: 'Hello', props: { tag: 'red' }, locations: [{ column: 0, row: 0, state: 0, x: 0.5, y: 0.5 }] }],
      translations: {
        json: { projectLanguage: 'en', languages: ['de', 'fr'], translations: { Hello: ['Hallo', ''], 'Item %1': ['Stueck %1', 'Piece %1'] } },
        project: [{ langcode: 'de', langname: 'Deutsch' }, { langcode: 'fr', langname: 'Francais' }],
      },
      limits: { panmin: 0, panmax: 360, tiltmin: -45, tiltmax: 45 },
    }),
  });
  p = await fx.page(playerPage({ config: 'tiled/full.xml' }));
  await p.page.waitForFunction(() => window.events.includes('imagesready'));
});
after(async () => {
  p?.errors.assertClean();
  await p?.close();
  await fx?.close();
});

test('every member the skin calls exists on a real instance', async () => {
  const names = [...new Set([...METHODS, ...PROPERTIES])];
  const missing = await p.page.evaluate(
    ([methods, all]) => all.filter((n) => (methods.includes(n) ? typeof obj[n] !== 'function' : !(n in obj))),
    [METHODS, names],
  );
  assert.deepEqual(missing, []);
});

test('every player member of the generator\'s scripts and mock player exists on a real instance', async () => {
  const { found, fromScript, scripts } = membersFromGenerator();
  assert.ok(process.env.ZV_WRITESKINSCRIPT ? scripts >= 100 : true, `only ${scripts} generated scripts scanned`);
  // The scan must see the skin's basic calls, or the pattern has gone stale.
  for (const n of ['addListener', 'addVariable', 'setApiVersion', 'userdata', 'divSkin']) assert.ok(found.has(n), n);
  const missing = await p.page.evaluate((all) => all.filter((n) => !(n in obj)), [...found]);
  assert.deepEqual(missing.map((n) => `${n} (${fromScript.get(n)})`), []);
});

test('stubs answer neutrally; environment answers are typed', async () => {
  const r = await p.page.evaluate(() => ({
    node: obj.getCurrentNode(), ids: obj.getNodeIds(), group: obj.getSkinGroup(), vr: [obj.hasVR(), obj.isInVR()],
    buffer: obj.getMediaBufferSourceObject('x'), roll: obj.getRoll(), tour: obj.getIsTour(), first: obj.getNodeUserdata('_first') === obj.userdata,
    empty: obj.getNodeUserdata('') === obj.userdata, os: typeof obj.getOS(), last: typeof obj.getLastActivity(),
    transition: (obj.setTransition({ type: 'cut' }), obj.getTransition().type),
  }));
  assert.deepEqual(r, { node: '', ids: [], group: null, vr: [false, false], buffer: null, roll: 0, tour: false, first: true, empty: true,
    os: 'number', last: 'number', transition: 'cut' });
});

test('the configuration read: view calls, user data, custom properties, translations', async () => {
  const r = await p.page.evaluate(() => {
    obj.setPanTiltFov(90, 45, 90);
    return {
      grid: [obj.getColumnsCount(), obj.getRowsCount(), obj.getStatesCount()],
      x: obj.getX(), pan: obj.getPan(), panN: obj.getPanN(), tilt: obj.getTilt(), fov: Math.round(obj.getFov()),
      ud: [obj.userdata.title, obj.userdata.information, obj.userdata.comment, obj.userdata.tags.length],
      price: obj.getNodeUserdataPropValue('', 'price'), tag: obj.getHotspotPropValue('', 'h1', 'tag'),
      tagDefault: obj.getCustomPropertyDefaultValue('tag'), translations: obj.getProjectTranslations(),
    };
  });
  assert.deepEqual(r.grid, [8, 2, 2]);
  assert.equal(r.x, 2);
  assert.equal(r.pan, 90);
  assert.equal(r.panN, 90);
  assert.equal(r.fov, 90);
  assert.deepEqual(r.ud, ['T', 'I', 'K', 0]);
  assert.equal(r.price, 12);
  assert.equal(r.tag, 'red');
  assert.equal(r.tagDefault, 'none');
  assert.deepEqual(r.translations, [{ langCode: 'de', langName: 'Deutsch' }, { langCode: 'fr', langName: 'Francais' }]);
  const tr = await p.page.evaluate(() => {
    const out = [obj._('Hello'), obj.languageSet];
    obj.addTranslations({ languages: ['fr', 'it'], translations: { Hello: ['Bonjour', 'Ciao'], Skin: ['Peau', 'Pelle'] } });
    obj.setLanguage('de-AT');
    out.push(obj.getLanguage(), obj._('Hello'), obj._('Item %1', ['7']), obj.languageSet);
    obj.setLanguage('fr');
    out.push(obj._('Hello'), obj._('Skin'));
    obj.setLanguage('it');
    out.push(obj._('Hello'));
    return out;
  });
  // The project's own translation wins over the skin's; empty ones fall back to the text.
  assert.deepEqual(tr, ['Hello', false, 'de', 'Hallo', 'Stueck 7', true, 'Bonjour', 'Peau', 'Ciao']);
});

test('the viewer starts in the visitor\'s language when the project has it, until the skin picks one', async (t) => {
  // [browser languages, language at the start, a translated text]
  const rows = [
    [['fr-CA', 'de'], 'fr', 'Piece 3'],
    [['it', 'de-AT'], 'de', 'Stueck 3'],
    [['en-GB', 'de'], 'en', 'Item 3'], // the project's own language first: its texts as written
    [['it'], 'en', 'Item 3'],
  ];
  for (const [wanted, language, text] of rows) {
    await t.test(wanted.join(', '), async () => {
      const visitor = `<script>Object.defineProperty(navigator, 'languages', { get: function () { return ${JSON.stringify(wanted)}; } });</script>`;
      const q = await fx.page(playerPage({ config: 'tiled/full.xml', extraHead: visitor }));
      await q.page.waitForFunction(() => window.events.includes('configloaded'));
      const r = await q.page.evaluate(() => {
        const out = [obj.getLanguage(), obj._('Item %1', ['3']), obj.languageSet];
        obj.setLanguage('de');
        return out.concat([obj.getLanguage()]);
      });
      assert.deepEqual(r, [language, text, false, 'de']);
      q.errors.assertClean();
      await q.close();
    });
  }
});

test('events: add, remove, trigger with argument; variables fire only on a change', async () => {
  const r = await p.page.evaluate(() => {
    const log = [];
    const f = (a) => log.push(a);
    obj.addListener('custom', f);
    obj.triggerEvent('custom', 1);
    obj.removeEventListener('custom', f);
    obj.triggerEvent('custom', 2);
    obj.addListener('varchanged_v', (v) => log.push('v=' + v));
    obj.addVariable('v', 1, 0, { ignoreInState: 0 });
    obj.addVariable('hidden', 1, 0, { ignoreInState: 1 });
    obj.setVariableValue('v', 3);
    obj.setVariableValue('v', 3);
    obj.setVariableValue('v', 4);
    obj.setVariableValue('hidden', 9);
    return { log, state: obj.getPlayerState().variables };
  });
  assert.deepEqual(r.log, [1, 'v=3', 'v=4']);
  assert.deepEqual(r.state, { v: 4 });
});

test('margins in both forms shrink the picture and fire sizechanged', async () => {
  const r = await p.page.evaluate(async () => {
    const frame = () => new Promise((res) => requestAnimationFrame(res));
    window.events.length = 0;
    obj.setMargins(10, 20, 30, 40);
    const a = obj.getPictureSize();
    obj.setMargins({ left: { value: 10, unit: '%' }, top: { value: 0, unit: 'px' }, right: { value: 0, unit: 'px' }, bottom: { value: 0, unit: 'px' } });
    await frame();
    const b = obj.getPictureSize();
    obj.setMargins(0, 0, 0, 0);
    return { a, b, sized: window.events.filter((e) => e === 'sizechanged').length, viewer: obj.getViewerSize() };
  });
  assert.deepEqual(r.a, { width: 360, height: 240 });
  assert.deepEqual(r.b, { width: 360, height: 300 });
  assert.ok(r.sized >= 3);
  assert.deepEqual(r.viewer, { width: 400, height: 300 });
});

test('media registry: anchored names, sounds, volume and isPlaying act on registered media', async () => {
  const r = await p.page.evaluate(async () => {
    const a = document.createElement('audio');
    const b = document.createElement('audio');
    obj.registerVideoElement('snd_a', a);
    obj.registerVideoElement('snd_ab', b);
    const out = [obj.getMediaObject('snd_a') === a, obj.getMediaObject('snd_') === null, obj.getMediaObject('#snd_a') === a, obj.getHasSounds()];
    a.volume = 0.5;
    obj.changeVolume('snd_a', 0.25);
    out.push(a.volume, b.volume);
    obj.setVolume('snd_.*', 0.1);
    out.push(Math.round(a.volume * 10), Math.round(b.volume * 10));
    obj.toggleMuted('snd_ab');
    out.push(a.muted, b.muted, obj.isPlaying('snd_a'));
    Object.defineProperty(a, 'paused', { get: () => false });
    out.push(obj.isPlaying('snd_a'));
    return out;
  });
  assert.deepEqual(r, [true, true, true, true, 0.75, 1, 1, 1, false, true, false, true]);
});

test('player state is JSON-ready and restores the view, also before the configuration', async () => {
  const state = await p.page.evaluate(() => {
    obj.setView(5, 1);
    obj.changeViewState(1, 0);
    obj.setZoom(1.2);
    obj.changeViewMode(1);
    return JSON.parse(JSON.stringify(obj.getPlayerState()));
  });
  assert.equal(state.column, 5);
  assert.equal(state.row, 1);
  assert.equal(state.state, 1);
  const q = await fx.page(playerPage({ skin: `obj.setPlayerState(${JSON.stringify(JSON.stringify(state))});`, config: 'tiled/full.xml' }));
  await q.page.waitForFunction(() => window.events.includes('configloaded'));
  const back = await q.page.evaluate(() => obj.getPlayerState());
  assert.deepEqual([back.column, back.row, back.state, back.viewMode, Math.round(back.zoom * 100)], [5, 1, 1, 1, 120]);
  q.errors.assertClean();
  await q.close();
});

test('hostile configurations: no hang, no escaping exception, requests bounded', async (t) => {
  const many = Array.from({ length: 3000 }, (_, i) => ({ id: 'h' + i, title: '<img src=x onerror=window.hit=1>', locations: [{ column: i % 8, row: 0, state: 0, x: (i % 97) / 97, y: (i % 89) / 89 }] }));
  const cases = [
    ['zero sizes', { input: { width: 0, height: 0 } }],
    ['negative sizes', { input: { width: -5, height: -7, columns: -3, rows: -1, states: -2 } }],
    ['NaN everywhere', { input: { width: 'NaN', height: 'NaN', columns: 'x', leveltilesize: 'NaN', levelbias: 'NaN' }, control: { sensitivity: 'NaN' }, zoom: { min: 'NaN', default: 'NaN', max: 'NaN' } }],
    ['huge sizes', { levels: [[1000000000, 1000000000], [1000000, 1000000]], input: { columns: 1000000000, rows: 1000000000, states: 1000000000 } }],
    ['tile size 0', { input: { leveltilesize: 0 } }],
    ['garbage vertices', { polyhotspots: [{ id: 'g', polygons: [{ column: 0, row: 0, state: 0, vertices: '1e308,NaN;;;a,b|' + '0,0;'.repeat(5000) }] }] }],
    ['thousands of hotspots', { hotspots: many }],
  ];
  for (const [name, o] of cases) {
    await t.test(name, async () => {
      const q = await fx.page(playerPage({ config: { string: configXml({ ...GRID, tiled: true, ...o }), base: 'tiled/' } }));
      await q.page.waitForFunction(() => window.events.includes('configloaded') || obj.getErrorMessage(), null, { timeout: 30000 });
      // The page stays responsive and the frame loop runs.
      await q.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      await new Promise((r) => setTimeout(r, 300));
      assert.deepEqual(q.errors.page, []);
      assert.ok(fx.server.paths().filter((x) => x.includes('/tiles/')).length <= 200 + 32 * 4, 'requests bounded by the view');
      assert.equal(await q.page.evaluate(() => window.hit), undefined);
      await q.close();
    });
  }
});
