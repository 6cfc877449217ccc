// The PDF viewer that outputs carry ("3rdparty/pdfjs"), as the build embeds it, in headless
// chromium: the display options of its query, the first page of its hash, links out of the
// document, and every file it asks for present.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  startServer, launchBrowser, newContext, watchErrors, assertNoForeignRequests, tempDir, writeFiles, waitForValue,
} from '../../browser/harness.mjs';

const viewerDir = path.join(process.env.ZV_BUILD_DIR, 'common/src/weblibs/3rdparty/files/pdfjs');
let browser, server, tmp;

// A two-page document with a text line per page and, on page one, a link to outsideUrl.
function makePdf(outsideUrl) {
  const text = (s) => `BT /F1 24 Tf 40 120 Td (${s}) Tj ET`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R /Annots [8 0 R] >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> /Contents 7 0 R >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    `<< /Length ${text('Page one').length} >>\nstream\n${text('Page one')}\nendstream`,
    `<< /Length ${text('Page two').length} >>\nstream\n${text('Page two')}\nendstream`,
    `<< /Type /Annot /Subtype /Link /Rect [20 20 280 80] /Border [0 0 0] /A << /S /URI /URI (${outsideUrl}) >> >>`,
  ];
  let body = '%PDF-1.4\n';
  const offsets = [];
  objects.forEach((o, i) => {
    offsets.push(body.length);
    body += `${i + 1} 0 obj\n${o}\nendobj\n`;
  });
  const xref = body.length;
  body += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const off of offsets) body += `${String(off).padStart(10, '0')} 00000 n \n`;
  body += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(body, 'latin1');
}

before(async () => {
  tmp = await tempDir('zvpdfviewer-');
  server = await startServer({ mounts: { '/3rdparty/pdfjs/': viewerDir, '/': tmp.dir } });
  writeFiles(tmp.dir, { 'media/doc.pdf': makePdf(server.url('/outside.html')), 'outside.html': '<p>outside</p>' });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  await tmp?.remove();
});

// Opens the viewer as the skin script does and waits until its pages are laid out.
async function openViewer(query, pageHash = 1, width = 800) {
  const context = await newContext(browser, { viewport: { width, height: 600 } });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const failed = [];
  page.on('response', (r) => { if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`); });
  page.on('requestfailed', (r) => failed.push(`failed ${r.url()}`));
  server.reset();
  await page.goto(server.url(`/3rdparty/pdfjs/web/viewer.html?file=/media/doc.pdf&${query}#page=${pageHash}`));
  await waitForValue(page, () => window.PDFViewerApplication?.pdfViewer?.pagesCount === 2
    && document.querySelector('.page[data-page-number="1"] .textLayer span') !== null, undefined, 30000);
  return { context, page, errors, failed };
}

const visible = (page, ids) => page.evaluate((list) => Object.fromEntries(list.map((id) => {
  const e = document.getElementById(id);
  return [id, !!e && e.offsetParent !== null && getComputedStyle(e).display !== 'none'];
})), ids);

test('without the toolbar the document fills the frame and opens at the page of the hash', async () => {
  const { context, page, errors, failed } = await openViewer('sidebar=true&printing=true', 2);
  assert.deepEqual(await visible(page, ['toolbarContainer', 'sidebarToggle', 'print']),
    { toolbarContainer: false, sidebarToggle: false, print: false });
  assert.equal(await page.evaluate(() => document.getElementById('viewerContainer').getBoundingClientRect().top), 0);
  assert.equal(await waitForValue(page, () => window.PDFViewerApplication.page === 2 && 2), 2);
  assert.equal(await page.evaluate(() => window.PDFViewerApplicationOptions.get('isEvalSupported')), false);
  assert.deepEqual(failed, []);
  errors.assertClean();
  assertNoForeignRequests(context);
  await context.close();
});

const buttons = ['sidebarToggle', 'viewFind', 'presentationMode', 'print', 'download', 'secondaryToolbarToggle',
  'openFile', 'viewBookmark'];

for (const [name, query, shown] of [
  ['all on', 'toolbar=true&sidebar=true&textsearch=true&fullscreen=true&printing=true&download=true&tools=true',
    ['sidebarToggle', 'viewFind', 'presentationMode', 'print', 'download', 'secondaryToolbarToggle']],
  ['all off', 'toolbar=true&sidebar=false&textsearch=false&fullscreen=false&printing=false&download=false&tools=false',
    []],
  ['some off', 'toolbar=true&sidebar=false&textsearch=true&fullscreen=false&printing=true&download=false&tools=true',
    ['viewFind', 'print', 'secondaryToolbarToggle']],
]) {
  test(`toolbar buttons follow the query: ${name}`, async () => {
    const { context, page, errors, failed } = await openViewer(query);
    const expected = Object.fromEntries(buttons.map((id) => [id, shown.includes(id)]));
    assert.deepEqual(await visible(page, buttons), expected);
    assert.equal(await page.evaluate(() => document.getElementById('viewerContainer').getBoundingClientRect().top) > 0,
      true, 'the document starts below the toolbar');
    // In a narrow frame the viewer moves presentation, print and download into its secondary
    // toolbar: those copies follow the same switches. Open file, bookmark and document
    // properties are never offered.
    if (shown.includes('secondaryToolbarToggle')) {
      const narrow = await openViewer(query, 1, 600);
      await narrow.page.click('#secondaryToolbarToggle');
      const secondary = await visible(narrow.page, ['secondaryPresentationMode', 'secondaryPrint', 'secondaryDownload',
        'secondaryOpenFile', 'secondaryViewBookmark', 'documentProperties', 'firstPage']);
      assert.deepEqual(secondary, {
        secondaryPresentationMode: shown.includes('presentationMode'), secondaryPrint: shown.includes('print'),
        secondaryDownload: shown.includes('download'), secondaryOpenFile: false, secondaryViewBookmark: false,
        documentProperties: false, firstPage: true,
      });
      assert.deepEqual(narrow.failed, []);
      narrow.errors.assertClean();
      await narrow.context.close();
    }
    // Every icon the shown toolbar uses is there (a missing one is a failed request).
    await page.evaluate(() => document.fonts.ready);
    assert.deepEqual(failed, []);
    errors.assertClean();
    assertNoForeignRequests(context);
    await context.close();
  });
}

for (const [name, query, enabled] of [
  ['enabled', 'toolbar=false&enablelinks=true', true],
  ['disabled', 'toolbar=false&enablelinks=false', false],
  ['disabled with the toolbar', 'toolbar=true&enablelinks=false', false],
]) {
  test(`links out of the document: ${name}`, async () => {
    const { context, page, errors } = await openViewer(query);
    const link = await waitForValue(page, () => {
      const a = document.querySelector('.page[data-page-number="1"] .annotationLayer a');
      return a && { href: a.getAttribute('href'), target: a.getAttribute('target') };
    });
    if (enabled) {
      assert.equal(link.href, server.url('/outside.html'));
      assert.equal(link.target, '_blank', 'opens in a new browsing context, never in the player page');
    } else {
      assert.ok(!link.href, `no address to follow: ${JSON.stringify(link)}`);
      const before = page.url();
      await page.click('.page[data-page-number="1"] .annotationLayer a');
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(page.url(), before);
      assert.equal(context.pages().length, 1, 'no page opened');
    }
    errors.assertClean();
    await context.close();
  });
}
