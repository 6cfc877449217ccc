// Shared set-up of the player test files: one fixture folder, one loopback server, one browser.
import path from 'node:path';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles,
} from '../browser/harness.mjs';
import { writeImages, writePlayer, configXml, playerPage } from './fixtures.mjs';

// Two explicit levels (the writer keeps explicit levels as they are): 4 x 3 and 2 x 2 tiles of 64.
export const GRID = { columns: 8, rows: 2, states: 2, width: 256, height: 192, levels: [[256, 192], [128, 96]] };

/**
 * Makes the fixture folder: tiled/ (two levels of tile size 64) and plain/ (untiled twin),
 * each with its images and the player as the output writer writes it.
 */
export async function makeFixture({ pages = {}, hideAbout = false } = {}) {
  const tmp = await tempDir('zvplayer-');
  const root = tmp.dir;
  writeImages(path.join(root, 'tiled'), { ...GRID, tiled: true, tileSize: 64 });
  writeImages(path.join(root, 'plain'), { ...GRID, tiled: false });
  writePlayer(root, { hideAbout });
  writeFiles(root, {
    'tiled/config.xml': configXml({ ...GRID, tiled: true }),
    'plain/config.xml': configXml({ ...GRID, tiled: false }),
    ...pages,
  });
  const server = await startServer({ mounts: { '/': root } });
  const browser = await launchBrowser();
  return {
    root,
    server,
    browser,
    write: (files) => writeFiles(root, files),
    async page(html, { name = `p${Math.random().toString(36).slice(2)}.html`, context: ctxOptions = {}, wait = 'load' } = {}) {
      writeFiles(root, { [name]: html });
      const context = await newContext(browser, ctxOptions);
      const page = await context.newPage();
      const errors = watchErrors(page);
      server.reset();
      await page.goto(server.url('/' + name), { waitUntil: wait });
      return { context, page, errors, close: () => context.close() };
    },
    async close() {
      await browser.close();
      await server.close();
      await tmp.remove();
    },
  };
}

export { configXml, playerPage, assertNoForeignRequests };

/** Waits until the named player event has fired (window.events of playerPage). */
export function waitEvent(page, name, count = 1) {
  return page.waitForFunction(([n, k]) => window.events.filter((e) => e === n).length >= k, [name, count], { timeout: 30000 });
}

/** The colour of one CSS pixel of the page. */
export async function pixel(page, x, y) {
  const buf = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, type: 'png', scale: 'css' });
  const { PNG } = await import('./pngread.mjs');
  return PNG(buf);
}
