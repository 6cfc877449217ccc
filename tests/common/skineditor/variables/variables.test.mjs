// Variables edited in the table, run in headless Chromium against the recording mock player:
// the script parses, and the player gets each start value with its type.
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
  tmp = await tempDir('zvvariables-');
  execFileSync(process.env.ZV_WRITEVARIABLESSCRIPT, [path.join(tmp.dir, 'table')],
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

test('the script of table-edited variables parses', () => {
  execFileSync('node', ['--check', path.join(tmp.dir, 'table', 'skin.js')]);
});

test('the player gets the start values with their types', async () => {
  writeFiles(tmp.dir, {
    'table.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
<script src="/table/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/table/');</script>
</body></html>`,
  });
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  try {
    await page.goto(server.url('/table.html'), { waitUntil: 'load' });
    const added = await page.evaluate(() => player.mock.log
      .filter((entry) => entry[0] === 'addVariable')
      .map((entry) => [entry[1], entry[2], entry[3], typeof entry[3]]));
    assert.deepEqual(added, [
      ['speed', 1, 2.5, 'number'],
      ['flag', 2, false, 'boolean'],
      ['label', 0, 'say "hi" & \'bye\' \\o/', 'string'],
    ]);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});
