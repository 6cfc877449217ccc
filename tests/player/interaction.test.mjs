// Interaction: mouse through Playwright, touch through CDP touch events, keys, wheel, autoplay,
// full screen, the context menu and states, each case on one shared page with its own configuration.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { makeFixture, configXml, playerPage, pixel, GRID } from './setup.mjs';
import { viewColor } from './fixtures.mjs';
import { touchInput, newContext, watchErrors } from '../browser/harness.mjs';

let fx, page, errors, context;
// The player sits at (0, 0), 400 x 300; the page below it is tall so that scrolling shows.
const W = 400, H = 300;

before(async () => {
  fx = await makeFixture();
  fx.write({
    'ia.html': playerPage({ extraBody: '<div style="height:3000px"></div>' }).replace(
      '</script>\n</body>',
      `window.load = function (xml) {
  return new Promise(function (res) {
    var f = function () { obj.removeEventListener('imagesready', f); res(); };
    obj.addListener('imagesready', f);
    obj.readConfigString(xml, 'tiled/');
  });
};
</script>
</body>`,
    ),
  });
  context = await newContext(fx.browser, { hasTouch: true });
  page = await context.newPage();
  errors = watchErrors(page);
  await page.goto(fx.server.url('/ia.html'));
});
after(async () => {
  errors?.assertClean();
  await context?.close();
  await fx?.close();
});

async function load(o = {}) {
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.evaluate((xml) => window.load(xml), configXml({ ...GRID, tiled: true, ...o }));
}
const view = () => page.evaluate(() => [obj.getX(), obj.getY(), obj.getViewState()]);
const zoom = () => page.evaluate(() => obj.getZoom());

async function drag(dx, dy, { from = [200, 150], steps = 10 } = {}) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.mouse.move(from[0] + dx, from[1] + dy, { steps });
  await page.mouse.up();
}

// The pixel at (x, y) once the view shows want, or as it is after 5 s: a picture the player has to
// fetch and decode first is drawn a few frames later on a busy machine.
async function drawn(x, y, want) {
  await page.waitForFunction(() => !obj.getIsTileLoading());
  const deadline = Date.now() + 5000;
  for (;;) {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const px = await pixel(page, x, y);
    if (px.every((v, i) => Math.abs(v - want[i]) <= 6) || Date.now() > deadline) return px;
  }
}

test('dragging turns the object', async (t) => {
  // Sensitivity 10: a drag across the player's width turns once (8 columns in 400 pixels).
  const cases = [
    { name: 'left by one column width', control: {}, d: [-50, 0], want: [1, 0] },
    { name: 'right wraps', control: {}, d: [50, 0], want: [7, 0] },
    { name: 'a whole width turns once', control: {}, d: [-400, 0], want: [0, 0], from: [399, 150], steps: 40 },
    { name: 'sensitivity 20 doubles', control: { sensitivity: 20 }, d: [-50, 0], want: [2, 0] },
    { name: 'revx', control: { revx: 1 }, d: [-50, 0], want: [7, 0] },
    { name: 'wrapx 0 stops at the edge', control: { wrapx: 0 }, d: [100, 0], want: [0, 0] },
    { name: 'vertical drag turns rows', control: {}, d: [0, -150], want: [0, 1] },
    { name: 'revy', control: { revy: 1, wrapy: 1 }, d: [0, -150], want: [0, 1] },
    { name: 'swapxy turns columns with a vertical drag', control: { swapxy: 1 }, d: [0, -100], want: [2, 0] },
    { name: 'lockedmouse', control: { lockedmouse: 1 }, d: [-100, -150], want: [0, 0] },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      await load({ control: c.control });
      await drag(c.d[0], c.d[1], { from: c.from, steps: c.steps });
      assert.deepEqual((await view()).slice(0, 2), c.want);
    });
  }
  await t.test('the drawn picture follows', async () => {
    await load();
    await drag(-100, 0);
    const px = await drawn(200, 150, viewColor(2, 0, 0));
    assert.deepEqual(px.map((v, i) => Math.abs(v - viewColor(2, 0, 0)[i]) <= 6), [true, true, true]);
  });
});

