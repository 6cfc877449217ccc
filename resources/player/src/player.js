  function Player(containerId) {
    var me = this;
    var container = typeof containerId === 'string' ? document.getElementById(containerId) : containerId;
    if (!container) {
      container = el('div', 'position:relative;width:100%;height:100%');
      (document.body || document.documentElement).appendChild(container);
    }
    var listeners = {};
    var variables = {};
    var customProps = [];
    var cfg = null;
    var configUrl = '';
    var basePath = '';
    var loadSerial = 0;
    var apiVersion = 0;
    var lastActivity = Date.now();
    var destroyed = false;

    /* Public members the skin reads directly. */
    me.divSkin = null;
    me.userdata = { title: '', description: '', author: '', datetime: '', copyright: '', source: '', information: '', comment: '', nodeid: '', tags: [], customnodeid: '' };
    me.hotspot = emptyHotspot();
    me.mouse = { x: 0, y: 0 };
    me.checkLoaded = [];
    me.languageSet = false;
    me.isLoaded = false;
    me.transitionsDisabled = false;
    var skinObj = null;
    Object.defineProperty(me, 'skinObj', {
      get: () => { return skinObj; },
      set: (s) => {
        skinObj = s;
        /* A skin made after the configuration gets its hotspots now. */
        if (cfg && s) buildPointHotspots();
      },
      enumerable: true
    });
    me.vrSkinObj = null;

    /* ---------- DOM ---------- */
    var cs = window.getComputedStyle ? window.getComputedStyle(container) : null;
    if (cs && cs.position === 'static') container.style.position = 'relative';
    container.style.overflow = 'hidden';
    var viewDiv = el('div', 'position:absolute;left:0;top:0;right:0;bottom:0;overflow:hidden;' +
      '-webkit-user-select:none;user-select:none;-webkit-tap-highlight-color:transparent;touch-action:none', container);
    viewDiv.className = 'zvplayer';
    viewDiv.tabIndex = 0;
    /* A widget of its own keys (arrows turn, + and - zoom), named by the project's title. */
    viewDiv.setAttribute('role', 'application');
    viewDiv.setAttribute('aria-label', 'Object movie');
    /* The canvas joins the page with its first picture (see prepareCanvas); the background colour
       sits on the view behind it. */
    var canvas = el('canvas', 'position:absolute;left:0;top:0;width:100%;height:100%;display:block');
    var ctx = canvas.getContext('2d', { alpha: true });
    var canvasUsed = false;
    var svgNS = 'http://www.w3.org/2000/svg';
    var polyLayer = document.createElementNS(svgNS, 'svg');
    polyLayer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;pointer-events:none';
    viewDiv.appendChild(polyLayer);
    var hotspotLayer = el('div', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none', viewDiv);
    me.divSkin = el('div', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none', container);
    /* Skin elements take pointer events; the empty skin area lets them through to the view. */
    me.divSkin.className = 'zvskinroot';
    if (!pageStyleAdded) {
      pageStyleAdded = true;
      addPageStyle('.zvskinroot > * { pointer-events: auto; }\n' +
        /* Focus shows for keyboard users only; a click or a tap leaves no ring. */
        '.zvplayer:focus { outline: none; }\n' +
        '.zvplayer:focus-visible { outline: 3px solid #1a73e8; outline-offset: -3px; }\n' +
        '.zvplayer-hotspot:focus { outline: none; }\n' +
        '.zvplayer-hotspot:focus-visible > .zvplayer-marker { outline: 3px solid #1a73e8; outline-offset: 2px; }\n' +
        '.zvplayer-polygon:focus { outline: none; }\n' +
        '.zvplayer-polygon:focus-visible { stroke: #1a73e8; stroke-width: 3px; }\n' +
        '.zvplayer-live { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); ' +
        'clip-path: inset(50%); white-space: nowrap; }');
    }
    var messageDiv = null;
    var menuDiv = null;
    /* The page's preview picture, shown at once while the player loads: it joins the view, is sized
       as the start view, and goes when the first picture is drawn. */
    var previewImg = container.querySelector ? container.querySelector('.zvplayer-preview') : null;
    if (previewImg) {
      var ps0 = previewImg.style;
      ps0.position = 'absolute';
      ps0.left = ps0.top = '0';
      ps0.width = ps0.height = '100%';
      ps0.pointerEvents = 'none';
      viewDiv.insertBefore(previewFrame(), viewDiv.firstChild);
    }
    /* A preview offered in more than one format comes in its picture element, which moves with it:
       out of it, the browser would fetch the fallback. */
    function previewFrame() {
      var p = previewImg.parentNode;
      return p && p.nodeName === 'PICTURE' ? p : previewImg;
    }
    /* Says the view to screen readers when it changes by keyboard. */
    var liveDiv = el('div', '', container);
    liveDiv.className = 'zvplayer-live';
    liveDiv.setAttribute('aria-live', 'polite');

    /* ---------- view state ---------- */
    var grid = { columns: 1, rows: 1, states: 1 };
    var posX = 0, posY = 0;         /* column and row as reals (drag accumulates fractions) */
    var column = 0, row = 0, vstate = 0;
    var zoom = 1, zoomMin = 1, zoomMax = 1;
    var centerX = 0, centerY = 0;   /* view centre in pixels of the largest image */
    var imgW = 0, imgH = 0;         /* largest image size */
    var natW = 0, natH = 0;         /* display size of scaling "no" */
    var viewW = 0, viewH = 0;       /* picture size in CSS pixels */
    var contW = 0, contH = 0;       /* container size */
    var dpr = window.devicePixelRatio || 1;
    var margins = { left: 0, top: 0, right: 0, bottom: 0 };
    var viewMode = 0;
    var polyMode = 0;
    var dirty = true;
    var geometryDirty = true;
    var scheduleNeeded = true;
    var dragging = false;
    var viewShownAt = 0;
    var fade = null;                /* cross-fade between states */
    var frameStamp = 0;
    var defaultView = null;
    var language = '';
    var translations = { languages: [], translations: {}, projectLanguage: '' };
    var projectTranslations = [];
    var media = [];                 /* registry: [{name, node}] */
    var mediaVolume = {};
    var isFullscreen = false;
    var fullWindow = false;
    var savedStyle = null;
    var pendingState = null;
    var transition = null;

    /* ---------- images and tiles ---------- */
    var levels = [];                /* [{w, h, tileW, tileH, cols, rows, single, preload}] */
    var views = [];                 /* per flat view index: {levels: [[entry]]} made on demand */
    var aliases = {};
    var tileSize = 512, overlap = 0, bias = 0.4, opaqueTiles = false;
    var budgetRaw = 300 * MIB, budgetBmp = 200 * MIB, queueRaw = 20, queueBmp = 5;
    var rawTotal = 0, bmpTotal = 0, inflight = 0, decoding = 0;
    var useFetch = !!(window.fetch && window.createImageBitmap) && location.protocol !== 'file:';
    var wanted = [];
    var wantedDisplay = [];
    var preloadList = [];
    var preloadDone = 0;
    var preloadTotal = 0;
    var imagesReadyFired = false;
    var startDrawn = false;         /* the start view was drawn whole: other views may load */
    var tilesPending = false;
    var requestedUrls = 0;

    function emptyHotspot() {
      return { id: '', skinid: '', url: '', target: '', title: '', description: '', customimage: '',
        customimagewidth: 0, customimageheight: 0, distance: 0, use3D: false, pxp: 0, pyp: 0, editorData: {} };
    }

    /* ---------- events ---------- */
    me.addListener = (name, fn) => {
      if (typeof fn !== 'function') return;
      (listeners[name] || (listeners[name] = [])).push(fn);
    };
    me.addEventListener = me.addListener;
    me.removeEventListener = (name, fn) => {
      var l = listeners[name];
      if (!l) return;
      var i = l.indexOf(fn);
      if (i >= 0) l.splice(i, 1);
    };
    me.removeListener = me.removeEventListener;
    /* Inside the player, events go out through fire: shorter than me.triggerEvent, same listeners. */
    function fire(name, arg) {
      var l = listeners[name];
      if (!l || !l.length) return;
      /* A listener may remove itself: walk a snapshot, without allocating on the hot "timer" path. */
      if (l.length === 1) {
        callListener(l[0], name, arg);
        return;
      }
      var copy = l.slice();
      for (var i = 0; i < copy.length; i++) callListener(copy[i], name, arg);
    }
    me.triggerEvent = fire;
    function callListener(fn, name, arg) {
      try {
        fn(arg);
      } catch (e) {
        if (window.console) console.warn('Rundivo player: a "' + name + '" listener failed:', e);
      }
    }

    /* ---------- messages ---------- */
    function showMessage(msg) {
      if (!messageDiv) {
        messageDiv = el('div', 'position:absolute;left:10%;right:10%;top:40%;padding:8px 12px;' +
          'background:rgba(255,255,255,0.92);color:#000;border:1px solid #888;border-radius:4px;' +
          'font:14px/1.4 sans-serif;text-align:center;white-space:pre-wrap;word-break:break-word;z-index:10', container);
        messageDiv.className = 'zvplayer-message';
      }
      messageDiv.textContent = msg;
      messageDiv.style.display = 'block';
    }
    function hideMessage() {
      if (messageDiv) messageDiv.style.display = 'none';
    }
    me.getErrorMessage = () => {
      return messageDiv && messageDiv.style.display !== 'none' ? messageDiv.textContent : '';
    };

