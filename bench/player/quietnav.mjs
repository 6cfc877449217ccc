// Navigation for the first-view benches through the page's own DevTools session only. Playwright's
// goto and waitForFunction put Playwright's own script into the page while it loads, and that
// script's compile lands on the main thread inside the window being measured.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Loads url in the page of cdp and waits until the page has the performance mark. */
export async function navigateToMark(cdp, url, mark, timeoutMs = 60000) {
  await cdp.send('Page.navigate', { url });
  const probe = `performance.getEntriesByName(${JSON.stringify(mark)}).length > 0 && location.href === ${JSON.stringify(url)}`;
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    await sleep(25);
    try {
      const { result } = await cdp.send('Runtime.evaluate', { expression: probe, returnByValue: true });
      if (result.value === true) return;
    } catch {
      // The old document went away under the probe: ask again.
    }
  }
  throw new Error(`no ${mark} on ${url} after ${timeoutMs} ms`);
}