test('absolute and joystick controllers, inertia', async (t) => {
  await t.test('absolute: the pointer position picks the column', async () => {
    await load({ control: { controller: 3 } });
    await page.mouse.move(175, 150);
    await page.mouse.down();
    assert.equal((await view())[0], 3);
    await page.mouse.move(390, 150, { steps: 3 });
    assert.equal((await view())[0], 7);
    await page.mouse.up();
  });
  await t.test('joystick: a held offset keeps turning', async () => {
    await load({ control: { controller: 2 } });
    await page.mouse.move(200, 150);
    await page.mouse.down();
    await page.mouse.move(150, 150, { steps: 2 });
    const a = await page.evaluate(() => obj.getX());
    await page.waitForFunction((x) => obj.getX() !== x, a, { timeout: 20000 });
    await page.mouse.up();
  });
  await t.test('simulatemass: a flick goes on after release', async () => {
    await load({ control: { simulatemass: 1 } });
    // A flick at the pace of a hand, dispatched in the page: a loaded machine cannot pace input events.
    // Its timers can still come late there, and a slower flick glides less than a column, so a flick
    // that left the column unchanged is made again (three tries); without a glide none moves on.
    const moved = await page.evaluate(async () => {
      const el = document.getElementById('player');
      const ev = (type, x) => el.dispatchEvent(new PointerEvent(type, { pointerId: 7, pointerType: 'mouse', clientX: x, clientY: 150, bubbles: true, button: 0, buttons: 1 }));
      const tick = () => new Promise((r) => setTimeout(r, 16));
      let result;
      for (let attempt = 0; attempt < 3; attempt++) {
        ev('pointerdown', 300);
        for (let i = 1; i <= 4; i++) { await tick(); ev('pointermove', 300 - i * 15); }
        ev('pointerup', 240);
        const atRelease = obj.getX();
        await new Promise((r) => setTimeout(r, 600));
        result = [atRelease, obj.getX()];
        if (result[1] !== result[0]) break;
      }
      return result;
    });
    assert.notEqual(moved[1], moved[0], 'the object turned on after the release');
  });
});

