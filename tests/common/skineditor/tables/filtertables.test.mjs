// Actions made through the actions table, run in headless Chromium against the recording mock
// player: a filter built in the filter dialog gates its action on a variable, and an action
// retargeted by a drop acts on the dropped element.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
} from '../../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
let tmp, server, browser;

before(async () => {
  tmp = await tempDir('zvskintables-');
  execFileSync(process.env.ZV_WRITEFILTERSCRIPT, [path.join(tmp.dir, 'tables')],
    { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  fs.copyFileSync(path.join(here, '..', '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

test('the generated script passes node --check', () => {
  execFileSync(process.execPath, ['--check', path.join(tmp.dir, 'tables', 'skin.js')]);
});

test('a filtered click runs only once the variable is true; a dropped target is hidden', async () => {
  writeFiles(tmp.dir, {
    'tables.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>
window.player = createMockPlayer(document.getElementById('skin'));
window.vars = {};
player.getVariableValue = (n) => vars[n];
player.setVariableValue = (n, v) => { vars[n] = v; player.fire('varchanged_' + n); };
</script>
<script src="/tables/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/tables/');</script>
</body></html>`,
  });
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  try {
    await page.goto(server.url('/tables.html'), { waitUntil: 'load' });
    const hidden = (id) => page.evaluate((i) => skin['_' + i].style.visibility === 'hidden', id);
    assert.equal(await hidden('panel'), false);
    assert.equal(await hidden('dropped'), false);
    await page.evaluate(() => skin._btn.click());
    assert.equal(await hidden('panel'), false);
    assert.equal(await hidden('dropped'), true);
    await page.evaluate(() => player.setVariableValue('open', true));
    await page.evaluate(() => skin._btn.click());
    assert.equal(await hidden('panel'), true);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});
