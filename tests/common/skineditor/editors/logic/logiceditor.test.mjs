// A position block built by driving the logic block dialog, run in headless Chromium against
// the recording mock player: the element moves while the mouse is over it and comes back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
} from '../../../../browser/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
let tmp, server, browser;

before(async () => {
  tmp = await tempDir('zvlogiceditor-');
  execFileSync(process.env.ZV_WRITELOGICEDITORSCRIPT, [path.join(tmp.dir, 'dialog')],
    { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  fs.copyFileSync(path.join(here, '..', '..', '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

test('a position block made in the dialog follows the mouse over its element', async () => {
  writeFiles(tmp.dir, {
    'dialog.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
<script src="/dialog/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/dialog/');</script>
</body></html>`,
  });
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  try {
    await page.goto(server.url('/dialog.html'), { waitUntil: 'load' });
    const place = () => page.evaluate(() => [skin._moved.style.left, skin._moved.style.top]);
    assert.deepEqual(await place(), ['10px', '20px']);
    await page.evaluate(() => skin._moved.dispatchEvent(new MouseEvent('mouseenter')));
    assert.deepEqual(await place(), ['110px', '70px']);
    await page.evaluate(() => skin._moved.dispatchEvent(new MouseEvent('mouseleave')));
    assert.deepEqual(await place(), ['10px', '20px']);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});