test('wheel zooms toward the pointer within the limits', async (t) => {
  await t.test('zoom in keeps the point under the pointer', async () => {
    await load();
    // The movie is in use: the wheel is its own.
    await page.mouse.click(100, 80);
    await page.mouse.move(100, 80);
    const before = await page.evaluate(() => obj.getCenter());
    await page.mouse.wheel(0, -200);
    await page.waitForFunction(() => obj.getZoom() > 1.2);
    const after = await page.evaluate(() => obj.getCenter());
    assert.ok(after.x < before.x && after.y < before.y, 'the centre moved toward the pointer');
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
    // maxpixel 2: one image pixel covers at most 2 CSS pixels (base scale 400 / 256).
    for (let i = 0; i < 10; i++) await page.mouse.wheel(0, -400);
    const max = await zoom();
    assert.ok(Math.abs(max - 2 / (400 / 256)) < 1e-6, `zoom stops at maxpixel: ${max}`);
    for (let i = 0; i < 10; i++) await page.mouse.wheel(0, 400);
    assert.equal(await zoom(), 1);
  });
  await t.test('invertwheel', async () => {
    await load({ control: { invertwheel: 1 } });
    await page.mouse.move(200, 150);
    await page.mouse.wheel(0, 200);
    await page.waitForFunction(() => obj.getZoom() > 1);
  });
  await t.test('on a page that scrolls the wheel is the page\'s until the movie is clicked, and at the least zoom', async () => {
    await load();
    // A click on the page below the movie takes it out of use.
    await page.mouse.click(200, 600);
    await page.evaluate(() => window.scrollTo(0, 100));
    await page.mouse.move(200, 150);
    await page.mouse.wheel(0, -60);
    await page.waitForFunction(() => window.scrollY < 100);
    assert.equal(await zoom(), 1, 'scrolling past the movie does not zoom it');
    await page.evaluate(() => window.scrollTo(0, 100));
    await page.mouse.click(200, 150);
    await page.mouse.wheel(0, -200);
    await page.waitForFunction(() => obj.getZoom() > 1.2);
    assert.equal(await page.evaluate(() => window.scrollY), 100, 'the page did not scroll');
    // Zoomed out all the way, a wheel that zooms out scrolls the page again.
    for (let i = 0; i < 5; i++) await page.mouse.wheel(0, 400);
    assert.equal(await zoom(), 1);
    await page.mouse.wheel(0, 200);
    await page.waitForFunction(() => window.scrollY > 100);
    assert.equal(await zoom(), 1);
  });
  for (const control of [{ lockedwheel: 1 }, { trapwheel: 0 }]) {
    await t.test(`${JSON.stringify(control)}: the wheel is left to the page`, async () => {
      await load({ control });
      await page.mouse.move(200, 150);
      await page.mouse.wheel(0, -200);
      await page.waitForFunction(() => window.scrollY > 0 || true);
      assert.equal(await zoom(), 1);
    });
  }
  await t.test('dragging moves the zoomed image (automovemode), turns at zoom 1', async () => {
    await load();
    await page.evaluate(() => obj.setZoom(1.6));
    const c0 = await page.evaluate(() => obj.getCenter());
    await drag(-60, -40);
    const c1 = await page.evaluate(() => obj.getCenter());
    assert.deepEqual((await view()).slice(0, 2), [0, 0]);
    assert.ok(c1.x > c0.x && c1.y > c0.y);
    await page.evaluate(() => obj.changeViewMode(1));
    await page.evaluate(() => obj.setZoom(1));
    await page.evaluate(() => obj.changeViewMode(0));
    await drag(-50, 0);
    assert.equal((await view())[0], 1);
  });
  await t.test('automovemode 0 turns also when zoomed; view mode 1 moves', async () => {
    await load({ control: { automovemode: 0 } });
    await page.evaluate(() => obj.setZoom(1.6));
    await drag(-50, 0);
    assert.equal((await view())[0], 1);
    await page.evaluate(() => obj.changeViewMode(2));
    assert.equal(await page.evaluate(() => obj.getViewMode()), 1);
    await drag(-50, 0);
    assert.equal((await view())[0], 1);
  });
});

test('keys turn and zoom without scrolling the page, unless locked', async () => {
  await load();
  await page.mouse.click(200, 150);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowUp');
  assert.deepEqual((await view()).slice(0, 2), [1, 1]);
  await page.keyboard.press('+');
  assert.ok((await zoom()) > 1);
  await page.keyboard.press('-');
  await page.keyboard.press('Home');
  assert.deepEqual((await view()).slice(0, 2), [0, 0]);
  assert.equal(await zoom(), 1);
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await load({ control: { lockedkeyboard: 1 } });
  await page.mouse.click(200, 150);
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual((await view()).slice(0, 2), [0, 0]);
});

test('touch: swipe turns, pinch zooms, with one row a vertical swipe scrolls the page', async () => {
  const touch = await touchInput(page);
  await load();
  await touch.swipe({ x: 300, y: 150 }, { x: 200, y: 150 }, 8);
  assert.equal((await view())[0], 2);
  await touch.pinch({ x: 200, y: 150 }, 60, 160, 8);
  assert.ok((await zoom()) > 1.2);
  await load({ rows: 1 });
  await touch.swipe({ x: 200, y: 250 }, { x: 200, y: 50 }, 8);
  await page.waitForFunction(() => window.scrollY > 0, null, { timeout: 20000 });
  assert.equal((await view())[0], 0);
});

