// Live reload end to end: pages served by our server register on its WebSocket side channel,
// reload with their player's state restored, and navigate on "goto".
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, startLineHost,
} from '../../browser/harness.mjs';

// A stub player under the given global; `pano` without a state comes first and must be skipped.
function page(globalName, title) {
  return `<!doctype html><html><head><title>${title}</title>
<script>
window.applied = [];
window.pano = {};
window.${globalName} = {
  state: { pan: 0 },
  getPlayerState() { return this.state; },
  setPlayerState(state) { window.applied.push(state); this.state = state; },
};
</script>
</head><body>${title}</body></html>`;
}

let host, info, browser, context, tmp;

const command = (text) => host.command(text);

async function waitOpen(prefix, expected = 'true') {
  for (let i = 0; i < 100; i++) {
    if ((await command(`open ${prefix}`)) === expected) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`page with prefix ${prefix} never became ${expected === 'true' ? 'open' : 'closed'}`);
}

before(async () => {
  tmp = await tempDir('zvlivereload-');
  writeFiles(tmp.dir, {
    'page.html': page('obj', 'obj page'),
    'object.html': page('object', 'object page'),
    'other.html': '<!doctype html><html><head><title>other</title></head><body>other</body></html>',
    // A page that allows only scripts from its own origin: no inline code runs.
    'strict.html': `<!doctype html><html><head><title>strict</title>
<meta http-equiv="Content-Security-Policy" content="script-src 'self'">
</head><body>strict</body></html>`,
  });
  host = startLineHost(process.env.ZV_WEBSERVERHOST, [tmp.dir]);
  info = JSON.parse(await host.next());
  assert.ok(info.port > 0 && info.wsPort > 0 && info.prefix.length === 8);
  browser = await launchBrowser();
  context = await newContext(browser);
});

after(async () => {
  assertNoForeignRequests(context);
  await browser?.close();
  host?.stop();
  await tmp?.remove();
});

const url = (name) => `http://127.0.0.1:${info.port}/${info.prefix}~1/${name}`;

test('a served page registers and reloads with its player state restored', async () => {
  const tab = await context.newPage();
  const errors = watchErrors(tab);
  assert.equal(await command(`send ${info.prefix} reload`), '0');
  await tab.goto(url('page.html'));
  await waitOpen(info.prefix);

  await tab.evaluate(() => { window.obj.state = { pan: 42, tilt: 7 }; });
  const reloaded = tab.waitForEvent('load');
  assert.equal(await command(`send ${info.prefix} reload`), '1');
  await reloaded;
  await tab.waitForFunction(() => window.applied.length === 1);
  assert.deepEqual(await tab.evaluate(() => window.applied[0]), { pan: 42, tilt: 7 });
  assert.equal(await tab.evaluate(() => localStorage.getItem('klvrState')), null);
  await waitOpen(info.prefix); // registered again after the reload

  // A fresh load without a stored state applies nothing.
  await tab.reload();
  await tab.waitForLoadState('load');
  assert.deepEqual(await tab.evaluate(() => window.applied), []);
  errors.assertClean();
  await tab.close();
  await waitOpen(info.prefix, 'false');
});

test('the player is found under the first global that reports its state', async () => {
  const tab = await context.newPage();
  await tab.goto(url('object.html'));
  await waitOpen(info.prefix);
  await tab.evaluate(() => { window.object.state = { pan: 3 }; });
  const reloaded = tab.waitForEvent('load');
  assert.equal(await command(`send ${info.prefix} reload`), '1');
  await reloaded;
  await tab.waitForFunction(() => window.applied.length === 1);
  assert.deepEqual(await tab.evaluate(() => window.applied[0]), { pan: 3 });
  await tab.close();
  await waitOpen(info.prefix, 'false');
});

test('a page with its own content security policy still registers, without errors', async () => {
  const tab = await context.newPage();
  const errors = watchErrors(tab);
  await tab.goto(url('strict.html'));
  await waitOpen(info.prefix);
  errors.assertClean();
  await tab.close();
  await waitOpen(info.prefix, 'false');
});

test('goto navigates every open page of the prefix', async () => {
  const first = await context.newPage();
  const second = await context.newPage();
  await first.goto(url('page.html'));
  await second.goto(url('page.html'));
  for (let i = 0; i < 100 && (await command(`send ${info.prefix} none`)) !== '2'; i++)
    await new Promise((r) => setTimeout(r, 50));
  const target = `/${info.prefix}/other.html`;
  assert.equal(await command(`send ${info.prefix} goto ${target}`), '2');
  await first.waitForURL(`http://127.0.0.1:${info.port}${target}`);
  await second.waitForURL(`http://127.0.0.1:${info.port}${target}`);
  assert.equal(await first.title(), 'other');
  await first.close();
  await second.close();
});
