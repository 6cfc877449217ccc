// Display options of the PDF viewer embedded in outputs, read from the page's query:
// toolbar (shown only for "true"), sidebar, textsearch, fullscreen, printing, download,
// tools and enablelinks ("false" hides or disables, anything else keeps). The page is
// the viewer's own "#page=" hash. Runs after viewer.js and before the viewer starts.
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  function off(name) { return query.get(name) === 'false'; }

  var hidden = ['#openFile', '#secondaryOpenFile', '#viewBookmark', '#secondaryViewBookmark',
                '#documentProperties'];
  // The print dialog's width, out of the page: a strict content security policy refuses inline styles.
  var rules = ['#printServiceDialog { min-width: 200px; }'];
  if (query.get('toolbar') !== 'true') {
    rules.push('#toolbarContainer, #sidebarContainer, #secondaryToolbar, #findbar { display: none !important; }');
    rules.push('#viewerContainer { top: 0 !important; }');
  } else {
    if (off('sidebar')) hidden.push('#sidebarToggle');
    if (off('textsearch')) hidden.push('#viewFind');
    if (off('fullscreen')) hidden.push('#presentationMode', '#secondaryPresentationMode');
    if (off('printing')) hidden.push('#print', '#secondaryPrint');
    if (off('download')) hidden.push('#download', '#secondaryDownload');
    if (off('tools')) hidden.push('#secondaryToolbarToggle');
  }
  rules.push(hidden.join(', ') + ' { display: none !important; }');
  // A constructed sheet passes a strict content security policy; older browsers take the element.
  if (document.adoptedStyleSheets && window.CSSStyleSheet && CSSStyleSheet.prototype.replaceSync) {
    var sheet = new CSSStyleSheet();
    sheet.replaceSync(rules.join('\n'));
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  } else {
    var style = document.createElement('style');
    style.textContent = rules.join('\n');
    document.head.appendChild(style);
  }

  var options = window.PDFViewerApplicationOptions;
  var app = window.PDFViewerApplication;
  if (!options || !app)
    return;
  // Stored viewer preferences would override these options.
  options.set('disablePreferences', true);
  // Fonts of a hostile document must not become script: never compile glyph code with eval.
  options.set('isEvalSupported', false);
  // Links out of the document open in a new browsing context, never in the player's page.
  options.set('externalLinkTarget', 2);
  if (off('enablelinks')) {
    // The viewer re-enables links on every document it opens; keep them off for good.
    app.initializedPromise.then(function () {
      Object.defineProperty(app.pdfLinkService, 'externalLinkEnabled', {
        get: function () { return false; },
        set: function () {},
        configurable: true
      });
    });
  }
})();
