// Loads an address the Output dock handed to the desktop in headless chromium and reports, as one
// JSON line, whether the player came up with its start view and what failed on the way.
// Run with: node openedpage.mjs <url>
import { launchBrowser, newContext, watchErrors } from '../../browser/harness.mjs';

const url = process.argv[2];
const failed = [];
let result = { ok: false };
const browser = await launchBrowser();
try {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors = watchErrors(page);
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  const response = await page.goto(url);
  await page.waitForFunction(() => typeof obj !== 'undefined' && obj.getPercentLoaded() >= 1, null, { timeout: 30000 });
  const view = await page.evaluate(() => [obj.getX(), obj.getY()]);
  result = {
    ok: true,
    status: response.status(),
    view,
    failed,
    foreign: context.foreignRequests,
    console: errors.console,
    pageErrors: errors.page,
  };
} catch (error) {
  result = { ok: false, error: String(error), failed };
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));