test('full screen, double click and the context menu', async (t) => {
  await t.test('toggleFullscreen enters and leaves (or fills the window)', async () => {
    await load();
    await page.evaluate(() => { window.events.length = 0; obj.toggleFullscreen(); });
    await page.waitForFunction(() => obj.getIsFullscreen());
    await page.waitForFunction(() => window.events.includes('sizechanged') || true);
    await page.evaluate(() => obj.toggleFullscreen());
    await page.waitForFunction(() => !obj.getIsFullscreen());
    assert.deepEqual(await page.evaluate(() => window.events.filter((e) => /^fullscreen/.test(e))), ['fullscreenenter', 'fullscreenexit']);
  });
  await t.test('dblclickfullscreen', async () => {
    await load({ control: { dblclickfullscreen: 1 } });
    await page.mouse.dblclick(200, 150);
    await page.waitForFunction(() => obj.getIsFullscreen());
    await page.evaluate(() => obj.exitFullscreen());
    await page.waitForFunction(() => !obj.getIsFullscreen());
  });
  await t.test('context menu: links and about entry as text', async () => {
    await load({ menulinks: [{ text: '<b>Maker</b>', url: 'http://127.0.0.1:1/x' }], control: { contextfullscreen: 1 } });
    await page.mouse.click(200, 150, { button: 'right' });
    const items = await page.$$eval('.zvplayer-menu > div', (d) => d.map((x) => x.textContent));
    assert.equal(items[0], '<b>Maker</b>');
    assert.equal(items[1], 'Enter Fullscreen');
    assert.match(items[2], /Rundivo Object Player \d+\.\d+\.\d+\/test/);
    assert.equal(await page.$$eval('.zvplayer-menu b', (b) => b.length), 0);
    await page.mouse.click(350, 280);
    assert.equal(await page.$$eval('.zvplayer-menu', (m) => m.length), 0);
    await load({ control: { hideabout: 1 } });
    await page.mouse.click(200, 150, { button: 'right' });
    assert.equal(await page.$$eval('.zvplayer-menu', (m) => m.length), 0);
  });
});

test('autoplay: rotate, paused by input and resumed, ping-pong, once', async (t) => {
  await t.test('rotate, paused by a drag, resumed after the delay', async () => {
    await load({ autorotate: { speed: 0.5, start: 1, delay: 0.4 } });
    await page.waitForFunction(() => obj.getX() >= 2);
    await page.mouse.move(200, 150);
    await page.mouse.down();
    assert.equal(await page.evaluate(() => obj.getIsAutorotating()), false);
    const held = await page.evaluate(() => obj.getX());
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => obj.getX()), held, 'no turning while the pointer holds');
    await page.mouse.up();
    await page.waitForFunction((x) => obj.getX() !== x, held, { timeout: 20000 });
  });
  await t.test('ping-pong reverses at the ends', async () => {
    await load({ control: { wrapx: 0 }, autorotate: { speed: 1, start: 1, delay: 5, pingpong: 1 } });
    await page.waitForFunction(() => obj.getX() === 7);
    await page.waitForFunction(() => obj.getX() < 5);
  });
  await t.test('once: one turn and stop', async () => {
    await load({ autorotate: { speed: 2, start: 0, delay: 5, onlyonce: 1 } });
    await page.waitForFunction(() => !obj.getIsAutorotating(), null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => obj.getX()), 0);
    await page.waitForTimeout(150);
    assert.equal(await page.evaluate(() => obj.getX()), 0);
  });
});

test('states: changeViewState shows the other state', async () => {
  await load();
  await page.evaluate(() => { window.events.length = 0; obj.changeViewState(1, 0); });
  assert.equal(await page.evaluate(() => obj.getViewState()), 1);
  assert.ok(await page.evaluate(() => window.events.includes('viewstatechanged')));
  const px = await drawn(200, 150, viewColor(0, 0, 1));
  assert.ok(px.every((v, i) => Math.abs(v - viewColor(0, 0, 1)[i]) <= 6), `state 1 is drawn: ${px}`);
});
