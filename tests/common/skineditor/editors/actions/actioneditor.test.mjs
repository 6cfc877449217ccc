// Actions built by driving the action editor, each on a button's click, run in headless Chromium
// against the recording mock player: the player calls and page changes they make, and targets
// that only the editor's escaped pattern names exactly.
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
let tmp, server, browser, made;

before(async () => {
  tmp = await tempDir('zvactioneditor-');
  made = execFileSync(process.env.ZV_WRITEACTIONEDITORSCRIPT, [path.join(tmp.dir, 'dialog')],
    { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, encoding: 'utf8' });
  fs.copyFileSync(path.join(here, '..', '..', '..', 'skinscript', 'mockplayer.js'), path.join(tmp.dir, 'mockplayer.js'));
  writeFiles(tmp.dir, {
    'dialog.html': `<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<div id="skin" style="position:relative;width:640px;height:480px"></div>
<script src="/mockplayer.js"></script>
<script>window.player = createMockPlayer(document.getElementById('skin'));</script>
<script src="/dialog/skin.js"></script>
<script>window.skin = new rundivoSkin(player, '/dialog/');</script>
</body></html>`,
  });
  server = await startServer({ mounts: { '/': tmp.dir } });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// The player calls one click makes, in order, as [method, ...arguments].
async function clickCalls(page, button) {
  return page.evaluate((b) => {
    player.mock.log.length = 0;
    skin['_' + b].click();
    return player.mock.log.filter((c) => c[0] !== '_' && !String(c[0]).startsWith('get')).map((c) => c.slice());
  }, button);
}

test('clicks run what the editor wrote: player calls, text, opacity and margins', async () => {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  page.on('response', (r) => { if (r.status() >= 400) errors.console.push(`${r.status()} ${r.url()}`); });
  try {
    await page.goto(server.url('/dialog.html'), { waitUntil: 'load' });
    assert.deepEqual(await clickCalls(page, 'burl'), [['openUrl', "https://example.com/a?b='c'", '_blank']]);
    assert.deepEqual(await clickCalls(page, 'bmove'), [['moveTo', '30', '20', '150', '1.0000']]);
    assert.deepEqual(await clickCalls(page, 'bnum'), [['setVariableValue', 'vNum', 7.5]]);
    assert.deepEqual(await clickCalls(page, 'btext'), [['setVariableValue', 'vText', 'it\'s \\ "here"']]);
    assert.deepEqual(await clickCalls(page, 'bbool'), [['setVariableValue', 'vBool', false]]);
    assert.deepEqual(await clickCalls(page, 'bmargin'), [['setMargins', { top: { value: 12, unit: 'px' } }]]);

    await page.evaluate(() => skin._bset.click());
    assert.equal(await page.evaluate(() => skin._textel.zvTextDiv.innerHTML), 'new <b>text</b>');

    await page.evaluate(() => skin._balpha.click());
    await page.waitForFunction(() => getComputedStyle(skin._textel).opacity === '0.25');
    assert.equal(await page.evaluate(() => skin._textel.style.opacity), '0.25');
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});

test('the fixed target hides exactly the element and its clones; bad patterns and hostile texts throw nothing', async () => {
  assert.match(made, /^bEscaped 34 .*\| #\^btn\\\.1\$ \|/m);
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  try {
    await page.goto(server.url('/dialog.html'), { waitUntil: 'load' });
    const hidden = () => page.evaluate(() => skin.findElements('^btn', true)
      .map((e) => `${e.zvId}:${e.style.visibility === 'hidden'}`).sort());
    assert.deepEqual(await hidden(), ['btn.12:false', 'btn.1:false', 'btn.1:false', 'btnX1:false']);
    await page.evaluate(() => skin._bescaped.click());
    assert.deepEqual(await hidden(), ['btn.12:false', 'btn.1:true', 'btn.1:true', 'btnX1:false']);
    await page.evaluate(() => skin._bparen.click());
    // Hostile texts typed as expert values and through the value editor run as text.
    await page.evaluate(() => skin._bhostile.click());
    assert.equal(await page.evaluate(() => skin._textel.zvTextDiv.textContent), 'a"b\'c\u2028\\');
    assert.deepEqual(await clickCalls(page, 'bbreak'), [['openUrl', 'line\nbreak', '']]);
    errors.assertClean();
    assertNoForeignRequests(context);
  } finally {
    await context.close();
  }
});
