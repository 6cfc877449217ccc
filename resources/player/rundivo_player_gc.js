// Rundivo object player: the HTML5 player of every object-movie output.
// Lines that begin with two slashes are dropped by the output writer; everything the
// player needs sits inside the function below, indented.
//
// Neutral stubs (an object movie has none of these): tour nodes, maps and floor plans,
// projection, roll, lens flares, video panorama, gyroscope, VR (getSkinGroup null,
// hasVR and isInVR false), object animation (startAnimation, resumeAnimation),
// node transitions (setTransition keeps its argument), buffered sounds
// (getMediaBufferSourceObject null).
var rundivoPlayer = (function () {
  'use strict';

  var VERSION = 'Rundivo-version-###';
  /* The output writer turns the marker into <<U>> to hide the about entry. */
  var ABOUT_MARK = '<<L>>';
  var MIB = 1048576;
  /* Bounds that keep a broken configuration from hanging the page. */
  var MAX_GRID = 4096;
  var MAX_VIEWS = 65536;
  var MAX_TILES_PER_VIEW = 400;
  var MAX_LEVELS = 24;
  var MAX_IMAGE_SIDE = 1000000;

  var ST_NONE = 0, ST_LOADING = 1, ST_RAW = 2, ST_DECODING = 3, ST_READY = 4, ST_FAILED = 5;

  function attr(el, name) {
    return el && el.hasAttribute(name) ? el.getAttribute(name) : null;
  }
  function num(el, name, def, min, max) {
    var v = attr(el, name);
    var n = v === null ? NaN : parseFloat(v);
    if (!isFinite(n)) n = def;
    if (min !== undefined && n < min) n = min;
    if (max !== undefined && n > max) n = max;
    return n;
  }
  function int(el, name, def, min, max) {
    return Math.round(num(el, name, def, min, max));
  }
  function flag(el, name, def) {
    var v = attr(el, name);
    if (v === null || v === '') return !!def;
    return v !== '0' && v.toLowerCase() !== 'false';
  }
  function text(el, name, def) {
    var v = attr(el, name);
    return v === null ? (def === undefined ? '' : def) : v;
  }
  function color(el, name, def) {
    var v = attr(el, name);
    if (v === null) return def;
    v = v.trim().replace(/^0x/i, '#');
    return /^#[0-9a-f]{3,8}$/i.test(v) ? v : def;
  }
  function rgba(hex, alpha) {
    var h = (hex || '#000000').replace('#', '');
    if (h.length === 3) h = h.charAt(0) + h.charAt(0) + h.charAt(1) + h.charAt(1) + h.charAt(2) + h.charAt(2);
    var r = parseInt(h.substr(0, 2), 16) || 0, g = parseInt(h.substr(2, 2), 16) || 0, b = parseInt(h.substr(4, 2), 16) || 0;
    var a = isFinite(alpha) ? Math.max(0, Math.min(1, alpha)) : 1;
    return 'rgba(' + r + ',' + g + ',' + b + ',' + a + ')';
  }
  function children(el, name) {
    var out = [];
    if (!el) return out;
    for (var n = el.firstElementChild; n; n = n.nextElementSibling) {
      if (n.nodeName === name) out.push(n);
    }
    return out;
  }
  function child(el, name) {
    if (!el) return null;
    for (var n = el.firstElementChild; n; n = n.nextElementSibling) {
      if (n.nodeName === name) return n;
    }
    return null;
  }
  function clamp(v, a, b) {
    return v < a ? a : (v > b ? b : v);
  }
  function mod(a, n) {
    return ((a % n) + n) % n;
  }
  function now() {
    return (window.performance && performance.now) ? performance.now() : Date.now();
  }
  /* Same letters and widths as the output tiler: zeros set a minimum width, upper case counts from 1. */
  function expandPattern(pattern, values) {
    return pattern.replace(/%(0*)([a-zA-Z])/g, function (all, zeros, letter) {
      var lower = letter.toLowerCase();
      var upper = lower !== letter;
      var v = values[lower];
      var s;
      if (v === undefined) {
        s = '';
      } else if (typeof v === 'number') {
        s = String(v + (upper ? 1 : 0));
      } else {
        s = String(v);
        if (upper) {
          s = s.replace(/[0-9a-z]/g, function (ch) {
            return (ch >= '0' && ch <= '9') ? String.fromCharCode(ch.charCodeAt(0) + 1) : ch.toUpperCase();
          });
        }
      }
      while (s.length < zeros.length + 1) s = '0' + s;
      return s;
    });
  }
  function folderOf(url) {
    var u = String(url).split('#')[0].split('?')[0];
    var p = u.lastIndexOf('/');
    return p >= 0 ? u.substr(0, p + 1) : '';
  }
  /* Absolute addresses, data and blob URLs and node links stay as they are. */
  function resolveUrl(base, url) {
    if (!url) return url;
    if (/^[a-z][a-z0-9+.-]*:/i.test(url) || url.charAt(0) === '{' || url.charAt(0) === '/' || url.charAt(0) === '#') return url;
    return base + url;
  }
  function isTouchDevice() {
    return ('ontouchstart' in window) || (navigator.maxTouchPoints > 0);
  }
  function el(tag, css, parent) {
    var e = document.createElement(tag);
    if (css) e.style.cssText = css;
    if (parent) parent.appendChild(e);
    return e;
  }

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
      get: function () { return skinObj; },
      set: function (s) {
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
    polyLayer.setAttribute('style', 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;pointer-events:none');
    viewDiv.appendChild(polyLayer);
    var hotspotLayer = el('div', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none', viewDiv);
    me.divSkin = el('div', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none', container);
    /* Skin elements take pointer events; the empty skin area lets them through to the view. */
    me.divSkin.className = 'zvskinroot';
    var skinStyle = document.getElementById('zvplayer-skin-style');
    if (!skinStyle) {
      skinStyle = el('style');
      skinStyle.id = 'zvplayer-skin-style';
      skinStyle.textContent = '.zvskinroot > * { pointer-events: auto; }\n' +
        /* Focus shows for keyboard users only; a click or a tap leaves no ring. */
        '.zvplayer:focus { outline: none; }\n' +
        '.zvplayer:focus-visible { outline: 3px solid #1a73e8; outline-offset: -3px; }\n' +
        '.zvplayer-hotspot:focus { outline: none; }\n' +
        '.zvplayer-hotspot:focus-visible > .zvplayer-marker { outline: 3px solid #1a73e8; outline-offset: 2px; }\n' +
        '.zvplayer-polygon:focus { outline: none; }\n' +
        '.zvplayer-polygon:focus-visible { stroke: #1a73e8; stroke-width: 3px; }\n' +
        '.zvplayer-live { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); ' +
        'clip-path: inset(50%); white-space: nowrap; }';
      (document.head || document.documentElement).appendChild(skinStyle);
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
      viewDiv.insertBefore(previewImg, viewDiv.firstChild);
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
    me.addListener = function (name, fn) {
      if (typeof fn !== 'function') return;
      (listeners[name] || (listeners[name] = [])).push(fn);
    };
    me.addEventListener = me.addListener;
    me.removeEventListener = function (name, fn) {
      var l = listeners[name];
      if (!l) return;
      var i = l.indexOf(fn);
      if (i >= 0) l.splice(i, 1);
    };
    me.removeListener = me.removeEventListener;
    me.triggerEvent = function (name, arg) {
      var l = listeners[name];
      if (!l || !l.length) return;
      /* A listener may remove itself: walk a snapshot, without allocating on the hot "timer" path. */
      if (l.length === 1) {
        callListener(l[0], name, arg);
        return;
      }
      var copy = l.slice();
      for (var i = 0; i < copy.length; i++) callListener(copy[i], name, arg);
    };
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
    me.getErrorMessage = function () {
      return messageDiv && messageDiv.style.display !== 'none' ? messageDiv.textContent : '';
    };

    /* ---------- configuration loading ---------- */
    me.readConfigUrl = function (url, base) {
      var serial = ++loadSerial;
      configUrl = String(url);
      var xhr = new XMLHttpRequest();
      var fail = function (why) {
        if (serial !== loadSerial) return;
        showMessage('Cannot load the configuration "' + configUrl + '"' + (why ? ': ' + why : '.'));
      };
      try {
        xhr.open('GET', configUrl, true);
        xhr.overrideMimeType && xhr.overrideMimeType('text/xml');
        xhr.onload = function () {
          if (serial !== loadSerial) return;
          var ok = (xhr.status >= 200 && xhr.status < 300) || (xhr.status === 0 && xhr.responseText);
          if (!ok) {
            fail('the server answered ' + xhr.status + (xhr.statusText ? ' ' + xhr.statusText : ''));
            return;
          }
          applyConfig(xhr.responseText, base !== undefined ? base : folderOf(configUrl), configUrl);
        };
        xhr.onerror = function () {
          fail('the browser refused or could not reach the address');
        };
        xhr.send(null);
      } catch (e) {
        fail('the browser refused the address');
      }
    };
    me.readConfigXml = function (doc, base) {
      ++loadSerial;
      applyDocument(doc, base === undefined ? '' : base, '');
    };
    me.readConfigString = function (xml, base) {
      ++loadSerial;
      configUrl = '';
      applyConfig(String(xml), base === undefined || base === null ? '' : String(base), 'the embedded configuration');
    };

    function applyConfig(xmlText, base, where) {
      var doc = null;
      try {
        doc = new DOMParser().parseFromString(xmlText, 'text/xml');
      } catch (e) {
        doc = null;
      }
      if (!doc || doc.getElementsByTagName('parsererror').length || !doc.documentElement ||
          doc.documentElement.nodeName !== 'vrobject') {
        showMessage('The configuration ' + (where && where.charAt(0) !== 't' ? '"' + where + '"' : where || '') +
          ' is not a valid object movie configuration.');
        return;
      }
      applyDocument(doc, base, where);
    }

    function applyDocument(doc, base, where) {
      try {
        var next = parseConfig(doc.documentElement);
        hideMessage();
        install(next, base);
      } catch (e) {
        showMessage('The configuration ' + (where ? '"' + where + '" ' : '') + 'could not be read: ' + (e && e.message ? e.message : e));
      }
    }

    function parseConfig(root) {
      var c = { customProps: [], input: null, control: {}, view: {}, autorotate: {}, userdata: {}, userdataProps: {},
        label: {}, polystyle: {}, hotspots: [], polys: [], translationsJson: null, projectTranslations: [] };
      children(root, 'customproperty').forEach(function (p) {
        c.customProps.push({ name: text(p, 'variablename'), variableType: int(p, 'variabletype', 0),
          propertyType: int(p, 'propertytype', 3), defaultValue: text(p, 'defaultvalue') });
      });
      var input = child(root, 'input');
      if (input) {
        var i = c.input = {
          columns: int(input, 'columns', 1, 1, MAX_GRID),
          rows: int(input, 'rows', 1, 1, MAX_GRID),
          states: int(input, 'states', 1, 1, MAX_GRID),
          windowwidth: int(input, 'windowwidth', 0, 0, MAX_IMAGE_SIDE),
          windowheight: int(input, 'windowheight', 0, 0, MAX_IMAGE_SIDE),
          ext: text(input, 'fileextension', 'png').replace(/[^a-zA-Z0-9]/g, '') || 'png',
          imagepath: text(input, 'imagepath', 'images'),
          preload: flag(input, 'preload', 1),
          lazystart: flag(input, 'lazystart', 1),
          preview: int(input, 'preview', 0, 0, 64),
          width: int(input, 'width', 0, 0, MAX_IMAGE_SIDE),
          height: int(input, 'height', 0, 0, MAX_IMAGE_SIDE),
          tiled: input.hasAttribute('leveltileurl') || children(input, 'level').length > 0,
          tilesize: int(input, 'leveltilesize', 510, -1e9, 1e9),
          bias: num(input, 'levelbias', 0.4, -1, 0.99),
          overlap: flag(input, 'overlap', 1) ? 1 : 0,
          tileurl: text(input, 'leveltileurl', 'tiles/c%c_l%r_%y_%x.jpg'),
          memraw: num(input, 'levelmemraw', 300, 1, 1e6),
          membmp: num(input, 'levelmembmp', 200, 1, 1e6),
          queueraw: int(input, 'levelqueueraw', 20, 1, 256),
          queuebmp: int(input, 'levelqueuebmp', 5, 1, 64),
          levels: [],
          aliases: {}
        };
        while (i.columns * i.rows * i.states > MAX_VIEWS) {
          if (i.states > 1) i.states = Math.max(1, Math.floor(i.states / 2));
          else if (i.rows > 1) i.rows = Math.max(1, Math.floor(i.rows / 2));
          else i.columns = MAX_VIEWS;
        }
        children(input, 'level').slice(0, MAX_LEVELS).forEach(function (l) {
          var w = int(l, 'width', 0, 0, MAX_IMAGE_SIDE);
          var h = int(l, 'height', 0, 0, MAX_IMAGE_SIDE);
          if (w > 0) i.levels.push({ w: w, h: h, preload: flag(l, 'preload', 0) });
        });
        var al = child(input, 'aliases');
        children(al, 'alias').forEach(function (a) {
          var id = text(a, 'id'), rep = text(a, 'replace');
          if (/^\d+\.\d+\.\d+\.\d+$/.test(id) && /^\d+\.\d+\.\d+\.\d+$/.test(rep)) i.aliases[id] = rep;
        });
      }
      var ctl = child(root, 'control');
      c.control = {
        wrapx: flag(ctl, 'wrapx', 1), wrapy: flag(ctl, 'wrapy', 0), revx: flag(ctl, 'revx', 0), revy: flag(ctl, 'revy', 0),
        swapxy: flag(ctl, 'swapxy', 0), controller: int(ctl, 'controller', 1, 1, 3),
        sensitivity: num(ctl, 'sensitivity', 10, 0, 1000), simulatemass: flag(ctl, 'simulatemass', 1),
        lockedmouse: flag(ctl, 'lockedmouse', 0), lockedkeyboard: flag(ctl, 'lockedkeyboard', 0),
        lockedwheel: flag(ctl, 'lockedwheel', 0), invertwheel: flag(ctl, 'invertwheel', 0),
        trapwheel: flag(ctl, 'trapwheel', 1), speedwheel: num(ctl, 'speedwheel', 1, 0, 100),
        automovemode: flag(ctl, 'automovemode', 1), dblclickfullscreen: flag(ctl, 'dblclickfullscreen', 0),
        contextfullscreen: flag(ctl, 'contextfullscreen', 0), hideabout: flag(ctl, 'hideabout', 0),
        menulinks: children(ctl, 'menulink').map(function (m) { return { text: text(m, 'text'), url: text(m, 'url') }; })
      };
      var view = child(root, 'view');
      var start = child(view, 'start'), z = child(view, 'zoom'), lim = child(view, 'limits'), vw = child(view, 'viewer');
      c.view = {
        column: int(start, 'column', 0, 0, MAX_GRID), row: int(start, 'row', 0, 0, MAX_GRID), state: int(start, 'state', 0, 0, MAX_GRID),
        zoomMin: num(z, 'min', 1, 0.01, 1000), zoomDefault: num(z, 'default', 1, 0.01, 1000),
        zoomMax: z && z.hasAttribute('max') ? num(z, 'max', 2, 0.01, 1000) : null,
        zoomMaxPixel: z && z.hasAttribute('maxpixel') ? num(z, 'maxpixel', 2, 0.01, 1000) : null,
        centerx: num(z, 'centerx', 0, -MAX_IMAGE_SIDE, MAX_IMAGE_SIDE), centery: num(z, 'centery', 0, -MAX_IMAGE_SIDE, MAX_IMAGE_SIDE),
        panmin: num(lim, 'panmin', 0, -1e6, 1e6), panmax: num(lim, 'panmax', 360, -1e6, 1e6),
        tiltmin: num(lim, 'tiltmin', 0, -1e6, 1e6), tiltmax: num(lim, 'tiltmax', 90, -1e6, 1e6),
        background: flag(vw, 'background', 1), backgroundcolor: color(vw, 'backgroundcolor', '#ffffff'),
        imagescaling: int(vw, 'imagescaling', 1, 0, 4)
      };
      if (!z) c.view.zoomMax = 1;
      var ar = child(root, 'autorotate');
      c.autorotate = { speed: num(ar, 'speed', 1, -1000, 1000), start: flag(ar, 'start', 0), delay: num(ar, 'delay', 5, 0, 1e6),
        pingpong: flag(ar, 'pingpong', 0), onlyonce: flag(ar, 'onlyonce', 0) };
      var ud = child(root, 'userdata');
      c.userdata = { title: text(ud, 'title'), description: text(ud, 'description'), author: text(ud, 'author'),
        datetime: text(ud, 'datetime'), copyright: text(ud, 'copyright'), source: text(ud, 'source'),
        information: text(ud, 'info'), comment: text(ud, 'comment') };
      children(ud, 'custompropertyvalue').forEach(function (p) { c.userdataProps[text(p, 'variablename')] = text(p, 'value'); });
      var qt = child(root, 'qthotspots');
      var hsRoot = child(root, 'hotspots');
      var lab = child(hsRoot, 'label') || child(qt, 'label');
      c.label = {
        enabled: flag(lab, 'enabled', 1), width: int(lab, 'width', 180, 0, 4096), height: int(lab, 'height', 20, 0, 4096),
        textcolor: color(lab, 'textcolor', '#000000'), background: flag(lab, 'background', 1),
        backgroundcolor: color(lab, 'backgroundcolor', '#ffffff'), border: flag(lab, 'border', 1),
        bordercolor: color(lab, 'bordercolor', '#000000'), borderradius: int(lab, 'borderradius', 1, 0, 1000),
        wordwrap: flag(lab, 'wordwrap', 1), textalpha: num(lab, 'textalpha', 1, 0, 1),
        backgroundalpha: num(lab, 'backgroundalpha', 1, 0, 1), borderalpha: num(lab, 'borderalpha', 1, 0, 1)
      };
      var ps = child(hsRoot, 'polystyle');
      c.polystyle = { mode: int(ps, 'mode', 0, -1, 3), backgroundcolor: color(ps, 'backgroundcolor', '#0000ff'),
        bordercolor: color(ps, 'bordercolor', '#0000ff'), backgroundalpha: num(ps, 'backgroundalpha', 0.25, 0, 1),
        borderalpha: num(ps, 'borderalpha', 1, 0, 1) };
      children(hsRoot, 'hotspot').forEach(function (h) {
        var hs = emptyHotspot();
        hs.id = text(h, 'id'); hs.skinid = text(h, 'skinid'); hs.reuse = int(h, 'reuse', 0, 0, 7);
        hs.title = text(h, 'title'); hs.description = text(h, 'description'); hs.url = text(h, 'url'); hs.target = text(h, 'target');
        hs.vector = text(h, 'vector');
        hs.customimage = text(h, 'customimage');
        hs.customimagewidth = int(h, 'customimagewidth', 0, 0, 100000);
        hs.customimageheight = int(h, 'customimageheight', 0, 0, 100000);
        hs.customProperties = {};
        children(h, 'custompropertyvalue').forEach(function (p) { hs.customProperties[text(p, 'variablename')] = text(p, 'value'); });
        hs.locations = children(h, 'location').map(function (l) {
          return { column: int(l, 'column', 0, 0, MAX_GRID), row: int(l, 'row', 0, 0, MAX_GRID), state: int(l, 'state', 0, 0, MAX_GRID),
            x: num(l, 'x', NaN), y: num(l, 'y', NaN) };
        }).filter(function (l) { return isFinite(l.x) && isFinite(l.y); });
        c.hotspots.push(hs);
      });
      children(hsRoot, 'polyhotspot').forEach(function (h) {
        var p = { id: text(h, 'id'), title: text(h, 'title'), description: text(h, 'description'), url: text(h, 'url'),
          target: text(h, 'target'), reuse: int(h, 'reuse', 0, 0, 7), skinid: '', customProperties: {},
          ownColors: h.hasAttribute('backgroundcolor') || h.hasAttribute('bordercolor'),
          backgroundcolor: color(h, 'backgroundcolor', null), bordercolor: color(h, 'bordercolor', null),
          backgroundalpha: num(h, 'backgroundalpha', NaN, 0, 1), borderalpha: num(h, 'borderalpha', NaN, 0, 1),
          polygons: [] };
        children(h, 'custompropertyvalue').forEach(function (q) { p.customProperties[text(q, 'variablename')] = text(q, 'value'); });
        children(h, 'polygon').forEach(function (g) {
          var loc = { column: int(g, 'column', 0, 0, MAX_GRID), row: int(g, 'row', 0, 0, MAX_GRID), state: int(g, 'state', 0, 0, MAX_GRID), shapes: [] };
          text(g, 'vertices').split('|').forEach(function (shape) {
            var pts = [];
            shape.split(';').forEach(function (pt) {
              var xy = pt.split(',');
              if (xy.length !== 2) return;
              var x = parseFloat(xy[0]), y = parseFloat(xy[1]);
              if (isFinite(x) && isFinite(y) && Math.abs(x) < 1000 && Math.abs(y) < 1000) pts.push(x, y);
            });
            if (pts.length >= 6 && loc.shapes.length < 64) loc.shapes.push(pts.slice(0, 2000));
          });
          if (loc.shapes.length) p.polygons.push(loc);
        });
        c.polys.push(p);
      });
      var tr = child(root, 'translations');
      if (tr) {
        var js = child(tr, 'json');
        if (js) {
          try {
            c.translationsJson = JSON.parse(js.textContent);
          } catch (e) {
            c.translationsJson = null;
          }
        }
        c.projectTranslations = children(tr, 'projecttranslation').map(function (t) {
          return { langCode: text(t, 'langcode'), langName: text(t, 'langname') };
        });
      }
      return c;
    }

    /* ---------- install a configuration ---------- */
    function install(c, base) {
      /* Everything of the previous configuration goes first. */
      if (cfg) me.triggerEvent('hotspotsremoved');
      clearHotspots();
      releaseImages();
      stopAutorotateInternal();
      cfg = c;
      basePath = base || '';
      me.isLoaded = false;
      imagesReadyFired = false;
      startDrawn = false;

      var ud = me.userdata;
      var k;
      for (k in c.userdata) ud[k] = c.userdata[k];
      ud.nodeid = '';
      ud.customnodeid = '';
      if (!Array.isArray(ud.tags)) ud.tags = [];
      ud.tags.length = 0;
      ud.customProperties = c.userdataProps;
      customProps = c.customProps;

      /* The project's translations come first; the skin's are merged in after them. */
      var skinTr = translations;
      translations = { languages: [], translations: {}, projectLanguage: '' };
      if (c.translationsJson) mergeTranslations(c.translationsJson);
      if (skinTr && skinTr.fromSkin) mergeTranslations(skinTr.fromSkin);
      translations.fromSkin = skinTr ? skinTr.fromSkin : null;
      projectTranslations = c.projectTranslations;
      /* Until the skin or the page picks one, the visitor's own language when the project has it. */
      if (!me.languageSet) language = visitorLanguage(c);

      var inp = c.input;
      grid.columns = inp ? inp.columns : 1;
      grid.rows = inp ? inp.rows : 1;
      grid.states = inp ? inp.states : 1;
      setupImages(inp);

      var v = c.view;
      column = v.column < grid.columns ? v.column : 0;
      row = v.row < grid.rows ? v.row : 0;
      vstate = v.state < grid.states ? v.state : 0;
      posX = column + 0.5;
      posY = row + 0.5;
      viewMode = 0;
      polyMode = c.polystyle.mode;
      zoomMin = v.zoomMin;
      zoom = v.zoomDefault;
      centerX = imgW / 2 + v.centerx;
      centerY = imgH / 2 + v.centery;
      defaultView = { column: column, row: row, state: vstate, zoom: zoom, cx: centerX, cy: centerY };
      viewDiv.style.background = v.background ? v.backgroundcolor : 'transparent';
      nameView();
      viewDiv.style.touchAction = touchActionFor();

      buildPolygons();
      updateGeometry();
      zoom = clamp(zoom, zoomMin, zoomMax);
      clampCenter();
      placePreview();
      watchNearView();
      viewShownAt = now();
      dirty = true;
      scheduleNeeded = true;
      buildMenu();

      me.isLoaded = true;
      me.triggerEvent('configloaded');
      me.triggerEvent('viewerinit');
      me.triggerEvent('changenode');
      /* The start view's requests go out before the skin builds its hotspots; a state given
         before the configuration picks the view first. */
      if (!pendingState && scheduleNeeded && !geometryDirty) schedule();
      buildPointHotspots();
      if (pendingState) {
        var s = pendingState;
        pendingState = null;
        me.setPlayerState(s);
      }
      me.triggerEvent('positionchanged');
      me.triggerEvent('viewstatechanged');
      startAutorotateFromConfig();
      /* Or now, rather than a frame later. */
      if (scheduleNeeded && !geometryDirty) schedule();
      requestFrame();
      if (!inp || !levels.length) fireImagesReady();
      else if (!canvasUsed) prepareCanvas();
    }

    /* ---------- images ---------- */
    function setupImages(inp) {
      levels = [];
      views = [];
      aliases = {};
      imgW = imgH = natW = natH = 0;
      if (!inp) return;
      aliases = inp.aliases;
      var ts = inp.tilesize;
      /* The tiler cuts at 512 below 30 pixels. */
      tileSize = ts < 30 ? 512 : ts;
      /* JPEG views have no transparency: a whole level covers what lies under it. */
      opaqueTiles = /\.jpe?g$/i.test(inp.tiled ? inp.tileurl : '.' + inp.ext);
      overlap = inp.overlap;
      bias = inp.bias;
      budgetRaw = inp.memraw * MIB;
      budgetBmp = inp.membmp * MIB;
      queueRaw = inp.queueraw;
      queueBmp = inp.queuebmp;
      var aspect = 0;
      if (inp.width > 0 && inp.height > 0) aspect = inp.height / inp.width;
      else if (inp.windowwidth > 0 && inp.windowheight > 0) aspect = inp.windowheight / inp.windowwidth;
      if (inp.tiled) {
        var ls = inp.levels.length ? inp.levels : (inp.width > 0 ? [{ w: inp.width, h: inp.height, preload: true }] : []);
        ls.forEach(function (l) {
          var h = l.h > 0 ? l.h : Math.round(l.w * (aspect || 1));
          if (h <= 0 || h > MAX_IMAGE_SIDE) return;
          levels.push({ w: l.w, h: h, tileW: tileSize, tileH: tileSize, cols: Math.ceil(l.w / tileSize), rows: Math.ceil(h / tileSize),
            single: false, preload: !!l.preload });
        });
        levels.sort(function (a, b) { return b.w - a.w; });
        if (levels.length && !levels.some(function (l) { return l.preload; })) levels[levels.length - 1].preload = true;
      } else if (inp.width > 0) {
        var hh = inp.height > 0 ? inp.height : Math.round(inp.width * (aspect || 1));
        if (hh > 0) levels.push({ w: inp.width, h: hh, tileW: inp.width, tileH: hh, cols: 1, rows: 1, single: true, preload: true });
      }
      if (!levels.length) return;
      imgW = levels[0].w;
      imgH = levels[0].h;
      natW = inp.windowwidth > 0 ? inp.windowwidth : imgW;
      natH = inp.windowheight > 0 ? inp.windowheight : Math.round(natW * imgH / imgW);
      for (var i = 0; i < levels.length; i++) levels[i].index = i;
      buildPreloadList();
    }

    function flatIndex(c, r, s) {
      return c + r * grid.columns + s * grid.columns * grid.rows;
    }
    function viewRecord(c, r, s) {
      var f = flatIndex(c, r, s);
      var v = views[f];
      if (!v) {
        v = views[f] = { c: c, r: r, s: s, levels: new Array(levels.length), src: null };
        var a = aliases[c + '.' + r + '.' + s + '.0'];
        if (a) {
          var p = a.split('.');
          v.src = { c: +p[0], r: +p[1], s: +p[2] };
        }
      }
      return v;
    }
    function tileEntry(v, li, tx, ty) {
      var lv = levels[li];
      var arr = v.levels[li];
      if (!arr) arr = v.levels[li] = new Array(lv.cols * lv.rows);
      var k = ty * lv.cols + tx;
      var e = arr[k];
      if (!e) {
        e = arr[k] = { view: v, li: li, tx: tx, ty: ty, url: '', state: ST_NONE, raw: null, rawSize: 0, bmp: null, bmpSize: 0,
          lastUse: 0, waiters: 0 };
      }
      return e;
    }
    function tileUrl(e) {
      var v = e.view;
      var src = v.src || v;
      var inp = cfg.input;
      if (levels[e.li].single) {
        return resolveUrl(basePath, inp.imagepath + '/img_' + src.s + '_' + src.r + '_' + src.c + '.' + inp.ext);
      }
      var flat = String(flatIndex(src.c, src.r, src.s));
      return resolveUrl(basePath, expandPattern(inp.tileurl, { c: flat, s: flat, r: e.li, l: levels.length - 1 - e.li, x: e.tx, y: e.ty }));
    }

    function buildPreloadList() {
      preloadList = [];
      preloadDone = 0;
      preloadTotal = 0;
      var inp = cfg && cfg.input;
      if (!inp || !inp.preload || !levels.length) return;
      var pl = levels.length - 1;
      for (var i = levels.length - 1; i >= 0; i--) {
        if (levels[i].preload) { pl = i; break; }
      }
      var lv = levels[pl];
      if (lv.cols * lv.rows > MAX_TILES_PER_VIEW) return;
      var v0 = cfg.view;
      var sc = v0.column < grid.columns ? v0.column : 0;
      var sr = v0.row < grid.rows ? v0.row : 0;
      var ss = v0.state < grid.states ? v0.state : 0;
      var order = [];
      /* Outward from the start column, the start row and state first. */
      var s, r, d, cols = [];
      cols.push(sc);
      for (d = 1; cols.length < grid.columns; d++) {
        if (sc + d < grid.columns) cols.push(sc + d);
        if (cols.length < grid.columns && sc - d >= 0) cols.push(sc - d);
        if (d > grid.columns) break;
      }
      var rowsOrder = [sr], statesOrder = [ss];
      for (r = 0; r < grid.rows; r++) if (r !== sr) rowsOrder.push(r);
      for (s = 0; s < grid.states; s++) if (s !== ss) statesOrder.push(s);
      for (var si = 0; si < statesOrder.length; si++) {
        for (var ri = 0; ri < rowsOrder.length; ri++) {
          for (var ci = 0; ci < cols.length; ci++) order.push([cols[ci], rowsOrder[ri], statesOrder[si]]);
        }
      }
      for (var o = 0; o < order.length; o++) {
        var v = viewRecord(order[o][0], order[o][1], order[o][2]);
        for (var ty = 0; ty < lv.rows; ty++) {
          for (var tx = 0; tx < lv.cols; tx++) {
            var e = tileEntry(v, pl, tx, ty);
            e.preload = true;
            preloadList.push(e);
          }
        }
      }
      preloadTotal = preloadList.length;
    }

    function releaseImages() {
      for (var i = 0; i < views.length; i++) {
        var v = views[i];
        if (!v) continue;
        for (var l = 0; l < v.levels.length; l++) {
          var arr = v.levels[l];
          if (!arr) continue;
          for (var k = 0; k < arr.length; k++) {
            var e = arr[k];
            if (!e) continue;
            e.dead = true;
            if (e.bmp && e.bmp.close) e.bmp.close();
            e.bmp = null;
            e.raw = null;
          }
        }
      }
      views = [];
      rawTotal = 0;
      bmpTotal = 0;
      preloadList = [];
      preloadDone = preloadTotal = 0;
    }

    /* The drawn image: rectangle of the largest image's pixels in CSS pixels of the picture. */
    var geo = { scale: 1, x: 0, y: 0, w: 0, h: 0 };
    function baseScale() {
      if (!imgW || !imgH || !viewW || !viewH) return 1;
      switch (cfg ? cfg.view.imagescaling : 1) {
        case 0: return natW / imgW;
        case 2: return Math.max(viewW / imgW, viewH / imgH);
        case 3: return viewW / imgW;
        case 4: return viewH / imgH;
        default: return Math.min(viewW / imgW, viewH / imgH);
      }
    }
    function updateZoomLimits() {
      if (!cfg) return;
      var v = cfg.view;
      zoomMin = v.zoomMin;
      var s0 = baseScale();
      if (v.zoomMaxPixel !== null) {
        /* One pixel of the largest image covers at most maxpixel CSS pixels. */
        zoomMax = s0 > 0 ? v.zoomMaxPixel / s0 : 1;
      } else {
        zoomMax = v.zoomMax !== null ? v.zoomMax : 1;
      }
      if (!isFinite(zoomMax) || zoomMax < zoomMin) zoomMax = zoomMin;
    }
    function clampCenter() {
      if (!imgW) return;
      var s = baseScale() * zoom;
      var halfW = viewW / 2 / s, halfH = viewH / 2 / s;
      /* An image larger than the picture covers it; a smaller one stays centred. */
      if (imgW * s <= viewW) centerX = imgW / 2;
      else centerX = clamp(centerX, halfW, imgW - halfW);
      if (imgH * s <= viewH) centerY = imgH / 2;
      else centerY = clamp(centerY, halfH, imgH - halfH);
    }
    function computeGeo() {
      var s = baseScale() * zoom;
      geo.scale = s;
      geo.w = imgW * s;
      geo.h = imgH * s;
      geo.x = viewW / 2 - centerX * s;
      geo.y = viewH / 2 - centerY * s;
    }

    function updateGeometry() {
      var w = container.clientWidth, h = container.clientHeight;
      var changed = w !== contW || h !== contH;
      contW = w;
      contH = h;
      var l = marginPx(margins.left, w), t = marginPx(margins.top, h), r = marginPx(margins.right, w), b = marginPx(margins.bottom, h);
      viewDiv.style.left = l + 'px';
      viewDiv.style.top = t + 'px';
      viewDiv.style.right = r + 'px';
      viewDiv.style.bottom = b + 'px';
      var vw = Math.max(0, w - l - r), vh = Math.max(0, h - t - b);
      if (vw !== viewW || vh !== viewH) changed = true;
      viewW = vw;
      viewH = vh;
      var ratio = window.devicePixelRatio || 1;
      if (ratio !== dpr) {
        dpr = ratio;
        changed = true;
      }
      var cw = Math.max(1, Math.round(viewW * dpr)), ch = Math.max(1, Math.round(viewH * dpr));
      if (canvas.width !== cw || canvas.height !== ch) {
        canvas.width = cw;
        canvas.height = ch;
        changed = true;
      }
      updateZoomLimits();
      zoom = clamp(zoom, zoomMin, zoomMax);
      clampCenter();
      geometryDirty = false;
      dirty = true;
      scheduleNeeded = true;
      return changed;
    }
    function marginPx(m, total) {
      if (!m) return 0;
      if (typeof m === 'object') return m.unit === '%' ? Math.round(total * (+m.value || 0) / 100) : Math.round(+m.value || 0);
      return Math.round(+m || 0);
    }

    /* Smallest level that is drawn at most 1.1 times enlarged in device pixels (a softer picture
       shows at once): the bias moves the switch between exact size (0) and that limit (0.4 and
       up); a negative bias asks for a level larger than drawn. */
    function levelNeed(drawnDevice) {
      return bias >= 0 ? drawnDevice / (1 + 0.25 * Math.min(bias, 0.4)) : drawnDevice * (1 - bias);
    }
    function targetLevel() {
      if (!levels.length) return -1;
      var need = levelNeed(geo.w * dpr);
      var pick = 0;
      for (var i = levels.length - 1; i >= 0; i--) {
        if (levels[i].w >= need) { pick = i; break; }
      }
      /* A level with more visible tiles than any screen needs is a broken configuration: use a coarser one. */
      while (pick < levels.length - 1 && visibleTileCount(pick) > MAX_TILES_PER_VIEW) pick++;
      if (visibleTileCount(pick) > MAX_TILES_PER_VIEW) return -1;
      return pick;
    }
    var vis = { x0: 0, y0: 0, x1: -1, y1: -1 };
    function visibleRange(li) {
      var lv = levels[li];
      var f = lv.w / imgW;
      var fy = lv.h / imgH;
      var ix0 = Math.max(0, -geo.x / geo.scale), iy0 = Math.max(0, -geo.y / geo.scale);
      var ix1 = Math.min(imgW, (viewW - geo.x) / geo.scale), iy1 = Math.min(imgH, (viewH - geo.y) / geo.scale);
      if (ix1 <= ix0 || iy1 <= iy0) {
        vis.x0 = 0; vis.y0 = 0; vis.x1 = -1; vis.y1 = -1;
        return vis;
      }
      vis.x0 = clamp(Math.floor(ix0 * f / lv.tileW), 0, lv.cols - 1);
      vis.x1 = clamp(Math.ceil(ix1 * f / lv.tileW) - 1, 0, lv.cols - 1);
      vis.y0 = clamp(Math.floor(iy0 * fy / lv.tileH), 0, lv.rows - 1);
      vis.y1 = clamp(Math.ceil(iy1 * fy / lv.tileH) - 1, 0, lv.rows - 1);
      return vis;
    }
    function visibleTileCount(li) {
      var r = visibleRange(li);
      return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
    }

    /* ---------- loading ---------- */
    function schedule() {
      scheduleNeeded = false;
      if (!cfg || !levels.length || !viewW || !viewH || !nearView) return;
      computeGeo();
      wanted.length = 0;
      wantedDisplay.length = 0;
      var v = viewRecord(column, row, vstate);
      var tl = targetLevel();
      var pl = preloadLevel();
      /* Views flashed past while dragging fetch nothing: the drawn level once the pointer rests. */
      var steady = !dragging || now() - lastMoveAt > 300;
      /* The coarse level of the shown view is part of the preload; without preload only the drawn level is fetched. */
      if (pl >= 0 && (cfg.input.preload || pl === tl)) addVisible(v, pl);
      if (tl >= 0 && tl !== pl && steady) addVisible(v, tl);
      if (fade && fade.from) {
        var fv = viewRecord(fade.from.c, fade.from.r, fade.from.s);
        if (pl >= 0) addVisible(fv, pl);
      }
      var before = tilesPending;
      tilesPending = false;
      if (tl >= 0) {
        var r = visibleRange(tl);
        for (var ty = r.y0; ty <= r.y1; ty++) {
          for (var tx = r.x0; tx <= r.x1; tx++) {
            if (tileEntry(v, tl, tx, ty).state !== ST_READY && tileEntry(v, tl, tx, ty).state !== ST_FAILED) tilesPending = true;
          }
        }
      }
      if (tilesPending && !before) me.triggerEvent('tilesrequested');
      if (!tilesPending && before) me.triggerEvent('tilesready');
      pump();
    }
    function preloadLevel() {
      for (var i = levels.length - 1; i >= 0; i--) if (levels[i].preload) return visibleTileCount(i) <= MAX_TILES_PER_VIEW ? i : -1;
      return -1;
    }
    function addVisible(v, li) {
      var r = visibleRange(li);
      for (var ty = r.y0; ty <= r.y1; ty++) {
        for (var tx = r.x0; tx <= r.x1; tx++) {
          var e = tileEntry(v, li, tx, ty);
          wanted.push(e);
          wantedDisplay.push(e);
        }
      }
    }
    function pump() {
      var i, e;
      /* Decode what the picture needs first, then the preloaded coarse views. */
      for (i = 0; i < wantedDisplay.length && decoding < queueBmp; i++) {
        e = wantedDisplay[i];
        if (e.state === ST_RAW) decode(e);
      }
      var shownPending = false;
      for (i = 0; i < wanted.length; i++) {
        e = wanted[i];
        if (e.state === ST_NONE && inflight < queueRaw) fetchEntry(e, true);
        if (e.state !== ST_READY && e.state !== ST_FAILED) shownPending = true;
      }
      /* Other views wait until the shown one is ready to draw, and at first until the start view was
         drawn: they would share its connections, its decoders and the main thread. */
      if (shownPending || !startDrawn) return;
      if (inflight < queueRaw) {
        for (i = 0; i < preloadList.length && inflight < queueRaw; i++) {
          e = preloadList[i];
          if (e.state === ST_NONE) fetchEntry(e, false);
        }
      }
      if (decoding < queueBmp && bmpTotal < budgetBmp * 0.9) {
        for (i = 0; i < preloadList.length && decoding < queueBmp; i++) {
          e = preloadList[i];
          if (e.state === ST_RAW) decode(e);
        }
      }
    }
    function fetchEntry(e, forDisplay) {
      if (!e.url) e.url = tileUrl(e);
      e.state = ST_LOADING;
      inflight++;
      requestedUrls++;
      var serial = loadSerial;
      if (useFetch) {
        fetch(e.url, { credentials: 'same-origin' }).then(function (res) {
          if (!res.ok) throw new Error('HTTP ' + res.status);
          return res.blob();
        }).then(function (blob) {
          inflight--;
          if (e.dead || serial !== loadSerial) {
            /* A request of a replaced configuration frees its place in the queue. */
            scheduleNeeded = true;
            requestFrame();
            return;
          }
          e.raw = blob;
          e.rawSize = blob.size;
          rawTotal += blob.size;
          e.state = ST_RAW;
          loaded(e);
          trimRaw();
        }).catch(function () {
          if (e.state === ST_LOADING) inflight--;
          failed(e, serial);
        });
      } else {
        /* Pages opened from disk: the browser refuses fetch there, an image element still loads. */
        var img = new Image();
        img.onload = function () {
          inflight--;
          if (e.dead || serial !== loadSerial) {
            scheduleNeeded = true;
            requestFrame();
            return;
          }
          e.raw = img;
          e.rawSize = 0;
          e.state = ST_RAW;
          loaded(e);
        };
        img.onerror = function () {
          inflight--;
          failed(e, serial);
        };
        img.src = e.url;
      }
    }
    function failed(e, serial) {
      scheduleNeeded = true;
      requestFrame();
      if (e.dead || serial !== loadSerial) return;
      /* No retry: the view keeps the best image at hand. */
      e.state = ST_FAILED;
      if (e.preload) progressPreload();
      scheduleNeeded = true;
      dirty = true;
      requestFrame();
    }
    function loaded(e) {
      if (e.preload) progressPreload();
      /* The shown view decodes on arrival, not a frame later. */
      if (shownEntry(e) && decoding < queueBmp) decode(e);
      scheduleNeeded = true;
      requestFrame();
    }
    function progressPreload() {
      preloadDone++;
      if (preloadTotal) me.triggerEvent('downloadprogress', { loaded: preloadDone, total: preloadTotal });
    }
    function decode(e) {
      e.state = ST_DECODING;
      decoding++;
      var serial = loadSerial;
      var done = function (bmp) {
        decoding--;
        if (e.dead || serial !== loadSerial) {
          if (bmp && bmp.close && bmp !== e.raw) bmp.close();
          scheduleNeeded = true;
          requestFrame();
          return;
        }
        e.bmp = bmp;
        e.bmpSize = (bmp.width || 1) * (bmp.height || 1) * 4;
        bmpTotal += e.bmpSize;
        e.state = ST_READY;
        e.lastUse = frameStamp;
        dirty = true;
        scheduleNeeded = true;
        trimBmp();
        requestFrame();
      };
      var fail = function () {
        decoding--;
        failed(e, serial);
      };
      if (e.raw instanceof Blob) {
        createImageBitmap(e.raw).then(done, fail);
      } else if (e.raw && e.raw.decode) {
        e.raw.decode().then(function () { done(e.raw); }, function () { done(e.raw); });
      } else if (e.raw) {
        done(e.raw);
      } else {
        fail();
      }
    }
    function shownEntry(e) {
      return e.view.c === column && e.view.r === row && e.view.s === vstate;
    }
    function collect(filter) {
      var out = [];
      for (var i = 0; i < views.length; i++) {
        var v = views[i];
        if (!v) continue;
        for (var l = 0; l < v.levels.length; l++) {
          var arr = v.levels[l];
          if (!arr) continue;
          for (var k = 0; k < arr.length; k++) if (arr[k] && filter(arr[k])) out.push(arr[k]);
        }
      }
      return out.sort(function (a, b) { return a.lastUse - b.lastUse; });
    }
    /* Least recently drawn first, never the shown view. */
    function trimBmp() {
      if (bmpTotal <= budgetBmp) return;
      var list = collect(function (e) { return e.state === ST_READY && !shownEntry(e); });
      for (var i = 0; i < list.length && bmpTotal > budgetBmp; i++) {
        var e = list[i];
        bmpTotal -= e.bmpSize;
        if (e.bmp && e.bmp.close) e.bmp.close();
        e.bmp = null;
        e.bmpSize = 0;
        e.state = e.raw ? ST_RAW : ST_NONE;
      }
    }
    function trimRaw() {
      if (rawTotal <= budgetRaw) return;
      var list = collect(function (e) { return e.raw && e.rawSize && e.state !== ST_DECODING && !shownEntry(e); });
      for (var i = 0; i < list.length && rawTotal > budgetRaw; i++) {
        var e = list[i];
        rawTotal -= e.rawSize;
        e.raw = null;
        e.rawSize = 0;
        if (e.state === ST_RAW) e.state = ST_NONE;
      }
    }
    me.getMemoryUse = function () {
      return { raw: rawTotal, bmp: bmpTotal, inflight: inflight, decoding: decoding, requests: requestedUrls };
    };

    /* ---------- drawing ---------- */
    function drawView(c, r, s, alpha) {
      var v = viewRecord(c, r, s);
      var tl = targetLevel();
      if (tl < 0) return false;
      var drew = false;
      ctx.globalAlpha = alpha;
      /* Coarse levels under the fine one, so a half-loaded level never shows holes; an opaque fine
         level that is whole hides them, so they are not drawn (half the canvas work). */
      var from = alpha === 1 && opaqueTiles && levelWhole(v, tl) ? tl : levels.length - 1;
      for (var li = from; li >= tl; li--) {
        if (li !== tl && !levels[li].preload && li !== tl + 1) continue;
        if (visibleTileCount(li) > MAX_TILES_PER_VIEW) continue;
        if (drawLevel(v, li)) drew = true;
      }
      ctx.globalAlpha = 1;
      return drew;
    }
    /* Whether a visible tile of a level passes the test (a tile never made comes as undefined). */
    function someVisible(v, li, test) {
      var arr = v.levels[li];
      var lv = levels[li];
      var r = visibleRange(li);
      for (var ty = r.y0; ty <= r.y1; ty++) {
        for (var tx = r.x0; tx <= r.x1; tx++) {
          if (test(arr ? arr[ty * lv.cols + tx] : undefined)) return true;
        }
      }
      return false;
    }
    function notDrawable(e) {
      return !e || e.state !== ST_READY || !e.bmp;
    }
    function isDecoding(e) {
      return !!e && e.state === ST_DECODING;
    }
    function levelWhole(v, li) {
      return !!v.levels[li] && visibleTileCount(li) > 0 && !someVisible(v, li, notDrawable);
    }
    function decodePending(v, li) {
      return li >= 0 && someVisible(v, li, isDecoding);
    }
    function drawLevel(v, li) {
      var lv = levels[li];
      var arr = v.levels[li];
      if (!arr) return false;
      var r = visibleRange(li);
      var sx = geo.w / lv.w * dpr, sy = geo.h / lv.h * dpr;
      var ox = geo.x * dpr, oy = geo.y * dpr;
      var ov = lv.single ? 0 : overlap;
      var any = false;
      for (var ty = r.y0; ty <= r.y1; ty++) {
        for (var tx = r.x0; tx <= r.x1; tx++) {
          var e = arr[ty * lv.cols + tx];
          if (!e || e.state !== ST_READY || !e.bmp) continue;
          var x0 = tx * lv.tileW, y0 = ty * lv.tileH;
          var w = Math.min(lv.tileW, lv.w - x0), h = Math.min(lv.tileH, lv.h - y0);
          /* Edges snapped to device pixels: neighbouring tiles meet without a seam. */
          var dx0 = Math.round(ox + x0 * sx), dy0 = Math.round(oy + y0 * sy);
          var dx1 = Math.round(ox + (x0 + w) * sx), dy1 = Math.round(oy + (y0 + h) * sy);
          var bw = e.bmp.width, bh = e.bmp.height;
          var srcW = Math.min(w, bw - ov), srcH = Math.min(h, bh - ov);
          if (srcW <= 0 || srcH <= 0) continue;
          if (lv.single) ctx.drawImage(e.bmp, 0, 0, bw, bh, dx0, dy0, dx1 - dx0, dy1 - dy0);
          else ctx.drawImage(e.bmp, ov, ov, srcW, srcH, dx0, dy0, dx1 - dx0, dy1 - dy0);
          e.lastUse = frameStamp;
          any = true;
        }
      }
      return any;
    }
    /* Making the canvas's backing store is the largest part of the first picture's main-thread work
       (it grows with the canvas). It is made right after the start tiles are asked for, while they
       are on their way: an idle callback came only once their answers were arriving and held them
       up. The canvas is not in the page yet, so the empty canvas is not sent to the screen meanwhile.
       A first picture that comes sooner makes it itself. */
    function prepareCanvas() {
      setTimeout(function () {
        if (!canvasUsed && !destroyed) ctx.setTransform(1, 0, 0, 1, 0, 0);
      }, 0);
    }
    function draw() {
      dirty = false;
      if (!cfg || !levels.length) {
        /* A canvas never drawn on costs the page nothing; clearing it would make it paint. */
        if (canvasUsed) ctx.clearRect(0, 0, canvas.width, canvas.height);
        return;
      }
      computeGeo();
      if (!viewHasImage(column, row, vstate) && !(fade && fade.from)) {
        /* Nothing of this view yet: keep what is on screen rather than flash empty. */
        return;
      }
      /* The first picture waits while start tiles that arrived are being decoded: each drawn frame
         costs the page an upload of the whole canvas, and the coarse level alone would stand for
         a few milliseconds only. Tiles still on their way do not hold it. */
      if (!canvasUsed && !(fade && fade.from) && decodePending(viewRecord(column, row, vstate), targetLevel())) return;
      if (!canvasUsed) {
        viewDiv.insertBefore(canvas, polyLayer);
        if (previewImg && previewImg.parentNode) previewImg.parentNode.removeChild(previewImg);
        previewImg = null;
      }
      canvasUsed = true;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      if (fade && fade.from) {
        var t = clamp((now() - fade.start) / fade.duration, 0, 1);
        drawView(fade.from.c, fade.from.r, fade.from.s, 1);
        drawView(column, row, vstate, t);
        if (t >= 1) fade = null;
        else dirty = true;
      } else {
        drawView(column, row, vstate, 1);
      }
    }
    function viewHasImage(c, r, s) {
      var v = views[flatIndex(c, r, s)];
      if (!v) return false;
      for (var l = 0; l < v.levels.length; l++) {
        var arr = v.levels[l];
        if (!arr) continue;
        for (var k = 0; k < arr.length; k++) if (arr[k] && arr[k].state === ST_READY) return true;
      }
      return false;
    }
    function viewComplete() {
      computeGeo();
      var tl = targetLevel();
      if (tl < 0) return true;
      var v = viewRecord(column, row, vstate);
      var r = visibleRange(tl);
      for (var ty = r.y0; ty <= r.y1; ty++) {
        for (var tx = r.x0; tx <= r.x1; tx++) {
          var st = tileEntry(v, tl, tx, ty).state;
          if (st !== ST_READY && st !== ST_FAILED) return false;
        }
      }
      return true;
    }
    function checkImagesReady() {
      if (imagesReadyFired || !cfg) return;
      if (levels.length && !viewComplete()) return;
      if (!startDrawn) {
        startDrawn = true;
        scheduleNeeded = true;
      }
      for (var i = 0; i < me.checkLoaded.length; i++) {
        var x = me.checkLoaded[i];
        if (x && x.tagName === 'IMG' && !x.complete) return;
        if (x && x.querySelectorAll) {
          var imgs = x.querySelectorAll('img');
          for (var j = 0; j < imgs.length; j++) if (!imgs[j].complete) return;
        }
      }
      fireImagesReady();
    }
    function fireImagesReady() {
      if (imagesReadyFired) return;
      imagesReadyFired = true;
      /* The frame that drew the whole start view: what page speed tools and our bench time. */
      if (window.performance && performance.mark) performance.mark('rundivo-first-view');
      me.triggerEvent('imagesready');
    }

    /* ---------- frame loop ---------- */
    var rafId = 0;
    var lastFrame = 0;
    function requestFrame() {
      if (!rafId && !destroyed) rafId = requestAnimationFrame(frame);
    }
    function frame(t) {
      rafId = 0;
      frameStamp++;
      var dt = lastFrame ? Math.min(100, t - lastFrame) : 16;
      lastFrame = t;
      if ((window.devicePixelRatio || 1) !== dpr) geometryDirty = true;
      if (geometryDirty) {
        if (updateGeometry()) {
          placeHotspots();
          placePreview();
          me.triggerEvent('sizechanged');
        }
      }
      stepMotion(dt);
      if (scheduleNeeded) schedule();
      if (dirty) draw();
      if (hotspotsDirty) placeHotspots();
      if (!imagesReadyFired) checkImagesReady();
      me.triggerEvent('timer');
      requestFrame();
    }

    /* ---------- view changes ---------- */
    function setView(c, r, s, fromUser) {
      c = grid.columns > 0 ? clamp(c | 0, 0, grid.columns - 1) : 0;
      r = grid.rows > 0 ? clamp(r | 0, 0, grid.rows - 1) : 0;
      s = grid.states > 0 ? clamp(s | 0, 0, grid.states - 1) : 0;
      var changed = c !== column || r !== row;
      var stateChanged = s !== vstate;
      if (!changed && !stateChanged) return;
      column = c;
      row = r;
      vstate = s;
      viewShownAt = now();
      dirty = true;
      scheduleNeeded = true;
      hotspotsDirty = true;
      if (changed) me.triggerEvent('positionchanged');
      if (stateChanged) me.triggerEvent('viewstatechanged');
      requestFrame();
    }
    function applyPos() {
      var ctl = cfg ? cfg.control : null;
      var c, r;
      if (!ctl || ctl.wrapx) {
        posX = mod(posX, grid.columns);
        c = Math.floor(posX);
      } else {
        posX = clamp(posX, 0, grid.columns - 1e-6);
        c = Math.floor(posX);
      }
      if (ctl && ctl.wrapy) {
        posY = mod(posY, grid.rows);
        r = Math.floor(posY);
      } else {
        posY = clamp(posY, 0, grid.rows - 1e-6);
        r = Math.floor(posY);
      }
      setView(c, r, vstate, true);
    }
    function turnBy(dc, dr) {
      posX += dc;
      posY += dr;
      applyPos();
    }

    /* ---------- zoom ---------- */
    function setZoomAt(z, px, py) {
      if (!cfg || !imgW) return;
      z = clamp(z, zoomMin, zoomMax);
      if (z === zoom) return;
      computeGeo();
      /* Keep the image point under the pointer where it is. */
      var ix = (px - geo.x) / geo.scale, iy = (py - geo.y) / geo.scale;
      zoom = z;
      var s = baseScale() * zoom;
      centerX = ix - (px - viewW / 2) / s;
      centerY = iy - (py - viewH / 2) / s;
      clampCenter();
      dirty = true;
      scheduleNeeded = true;
      hotspotsDirty = true;
      viewShownAt = now();
      me.triggerEvent('positionchanged');
      requestFrame();
    }
    function moveBy(dx, dy) {
      var s = baseScale() * zoom;
      centerX -= dx / s;
      centerY -= dy / s;
      clampCenter();
      dirty = true;
      scheduleNeeded = true;
      hotspotsDirty = true;
      me.triggerEvent('positionchanged');
      requestFrame();
    }

    /* ---------- input ---------- */
    var pointers = {};
    var pointerCount = 0;
    var drag = null;
    var pinch = null;
    var velocity = { x: 0, y: 0 };
    var inertia = false;
    var joystick = null;
    var viewRect = { left: 0, top: 0 };
    function touchActionFor() {
      /* With one row and no zoom a vertical swipe still scrolls the page. */
      if (!cfg) return 'none';
      if (grid.rows <= 1 && zoom <= zoomMin + 1e-9 && !cfg.control.swapxy && cfg.control.controller === 1) return 'pan-y';
      return 'none';
    }
    function activity() {
      lastActivity = Date.now();
      if (autorotate.active && !autorotate.paused) pauseAutorotateForInput();
    }
    function localPoint(e) {
      return { x: e.clientX - viewRect.left, y: e.clientY - viewRect.top };
    }
    function isSkinTarget(t) {
      return t && t !== me.divSkin && me.divSkin.contains(t);
    }
    function moveMode() {
      if (viewMode === 1) return true;
      return !!(cfg && cfg.control.automovemode && zoom > zoomMin + 1e-6);
    }

    container.addEventListener('pointerdown', function (e) {
      if (!cfg || isSkinTarget(e.target) || (e.button !== undefined && e.button > 0 && e.pointerType === 'mouse')) return;
      hideMenu();
      /* A tap beside the hotspot whose title shows puts the title away. */
      if (tappedHotspot) tappedHotspot.untap();
      var r = viewDiv.getBoundingClientRect();
      viewRect.left = r.left;
      viewRect.top = r.top;
      var p = localPoint(e);
      me.mouse.x = p.x;
      me.mouse.y = p.y;
      activity();
      me.triggerEvent('playerdown');
      try { viewDiv.focus({ preventScroll: true, focusVisible: false }); } catch (err) { /* focus is optional */ }
      if (cfg.control.lockedmouse) return;
      pointers[e.pointerId] = { x: p.x, y: p.y };
      pointerCount++;
      try { container.setPointerCapture(e.pointerId); } catch (err2) { /* capture is optional */ }
      inertia = false;
      velocity.x = velocity.y = 0;
      if (pointerCount === 2) {
        startPinch();
        drag = null;
        return;
      }
      if (pointerCount > 2) return;
      dragging = true;
      drag = { x: p.x, y: p.y, sx: p.x, sy: p.y, t: now(), moved: false, move: moveMode() };
      if (cfg.control.controller === 2) joystick = { x: p.x, y: p.y, dx: 0, dy: 0 };
      if (cfg.control.controller === 3) absolute(p);
      if (e.pointerType !== 'touch') e.preventDefault();
    });
    container.addEventListener('pointermove', function (e) {
      if (!cfg) return;
      var p = { x: e.clientX - viewRect.left, y: e.clientY - viewRect.top };
      if (!pointers[e.pointerId]) {
        if (!isSkinTarget(e.target)) {
          var r = viewDiv.getBoundingClientRect();
          viewRect.left = r.left;
          viewRect.top = r.top;
          me.mouse.x = e.clientX - r.left;
          me.mouse.y = e.clientY - r.top;
        }
        return;
      }
      pointers[e.pointerId].x = p.x;
      pointers[e.pointerId].y = p.y;
      lastMoveAt = now();
      restScheduled = false;
      me.mouse.x = p.x;
      me.mouse.y = p.y;
      activity();
      if (pinch && pointerCount >= 2) {
        updatePinch();
        return;
      }
      if (!drag) return;
      var dx = p.x - drag.x, dy = p.y - drag.y;
      var t = now();
      var dt = Math.max(1, t - drag.t);
      drag.x = p.x;
      drag.y = p.y;
      drag.t = t;
      if (Math.abs(p.x - drag.sx) + Math.abs(p.y - drag.sy) > 3) drag.moved = true;
      if (drag.move) {
        moveBy(dx, dy);
        velocity.x = 0.8 * velocity.x + 0.2 * (dx / dt);
        velocity.y = 0.8 * velocity.y + 0.2 * (dy / dt);
        return;
      }
      var ctl = cfg.control;
      if (ctl.controller === 2) {
        joystick.dx = p.x - joystick.x;
        joystick.dy = p.y - joystick.y;
        return;
      }
      if (ctl.controller === 3) {
        absolute(p);
        return;
      }
      var d = dragToTurn(dx, dy);
      velocity.x = 0.8 * velocity.x + 0.2 * (d.x / dt);
      velocity.y = 0.8 * velocity.y + 0.2 * (d.y / dt);
      turnBy(d.x, d.y);
    });
    function dragToTurn(dx, dy) {
      var ctl = cfg.control;
      if (ctl.swapxy) {
        var t = dx;
        dx = dy;
        dy = t;
      }
      /* Sensitivity 10 turns the object once for a drag across the player's width. */
      var k = ctl.sensitivity / 10;
      var cx = -dx / Math.max(1, viewW) * grid.columns * k;
      var cy = -dy / Math.max(1, viewH) * grid.rows * k;
      if (ctl.revx) cx = -cx;
      if (ctl.revy) cy = -cy;
      turnDelta.x = cx;
      turnDelta.y = cy;
      return turnDelta;
    }
    var turnDelta = { x: 0, y: 0 };
    function absolute(p) {
      var ctl = cfg.control;
      var fx = clamp(p.x / Math.max(1, viewW), 0, 0.999999), fy = clamp(p.y / Math.max(1, viewH), 0, 0.999999);
      if (ctl.swapxy) {
        var t = fx;
        fx = fy;
        fy = t;
      }
      if (ctl.revx) fx = 0.999999 - fx;
      if (ctl.revy) fy = 0.999999 - fy;
      posX = fx * grid.columns;
      posY = fy * grid.rows;
      applyPos();
    }
    function endPointer(e) {
      if (!pointers[e.pointerId]) return;
      delete pointers[e.pointerId];
      pointerCount = Math.max(0, pointerCount - 1);
      var wasDrag = drag;
      if (pinch && pointerCount < 2) {
        pinch = null;
        drag = null;
        dragging = false;
        viewDiv.style.touchAction = touchActionFor();
        scheduleNeeded = true;
        return;
      }
      if (pointerCount > 0) return;
      dragging = false;
      drag = null;
      joystick = null;
      scheduleNeeded = true;
      requestFrame();
      viewDiv.style.touchAction = touchActionFor();
      if (e.type === 'pointercancel') return;
      me.triggerEvent('playerup');
      if (wasDrag && !wasDrag.moved) {
        me.triggerEvent('playerclick');
      } else if (wasDrag && cfg && cfg.control.simulatemass && now() - wasDrag.t < 150 &&
                 (Math.abs(velocity.x) > 1e-4 || Math.abs(velocity.y) > 1e-4)) {
        inertia = true;
        inertiaMove = wasDrag.move;
      }
    }
    var inertiaMove = false;
    var lastMoveAt = 0;
    var restScheduled = false;
    container.addEventListener('pointerup', endPointer);
    container.addEventListener('pointercancel', endPointer);
    container.addEventListener('dblclick', function (e) {
      if (!cfg || isSkinTarget(e.target)) return;
      me.triggerEvent('playerdblclick');
      if (cfg.control.dblclickfullscreen) me.toggleFullscreen();
    });
    function startPinch() {
      var ids = Object.keys(pointers);
      var a = pointers[ids[0]], b = pointers[ids[1]];
      pinch = { d: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)), z: zoom };
      dragging = true;
    }
    function updatePinch() {
      var ids = Object.keys(pointers);
      var a = pointers[ids[0]], b = pointers[ids[1]];
      var d = Math.max(1, Math.hypot(a.x - b.x, a.y - b.y));
      if (cfg.control.lockedwheel) return;
      setZoomAt(pinch.z * d / pinch.d, (a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    container.addEventListener('wheel', function (e) {
      if (!cfg || isSkinTarget(e.target)) return;
      var ctl = cfg.control;
      if (ctl.lockedwheel || !ctl.trapwheel || !imgW) return;
      e.preventDefault();
      activity();
      var r = viewDiv.getBoundingClientRect();
      viewRect.left = r.left;
      viewRect.top = r.top;
      var dy = e.deltaY * (e.deltaMode === 1 ? 33 : (e.deltaMode === 2 ? 400 : 1));
      if (ctl.invertwheel) dy = -dy;
      var f = Math.exp(-dy * 0.0015 * (ctl.speedwheel || 1));
      setZoomAt(zoom * f, e.clientX - r.left, e.clientY - r.top);
      viewDiv.style.touchAction = touchActionFor();
    }, { passive: false });
    viewDiv.addEventListener('keydown', function (e) {
      if (!cfg || cfg.control.lockedkeyboard) return;
      var handled = true;
      var step = grid.columns > 0 ? 1 : 0;
      switch (e.key) {
        case 'ArrowLeft': turnBy(cfg.control.revx ? -step : step, 0); break;
        case 'ArrowRight': turnBy(cfg.control.revx ? step : -step, 0); break;
        case 'ArrowUp': turnBy(0, cfg.control.revy ? -1 : 1); break;
        case 'ArrowDown': turnBy(0, cfg.control.revy ? 1 : -1); break;
        case '+': case '=': case 'Add': me.changeFovLog(-1); break;
        case '-': case '_': case 'Subtract': me.changeFovLog(1); break;
        case 'Home': me.setDefaultView(); break;
        default: handled = false;
      }
      if (handled) {
        e.preventDefault();
        activity();
        announceView();
      }
    });
    function nameView() {
      var title = cfg && cfg.userdata.title ? me._(cfg.userdata.title) : '';
      viewDiv.setAttribute('aria-label', title || me._('Object movie'));
    }
    function announceView() {
      var t = grid.rows > 1 ? me._('Column %1 of %2, row %3 of %4', [column + 1, grid.columns, row + 1, grid.rows])
        : me._('Column %1 of %2', [column + 1, grid.columns]);
      if (grid.states > 1) t += ', ' + me._('state %1 of %2', [vstate + 1, grid.states]);
      if (zoom > zoomMin * 1.001) t += ', ' + me._('zoom %1 percent', [Math.round(zoom * 100)]);
      liveDiv.textContent = t;
    }
    container.addEventListener('contextmenu', function (e) {
      if (!cfg || isSkinTarget(e.target)) return;
      e.preventDefault();
      var r = container.getBoundingClientRect();
      showMenu(e.clientX - r.left, e.clientY - r.top);
    });

    function placePreview() {
      if (!previewImg || !imgW) return;
      computeGeo();
      var st = previewImg.style;
      st.position = 'absolute';
      st.left = geo.x + 'px';
      st.top = geo.y + 'px';
      st.width = geo.w + 'px';
      st.height = geo.h + 'px';
      st.right = st.bottom = 'auto';
      st.objectFit = 'fill';
    }

    /* Lazy start: a player far below (or beside) the visible part of the page fetches nothing but
       its configuration until it comes within one viewport of being seen. */
    var nearView = true;
    var nearObserver = null;
    function watchNearView() {
      if (nearObserver) nearObserver.disconnect();
      nearObserver = null;
      nearView = true;
      if (!cfg.input || !cfg.input.lazystart || typeof IntersectionObserver !== 'function') return;
      var r = container.getBoundingClientRect();
      var vw = window.innerWidth || 0, vh = window.innerHeight || 0;
      if (r.bottom >= -vh && r.top <= 2 * vh && r.right >= -vw && r.left <= 2 * vw) return;
      nearView = false;
      nearObserver = new IntersectionObserver(function (entries) {
        for (var i = 0; i < entries.length; i++) {
          if (!entries[i].isIntersecting || nearView) continue;
          nearView = true;
          nearObserver.disconnect();
          nearObserver = null;
          scheduleNeeded = true;
          requestFrame();
        }
      }, { rootMargin: '100% 100% 100% 100%' });
      nearObserver.observe(container);
    }

    function stepMotion(dt) {
      if (!cfg) return;
      if (inertia && !dragging) {
        var decay = Math.pow(0.9, dt / 16);
        if (inertiaMove) moveBy(velocity.x * dt, velocity.y * dt);
        else turnBy(velocity.x * dt, velocity.y * dt);
        velocity.x *= decay;
        velocity.y *= decay;
        if (Math.abs(velocity.x) < 2e-4 && Math.abs(velocity.y) < 2e-4) inertia = false;
      }
      if (joystick && dragging) {
        var k = cfg.control.sensitivity / 10 * dt / 1000;
        var jx = -joystick.dx / Math.max(1, viewW) * grid.columns * k * 2;
        var jy = -joystick.dy / Math.max(1, viewH) * grid.rows * k * 2;
        if (cfg.control.revx) jx = -jx;
        if (cfg.control.revy) jy = -jy;
        if (cfg.control.swapxy) {
          var t = jx;
          jx = jy;
          jy = t;
        }
        if (jx || jy) turnBy(jx, jy);
      }
      stepAutorotate(dt);
      if (fade) dirty = true;
      if (dragging && !scheduleNeeded && !restScheduled && now() - lastMoveAt > 300) {
        restScheduled = true;
        scheduleNeeded = true;
      }
    }

    /* ---------- autorotate ---------- */
    var autorotate = { active: false, paused: false, speed: 1, delay: 5, pingpong: false, once: false, dir: 1, turned: 0, resumeAt: 0 };
    function startAutorotateFromConfig() {
      var a = cfg.autorotate;
      autorotate.speed = a.speed;
      autorotate.delay = a.delay;
      autorotate.pingpong = a.pingpong;
      autorotate.once = a.onlyonce;
      autorotate.dir = 1;
      autorotate.turned = 0;
      autorotate.paused = false;
      if ((a.start || a.onlyonce) && a.speed !== 0) setAutorotate(true);
    }
    function setAutorotate(on) {
      if (autorotate.active === on) return;
      autorotate.active = on;
      autorotate.paused = false;
      me.triggerEvent('autorotatechanged', on);
      requestFrame();
    }
    function stopAutorotateInternal() {
      if (autorotate.active) {
        autorotate.active = false;
        me.triggerEvent('autorotatechanged', false);
      }
    }
    function pauseAutorotateForInput() {
      autorotate.paused = true;
      autorotate.resumeAt = autorotate.once ? Infinity : Date.now() + autorotate.delay * 1000;
      if (autorotate.once) setAutorotate(false);
    }
    /* Whether the column at position x has something to show (or is the one on screen). */
    function autoplayTarget(x) {
      var c = cfg.control.wrapx ? Math.floor(mod(x, grid.columns)) : Math.floor(clamp(x, 0, grid.columns - 1e-6));
      return c === column || viewHasImage(c, row, vstate);
    }
    function stepAutorotate(dt) {
      if (!autorotate.active) return;
      if (autorotate.paused) {
        if (Date.now() < autorotate.resumeAt || dragging) return;
        autorotate.paused = false;
      }
      /* Autoplay waits for the start view on screen, and then turns only onto views that have
         arrived: over a slow link the object turns as its views come in, never off into blank. */
      if (!startDrawn || !canvasUsed) return;
      /* speed is in columns per 100 ms. */
      var d = autorotate.speed * autorotate.dir * dt / 100;
      if (autorotate.pingpong && !cfg.control.wrapx) {
        var nx = posX + d;
        if (nx >= grid.columns - 1e-6 || nx < 0) {
          autorotate.dir = -autorotate.dir;
          d = -d;
        }
      } else if (autorotate.pingpong) {
        var nx2 = posX + d;
        if (nx2 >= grid.columns || nx2 < 0) {
          autorotate.dir = -autorotate.dir;
          posX = clamp(posX, 0, grid.columns - 1e-6);
          d = 0;
        }
      }
      if (!autoplayTarget(posX + d)) return;
      if (autorotate.once) {
        autorotate.turned += Math.abs(d);
        if (autorotate.turned >= grid.columns) {
          d -= (autorotate.turned - grid.columns) * (d < 0 ? -1 : 1);
          posX += d;
          applyPos();
          setAutorotate(false);
          return;
        }
      }
      posX += d;
      applyPos();
    }

    /* ---------- hotspots ---------- */
    var pointHs = [];      /* {hs, div, inst, label} */
    var polyHs = [];       /* {hs, els: [svg polygons], forced: null|bool} */
    var hotspotsDirty = true;
    var hoverPoly = null;
    function clearHotspots() {
      tappedHotspot = null;
      for (var i = 0; i < pointHs.length; i++) if (pointHs[i].div.parentNode) pointHs[i].div.parentNode.removeChild(pointHs[i].div);
      pointHs = [];
      while (polyLayer.firstChild) polyLayer.removeChild(polyLayer.firstChild);
      polyHs = [];
      hoverPoly = null;
      if (me.hotspot && me.hotspot.id) {
        me.hotspot = emptyHotspot();
        me.triggerEvent('activehotspotchanged');
      }
    }
    function skinHotspotsWanted() {
      return skinObj && typeof skinObj.addSkinHotspot === 'function';
    }
    function buildPointHotspots() {
      var i;
      for (i = 0; i < pointHs.length; i++) if (pointHs[i].div.parentNode) pointHs[i].div.parentNode.removeChild(pointHs[i].div);
      pointHs = [];
      if (!cfg) return;
      var useSkin = skinHotspotsWanted();
      for (i = 0; i < cfg.hotspots.length; i++) {
        var hs = cfg.hotspots[i];
        if (hs.customimage) hs.customimage = resolveUrl(basePath, hs.customimage.replace(/^(?!\w+:|\/)/, ''));
        hs.url = mediaUrl(hs);
        var rec = { hs: hs, div: null, inst: null, label: null, visible: null };
        if (useSkin) {
          var inst = null;
          try {
            inst = skinObj.addSkinHotspot(hs);
          } catch (e) {
            if (window.console) console.warn('Rundivo player: the skin failed on hotspot "' + hs.id + '":', e);
          }
          rec.inst = inst;
          rec.div = inst && inst.__div ? inst.__div : null;
          /* A skin's hotspot that did not make itself reachable by keyboard: a click on Enter or Space. */
          if (rec.div && !rec.div.hasAttribute('tabindex')) accessible(rec.div, hs, clickOf(rec.div));
        }
        if (!rec.div) rec.div = ownMarker(hs, rec);
        rec.div.style.position = 'absolute';
        rec.div.style.pointerEvents = 'auto';
        rec.div.style.visibility = 'hidden';
        hotspotLayer.appendChild(rec.div);
        pointHs.push(rec);
      }
      hotspotsDirty = true;
      requestFrame();
    }
    function mediaUrl(hs) {
      if (hs.resolved) return hs.url;
      hs.resolved = true;
      /* Local media named in the configuration are valid from the page. */
      if (hs.url && /^media\//.test(hs.url)) return resolveUrl(basePath, hs.url);
      return hs.url;
    }
    /* The hotspot whose title a first tap showed; the next tap on it opens its link. */
    var tappedHotspot = null;
    /* A label box in the configuration's label style; configuration texts are text, never markup. */
    function labelBox(parent) {
      var L = cfg.label;
      var lab = el('div', 'position:absolute;transform:translateX(-50%);visibility:hidden;padding:2px 4px;' +
        'box-sizing:border-box;font:12px sans-serif;text-align:center;overflow:hidden;pointer-events:none', parent);
      lab.className = 'zvplayer-hotspot-label';
      lab.style.width = L.width + 'px';
      if (L.height > 0) lab.style.height = L.height + 'px';
      lab.style.whiteSpace = L.wordwrap ? 'normal' : 'nowrap';
      lab.style.color = rgba(L.textcolor, L.textalpha);
      lab.style.background = L.background ? rgba(L.backgroundcolor, L.backgroundalpha) : 'transparent';
      lab.style.border = L.border ? '1px solid ' + rgba(L.bordercolor, L.borderalpha) : 'none';
      lab.style.borderRadius = L.borderradius + 'px';
      return lab;
    }
    /* Keyboard and screen-reader access of a hotspot element: in the tab order, named by its title,
       a link or a button; Enter and Space do what a click does. */
    function accessible(node, hs, activate) {
      node.setAttribute('tabindex', '0');
      node.setAttribute('role', hs.url ? 'link' : 'button');
      node.setAttribute('aria-label', me._(hs.title) || hs.id || me._('Hotspot'));
      node.addEventListener('keydown', function (e) {
        if (e.key !== 'Enter' && e.key !== ' ' && e.key !== 'Spacebar') return;
        e.preventDefault();
        e.stopPropagation();
        activate();
      });
    }
    function clickOf(node) {
      return function () { node.click(); };
    }
    function ownMarker(hs, rec) {
      var d = el('div', 'position:absolute;width:0;height:0;cursor:pointer');
      d.className = 'zvplayer-hotspot';
      var dot;
      if (hs.customimage) {
        dot = el('img', 'position:absolute;transform:translate(-50%,-50%)', d);
        dot.src = hs.customimage;
        dot.alt = '';
        if (hs.customimagewidth) dot.style.width = hs.customimagewidth + 'px';
        if (hs.customimageheight) dot.style.height = hs.customimageheight + 'px';
      } else {
        /* 24 CSS pixels: a target a finger or an unsteady hand can hit. */
        dot = el('div', 'position:absolute;left:-12px;top:-12px;width:20px;height:20px;border-radius:50%;' +
          'border:2px solid #fff;background:rgba(0,90,255,0.75);box-shadow:0 0 3px rgba(0,0,0,0.6)', d);
      }
      dot.className = 'zvplayer-marker';
      var lab = null;
      if (cfg.label.enabled && hs.title) {
        lab = labelBox(d);
        lab.style.top = '14px';
        lab.textContent = me._(hs.title);
        rec.label = lab;
      }
      var showLabel = function (on) {
        if (lab) lab.style.visibility = on ? 'inherit' : 'hidden';
      };
      /* Hover and focus both show the hotspot; it is told once, whichever came first. */
      var over = false;
      var enter = function () {
        if (over) return;
        over = true;
        showLabel(true);
        me.setActiveHotspot(hs);
        /* The player's own markers tell the skin as its templated ones do. */
        me.triggerEvent('hsproxyover', { id: hs.id, url: hs.url });
      };
      var leave = function () {
        if (!over) return;
        over = false;
        showLabel(false);
        me.setActiveHotspot(null);
        me.triggerEvent('hsproxyout', { id: hs.id, url: hs.url });
      };
      var activate = function () {
        me.triggerEvent('hsproxyclick', { id: hs.id, url: hs.url });
        if (hs.url) me.openUrl(hs.url, hs.target);
      };
      var touched = false;
      d.addEventListener('mouseenter', function () { if (!touched) enter(); });
      d.addEventListener('mouseleave', function () { if (!touched) leave(); });
      d.addEventListener('focus', enter);
      d.addEventListener('blur', function () {
        if (tappedHotspot !== rec) leave();
      });
      d.addEventListener('click', function (e) {
        e.stopPropagation();
        /* On touch there is no hover: the first tap shows the title, the second opens the link. */
        if (touched && lab && tappedHotspot !== rec) {
          if (tappedHotspot) tappedHotspot.untap();
          tappedHotspot = rec;
          enter();
          return;
        }
        if (tappedHotspot === rec) rec.untap();
        activate();
      });
      /* Pointer events come before the mouse events a tap makes. */
      var pointerKind = function (e) { touched = e.pointerType === 'touch' || e.pointerType === 'pen'; };
      d.addEventListener('pointerover', pointerKind);
      d.addEventListener('pointerdown', function (e) {
        pointerKind(e);
        e.stopPropagation();
      });
      rec.untap = function () {
        if (tappedHotspot === rec) tappedHotspot = null;
        leave();
      };
      accessible(d, hs, activate);
      return d;
    }
    function locationFor(locs, reuse) {
      for (var i = 0; i < locs.length; i++) {
        var l = locs[i];
        if (((reuse & 1) || l.column === column) && ((reuse & 2) || l.row === row) && ((reuse & 4) || l.state === vstate)) return l;
      }
      return null;
    }
    function placeHotspots() {
      hotspotsDirty = false;
      if (!cfg) return;
      computeGeo();
      for (var i = 0; i < pointHs.length; i++) {
        var rec = pointHs[i];
        var loc = locationFor(rec.hs.locations, rec.hs.reuse);
        var show = !!loc && imgW > 0;
        if (show) {
          var x = geo.x + loc.x * geo.w, y = geo.y + loc.y * geo.h;
          rec.hs.pxp = viewW ? x / viewW * 100 : 0;
          rec.hs.pyp = viewH ? y / viewH * 100 : 0;
          rec.div.style.left = x + 'px';
          rec.div.style.top = y + 'px';
        }
        if (rec.visible !== show) {
          rec.visible = show;
          rec.div.style.visibility = show ? 'inherit' : 'hidden';
        }
      }
      placePolygons();
    }

    /* ---------- polygons ---------- */
    function buildPolygons() {
      polyHs = [];
      while (polyLayer.firstChild) polyLayer.removeChild(polyLayer.firstChild);
      for (var i = 0; i < cfg.polys.length; i++) {
        var p = cfg.polys[i];
        polyHs.push({ hs: p, els: [], forced: null, bg: null, border: null, bgAlpha: NaN, borderAlpha: NaN });
      }
    }
    function polyColors(rec) {
      var ps = cfg.polystyle;
      var h = rec.hs;
      return {
        bg: rec.bg || (h.ownColors && h.backgroundcolor) || ps.backgroundcolor,
        bgA: isFinite(rec.bgAlpha) ? rec.bgAlpha : (h.ownColors && isFinite(h.backgroundalpha) ? h.backgroundalpha : ps.backgroundalpha),
        border: rec.border || (h.ownColors && h.bordercolor) || ps.bordercolor,
        borderA: isFinite(rec.borderAlpha) ? rec.borderAlpha : (h.ownColors && isFinite(h.borderalpha) ? h.borderalpha : ps.borderalpha)
      };
    }
    function placePolygons() {
      var used = 0;
      var i, j;
      for (i = 0; i < polyHs.length; i++) {
        var rec = polyHs[i];
        var loc = locationFor(rec.hs.polygons, rec.hs.reuse);
        var shapes = loc ? loc.shapes : [];
        for (j = 0; j < shapes.length; j++) {
          var poly = rec.els[j];
          if (!poly) {
            poly = rec.els[j] = document.createElementNS(svgNS, 'polygon');
            poly.setAttribute('class', 'zvplayer-polygon');
            attachPolyEvents(poly, rec);
            polyLayer.appendChild(poly);
          }
          var pts = shapes[j], s = '';
          for (var k = 0; k + 1 < pts.length; k += 2) s += (geo.x + pts[k] * geo.w).toFixed(1) + ',' + (geo.y + pts[k + 1] * geo.h).toFixed(1) + ' ';
          poly.setAttribute('points', s);
          poly.style.display = '';
          used++;
        }
        for (; j < rec.els.length; j++) rec.els[j].style.display = 'none';
        rec.shown = shapes.length > 0;
      }
      stylePolygons();
      return used;
    }
    /* One label for the polygon under the pointer or in focus, under its shape (above it when
       there is no room below), so the shape itself stays in sight. */
    var polyLabel = null;
    function showPolyLabel(poly, rec, on) {
      if (!on) {
        if (polyLabel) polyLabel.style.visibility = 'hidden';
        return;
      }
      if (!cfg.label.enabled || !rec.hs.title) return;
      if (!polyLabel) polyLabel = labelBox(hotspotLayer);
      polyLabel.textContent = me._(rec.hs.title);
      var b = poly.getBoundingClientRect(), v = viewDiv.getBoundingClientRect();
      var h = polyLabel.offsetHeight || 20;
      var top = b.bottom - v.top + 4;
      if (top + h > v.height) top = Math.max(0, b.top - v.top - h - 4);
      polyLabel.style.left = (b.left + b.width / 2 - v.left) + 'px';
      polyLabel.style.top = top + 'px';
      polyLabel.style.visibility = 'inherit';
    }
    function attachPolyEvents(poly, rec) {
      var enter = function () {
        hoverPoly = rec;
        stylePolygons();
        showPolyLabel(poly, rec, true);
        me.setActiveHotspot(rec.hs);
        me.triggerEvent('hsproxyover', { id: rec.hs.id, url: rec.hs.url });
      };
      var leave = function () {
        if (hoverPoly === rec) hoverPoly = null;
        stylePolygons();
        showPolyLabel(poly, rec, false);
        me.setActiveHotspot(null);
        me.triggerEvent('hsproxyout', { id: rec.hs.id, url: rec.hs.url });
      };
      var activate = function () {
        me.triggerEvent('hsproxyclick', { id: rec.hs.id, url: rec.hs.url });
        if (rec.hs.url) me.openUrl(rec.hs.url, rec.hs.target);
      };
      poly.addEventListener('mouseenter', enter);
      poly.addEventListener('mouseleave', leave);
      poly.addEventListener('focus', enter);
      poly.addEventListener('blur', leave);
      poly.addEventListener('click', function (e) {
        e.stopPropagation();
        activate();
      });
      poly.addEventListener('pointerdown', function (e) { if (e.pointerType === 'mouse') e.stopPropagation(); });
      accessible(poly, rec.hs, activate);
    }
    function stylePolygons() {
      for (var i = 0; i < polyHs.length; i++) {
        var rec = polyHs[i];
        var visible;
        if (rec.forced !== null) visible = rec.forced;
        else if (polyMode === 1) visible = true;
        else if (polyMode === 2) visible = hoverPoly === rec;
        else if (polyMode === 3) visible = hoverPoly !== null;
        else visible = false;
        var col = polyColors(rec);
        for (var j = 0; j < rec.els.length; j++) {
          var p = rec.els[j];
          p.style.pointerEvents = polyMode === -1 ? 'none' : 'all';
          /* One stop in the tab order per hotspot, however many shapes it has. */
          var reachable = polyMode !== -1 && j === 0;
          p.setAttribute('tabindex', reachable ? '0' : '-1');
          if (reachable) p.removeAttribute('aria-hidden');
          else p.setAttribute('aria-hidden', 'true');
          p.style.cursor = rec.hs.url ? 'pointer' : 'default';
          p.setAttribute('fill', visible ? rgba(col.bg, col.bgA) : 'rgba(0,0,0,0)');
          p.setAttribute('stroke', visible ? rgba(col.border, col.borderA) : 'rgba(0,0,0,0)');
          p.setAttribute('stroke-width', '1');
        }
      }
    }

    /* ---------- context menu ---------- */
    function buildMenu() {
      hideMenu();
    }
    function showMenu(x, y) {
      hideMenu();
      var items = [];
      var ctl = cfg.control;
      ctl.menulinks.forEach(function (m) {
        if (m.text) items.push({ text: m.text, action: function () { if (m.url) me.openUrl(m.url, '_blank'); } });
      });
      if (ctl.contextfullscreen) {
        items.push({ text: isFullscreen ? 'Exit Fullscreen' : 'Enter Fullscreen', action: function () { me.toggleFullscreen(); } });
      }
      if (!aboutHidden()) {
        items.push({ text: 'Rundivo Object Player ' + VERSION, action: function () {} });
      }
      if (!items.length) return;
      menuDiv = el('div', 'position:absolute;z-index:20;min-width:160px;background:#fff;color:#000;border:1px solid #999;' +
        'box-shadow:2px 2px 6px rgba(0,0,0,0.3);font:13px sans-serif;padding:3px 0', container);
      menuDiv.className = 'zvplayer-menu';
      items.forEach(function (it) {
        var d = el('div', 'padding:4px 12px;cursor:pointer;white-space:nowrap', menuDiv);
        d.textContent = it.text;
        d.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        d.addEventListener('click', function (e) {
          e.stopPropagation();
          hideMenu();
          it.action();
        });
      });
      menuDiv.style.left = Math.max(0, Math.min(x, contW - menuDiv.offsetWidth)) + 'px';
      menuDiv.style.top = Math.max(0, Math.min(y, contH - menuDiv.offsetHeight)) + 'px';
    }
    function hideMenu() {
      if (menuDiv && menuDiv.parentNode) menuDiv.parentNode.removeChild(menuDiv);
      menuDiv = null;
    }
    function aboutHidden() {
      return ABOUT_MARK.charAt(2) === 'U' || !!(cfg && cfg.control.hideabout);
    }
    document.addEventListener('pointerdown', function (e) {
      if (menuDiv && !menuDiv.contains(e.target)) hideMenu();
    }, true);

    /* ---------- full screen ---------- */
    function fsElement() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    }
    me.enterFullscreen = function () {
      if (isFullscreen) return;
      var req = container.requestFullscreen || container.webkitRequestFullscreen;
      var fallback = function () { setFullWindow(true); };
      if (req) {
        try {
          var p = req.call(container);
          if (p && p.catch) p.catch(fallback);
        } catch (e) {
          fallback();
        }
      } else {
        fallback();
      }
    };
    me.exitFullscreen = function () {
      if (fullWindow) {
        setFullWindow(false);
        return;
      }
      if (fsElement() === container) {
        var ex = document.exitFullscreen || document.webkitExitFullscreen;
        if (ex) {
          var p = ex.call(document);
          if (p && p.catch) p.catch(function () {});
        }
      }
    };
    me.toggleFullscreen = function () {
      if (isFullscreen) me.exitFullscreen();
      else me.enterFullscreen();
    };
    me.getIsFullscreen = function () {
      return isFullscreen;
    };
    function setFullWindow(on) {
      if (on === fullWindow) return;
      fullWindow = on;
      if (on) {
        savedStyle = container.getAttribute('style');
        container.style.cssText += ';position:fixed;left:0;top:0;width:100vw;height:100vh;z-index:2147483000;margin:0';
      } else if (savedStyle !== null) {
        container.setAttribute('style', savedStyle);
      } else {
        container.removeAttribute('style');
      }
      setFullscreenFlag(on);
    }
    function setFullscreenFlag(on) {
      if (on === isFullscreen) return;
      isFullscreen = on;
      geometryDirty = true;
      me.triggerEvent(on ? 'fullscreenenter' : 'fullscreenexit');
      requestFrame();
    }
    var onFsChange = function () {
      if (!fullWindow) setFullscreenFlag(fsElement() === container);
    };
    document.addEventListener('fullscreenchange', onFsChange);
    document.addEventListener('webkitfullscreenchange', onFsChange);

    /* ---------- resize and pixel ratio ---------- */
    if (window.ResizeObserver) {
      new ResizeObserver(function () {
        geometryDirty = true;
        requestFrame();
      }).observe(container);
    }
    window.addEventListener('resize', function () {
      geometryDirty = true;
      requestFrame();
    });
    function watchRatio() {
      if (!window.matchMedia) return;
      var mq = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var on = function () {
        if (mq.removeEventListener) mq.removeEventListener('change', on);
        geometryDirty = true;
        requestFrame();
        watchRatio();
      };
      if (mq.addEventListener) mq.addEventListener('change', on);
    }
    watchRatio();

    /* ---------- API: view ---------- */
    function panStep() {
      var v = cfg ? cfg.view : null;
      return v ? (v.panmax - v.panmin) / grid.columns : 360 / grid.columns;
    }
    me.getPan = function () {
      var v = cfg ? cfg.view : null;
      return (v ? v.panmin : 0) + column * panStep();
    };
    me.getPanN = function () {
      return mod(me.getPan(), 360);
    };
    me.getPanNorth = me.getPanN;
    me.getPanDest = me.getPan;
    me.getTilt = function () {
      var v = cfg ? cfg.view : null;
      if (!v) return 0;
      return v.tiltmin + row * (v.tiltmax - v.tiltmin) / grid.rows;
    };
    me.getFov = function () {
      return 2 * Math.atan(1 / zoom) * 180 / Math.PI;
    };
    me.getRoll = function () { return 0; };
    me.getZoom = function () { return zoom; };
    me.getZoomMin = function () { return zoomMin; };
    me.getZoomMax = function () { return zoomMax; };
    me.getHasZoom = function () { return zoomMax > zoomMin + 1e-9; };
    me.getX = function () { return column; };
    me.getY = function () { return row; };
    me.getState = function () { return vstate; };
    me.getViewState = function () { return vstate; };
    me.getColumnsCount = function () { return grid.columns; };
    me.getRowsCount = function () { return grid.rows; };
    me.getStatesCount = function () { return grid.states; };
    me.getCenter = function () { return { x: centerX, y: centerY }; };
    me.getDrawnLevel = function () { computeGeo(); return targetLevel(); };
    me.getViewerSize = function () {
      return { width: contW || container.clientWidth, height: contH || container.clientHeight };
    };
    me.getPictureSize = function () { return { width: viewW, height: viewH }; };
    function panToColumn(pan) {
      var v = cfg ? cfg.view : { panmin: 0 };
      return Math.round((pan - v.panmin) / panStep());
    }
    function tiltToRow(tilt) {
      var v = cfg ? cfg.view : null;
      if (!v || v.tiltmax === v.tiltmin) return row;
      return Math.round((tilt - v.tiltmin) / ((v.tiltmax - v.tiltmin) / grid.rows));
    }
    me.setPan = function (pan) { me.setColumn(panToColumn(+pan)); };
    me.setTilt = function (tilt) { me.setRow(tiltToRow(+tilt)); };
    me.setFov = function (fov) {
      var f = +fov;
      if (!(f > 0 && f < 180)) return;
      me.setZoom(1 / Math.tan(f * Math.PI / 360));
    };
    me.setColumn = function (c) {
      if (!cfg || !isFinite(c)) return;
      c = cfg.control.wrapx ? mod(Math.round(c), grid.columns) : clamp(Math.round(c), 0, grid.columns - 1);
      posX = c + 0.5;
      setView(c, row, vstate);
    };
    me.setRow = function (r) {
      if (!cfg || !isFinite(r)) return;
      r = cfg.control.wrapy ? mod(Math.round(r), grid.rows) : clamp(Math.round(r), 0, grid.rows - 1);
      posY = r + 0.5;
      setView(column, r, vstate);
    };
    me.setView = function (c, r, s) {
      if (!cfg) return;
      if (isFinite(c)) posX = clamp(Math.round(c), 0, grid.columns - 1) + 0.5;
      if (isFinite(r)) posY = clamp(Math.round(r), 0, grid.rows - 1) + 0.5;
      setView(Math.floor(posX), Math.floor(posY), isFinite(s) ? s : vstate);
    };
    me.setZoom = function (z) {
      z = +z;
      if (!isFinite(z) || !cfg) return;
      setZoomAt(z, viewW / 2, viewH / 2);
      viewDiv.style.touchAction = touchActionFor();
    };
    me.setPanTiltFov = function (pan, tilt, fov) {
      if (isFinite(pan)) me.setPan(pan);
      if (isFinite(tilt)) me.setTilt(tilt);
      if (isFinite(fov)) me.setFov(fov);
    };
    me.setPanTilt = function (pan, tilt) { me.setPanTiltFov(pan, tilt); };
    me.changePan = function (d) { turnBy(-(+d || 0) / panStep(), 0); };
    me.changeTilt = function (d) { me.setRow(row + Math.round(+d || 0)); };
    me.changeFov = function (d) { me.changeFovLog(d); };
    /* A pan step of 1 turns one column, a tilt step one row, a fov step of 1 zooms by 10 %. */
    me.changePanLog = function (d) {
      activity();
      me.setColumn(column - Math.round(+d || 0));
    };
    me.changeTiltLog = function (d) {
      activity();
      me.setRow(row + Math.round(+d || 0));
    };
    me.changeFovLog = function (d) {
      activity();
      d = +d || 0;
      me.setZoom(zoom * Math.pow(1.1, -d));
    };
    me.moveTo = function (pan, tilt, fov, speed) {
      if (!cfg) return;
      var c = panToColumn(+pan);
      if (cfg.control.wrapx) {
        /* The short way round on a wrapping axis. */
        var d = mod(c - column, grid.columns);
        if (d > grid.columns / 2) d -= grid.columns;
        c = column + d;
      }
      animateTo(c, isFinite(+tilt) ? tiltToRow(+tilt) : row, isFinite(+fov) && +fov > 0 ? 1 / Math.tan(+fov * Math.PI / 360) : zoom, +speed || 1);
    };
    me.moveToEx = me.moveTo;
    me.moveToDefaultView = function (speed) {
      if (!defaultView) return;
      animateTo(defaultView.column, defaultView.row, defaultView.zoom, +speed || 1);
    };
    me.setDefaultView = function () {
      if (!defaultView) return;
      stopAnimation();
      posX = defaultView.column + 0.5;
      posY = defaultView.row + 0.5;
      setView(defaultView.column, defaultView.row, vstate);
      zoom = clamp(defaultView.zoom, zoomMin, zoomMax);
      centerX = defaultView.cx;
      centerY = defaultView.cy;
      clampCenter();
      dirty = scheduleNeeded = hotspotsDirty = true;
      viewDiv.style.touchAction = touchActionFor();
      me.triggerEvent('positionchanged');
      requestFrame();
    };
    var anim = null;
    function stopAnimation() {
      if (anim) {
        clearInterval(anim);
        anim = null;
      }
    }
    function animateTo(c, r, z, speed) {
      stopAnimation();
      var steps = 0;
      anim = setInterval(function () {
        steps++;
        var dc = c - Math.floor(posX), dr = r - Math.floor(posY);
        if (dc) turnBy(dc > 0 ? 1 : -1, 0);
        if (dr) turnBy(0, dr > 0 ? 1 : -1);
        var zf = z / zoom;
        if (Math.abs(zf - 1) > 0.01) me.setZoom(zoom * Math.pow(zf, 0.3));
        else if (zf !== 1) me.setZoom(z);
        if ((!dc && !dr && Math.abs(z / zoom - 1) <= 0.001) || steps > 2000 || !cfg) stopAnimation();
      }, 40 / Math.max(0.1, speed));
    }
    me.changeViewState = function (state, seconds) {
      if (!cfg) return;
      state = clamp(Math.round(+state || 0), 0, grid.states - 1);
      if (state === vstate) return;
      var t = +seconds || 0;
      if (t > 0) fade = { from: { c: column, r: row, s: vstate }, start: now(), duration: t * 1000 };
      setView(column, row, state);
    };
    me.setViewState = function (s) { me.changeViewState(s, 0); };
    me.getViewMode = function () { return viewMode; };
    me.changeViewMode = function (m) {
      m = Math.round(+m);
      var next = m === 2 ? (viewMode ? 0 : 1) : (m === 1 ? 1 : 0);
      if (next === viewMode) return;
      viewMode = next;
      me.triggerEvent('viewmodechanged');
    };
    me.setViewMode = me.changeViewMode;

    /* ---------- API: autorotate ---------- */
    me.startAutorotate = function (speed, delay, once) {
      if (!cfg) return;
      if (speed !== undefined && isFinite(+speed) && +speed !== 0) autorotate.speed = +speed;
      if (delay !== undefined && isFinite(+delay)) autorotate.delay = +delay;
      if (once !== undefined) autorotate.once = !!once && once !== 'false' && once !== '0';
      autorotate.turned = 0;
      if (autorotate.speed === 0) autorotate.speed = 1;
      setAutorotate(true);
    };
    me.stopAutorotate = function () { setAutorotate(false); };
    me.toggleAutorotate = function () {
      if (autorotate.active) me.stopAutorotate();
      else me.startAutorotate();
    };
    me.pauseAutorotate = function () {
      if (autorotate.active) {
        autorotate.paused = true;
        autorotate.resumeAt = Infinity;
      }
    };
    me.resumeAutorotate = function () {
      if (autorotate.active) autorotate.paused = false;
    };
    me.getIsAutorotating = function () { return autorotate.active && !autorotate.paused; };
    me.setAutorotateNodeFilter = function () {};

    /* ---------- API: polygons ---------- */
    me.getPolygonMode = function () { return polyMode; };
    var polyToggle = null;
    me.changePolygonMode = function (a, b) {
      a = Math.round(+a);
      var next = a;
      if (b !== undefined && isFinite(+b)) {
        b = Math.round(+b);
        next = polyMode === a ? b : a;
      }
      if (!isFinite(next) || next < -1 || next > 3) return;
      for (var i = 0; i < polyHs.length; i++) polyHs[i].forced = null;
      if (next === polyMode) {
        stylePolygons();
        return;
      }
      polyMode = next;
      stylePolygons();
      me.triggerEvent('polymodechanged');
    };
    function polyById(id) {
      for (var i = 0; i < polyHs.length; i++) if (polyHs[i].hs.id === String(id)) return polyHs[i];
      return null;
    }
    me.showOnePolyHotspot = function (id) { var r = polyById(id); if (r) { r.forced = true; stylePolygons(); } };
    me.hideOnePolyHotspot = function (id) { var r = polyById(id); if (r) { r.forced = false; stylePolygons(); } };
    me.toggleOnePolyHotspot = function (id) {
      var r = polyById(id);
      if (!r) return;
      var shown = r.forced !== null ? r.forced : polyMode === 1;
      r.forced = !shown;
      stylePolygons();
    };
    me.changePolyHotspotColor = function (id, bg, bgAlpha, border, borderAlpha) {
      var r = polyById(id);
      if (!r) return;
      var norm = function (c) {
        c = String(c === undefined || c === null ? '' : c).trim().replace(/^0x/i, '#');
        return /^#[0-9a-f]{3,8}$/i.test(c) ? c : null;
      };
      r.bg = norm(bg);
      r.border = norm(border);
      r.bgAlpha = isFinite(+bgAlpha) ? +bgAlpha : NaN;
      r.borderAlpha = isFinite(+borderAlpha) ? +borderAlpha : NaN;
      stylePolygons();
    };
    me.getPolygonHotspotIds = function () { return polyHs.map(function (r) { return r.hs.id; }); };

    /* ---------- API: hotspots ---------- */
    me.setActiveHotspot = function (hs) {
      var next = hs || emptyHotspot();
      if (next === me.hotspot || (!hs && !me.hotspot.id && !me.hotspot.title)) return;
      me.hotspot = next;
      me.triggerEvent('activehotspotchanged');
    };
    me.getHotspot = function (id) {
      if (!cfg) return null;
      for (var i = 0; i < cfg.hotspots.length; i++) if (cfg.hotspots[i].id === String(id)) return cfg.hotspots[i];
      for (var j = 0; j < cfg.polys.length; j++) if (cfg.polys[j].id === String(id)) return cfg.polys[j];
      return null;
    };
    me.getPointHotspotIds = function () {
      return cfg ? cfg.hotspots.map(function (h) { return h.id; }) : [];
    };
    me.getCurrentPointHotspots = function () {
      return pointHs.filter(function (r) { return r.visible; }).map(function (r) { return r.div; });
    };
    me.getHotspotLayer = function () { return hotspotLayer; };

    /* ---------- API: links ---------- */
    me.openUrl = function (url, target) {
      url = String(url === undefined || url === null ? '' : url).trim();
      if (!url) return;
      /* Node links have no node to go to in an object movie; configuration texts never run as script. */
      if (url.charAt(0) === '{' || /^javascript:/i.test(url)) return;
      target = target ? String(target) : '_blank';
      if (target === '_self') {
        window.location.href = url;
      } else if (target === '_top' || target === '_parent') {
        try {
          window[target.substr(1)].location.href = url;
        } catch (e) {
          window.open(url, '_blank', 'noopener');
        }
      } else {
        window.open(url, target, 'noopener');
      }
    };
    me.openNext = function (url, target) { me.openUrl(url, target); };
    me.goBack = function () {};

    /* ---------- API: margins and size ---------- */
    me.setMargins = function (a, b, c, d) {
      if (a && typeof a === 'object') {
        ['left', 'top', 'right', 'bottom'].forEach(function (k) {
          if (a[k] && typeof a[k] === 'object') margins[k] = { value: +a[k].value || 0, unit: a[k].unit === '%' ? '%' : 'px' };
        });
      } else {
        margins.left = +a || 0;
        margins.top = +b || 0;
        margins.right = +c || 0;
        margins.bottom = +d || 0;
      }
      geometryDirty = true;
      /* Apply now so that callers read the new size at once. */
      if (updateGeometry()) {
        hotspotsDirty = true;
        me.triggerEvent('sizechanged');
      }
      requestFrame();
    };
    me.getMargins = function () {
      return { left: marginPx(margins.left, contW), top: marginPx(margins.top, contH), right: marginPx(margins.right, contW),
        bottom: marginPx(margins.bottom, contH) };
    };
    me.updateSize = function () {
      geometryDirty = true;
      requestFrame();
    };

    /* ---------- API: variables and custom properties ---------- */
    me.addVariable = function (name, type, value, options) {
      name = String(name);
      var v = variables[name];
      options = options || {};
      if (!v) {
        v = variables[name] = { type: +type || 0, value: value, ignoreInState: !!options.ignoreInState, customProperty: options.customProperty || null };
      } else {
        v.type = +type || 0;
        v.ignoreInState = !!options.ignoreInState;
        v.customProperty = options.customProperty || v.customProperty;
        me.setVariableValue(name, value);
      }
    };
    me.setVariableValue = function (name, value) {
      name = String(name);
      var v = variables[name];
      if (!v) v = variables[name] = { type: typeof value === 'number' ? 1 : (typeof value === 'boolean' ? 2 : 0), value: value, ignoreInState: false };
      else if (v.value === value) return;
      else v.value = value;
      me.triggerEvent('varchanged_' + name, value);
      me.triggerEvent('playerstatechanged');
    };
    me.getVariableValue = function (name) {
      var v = variables[String(name)];
      return v ? v.value : undefined;
    };
    me.getVariables = function () {
      var out = {};
      for (var k in variables) out[k] = variables[k].value;
      return out;
    };
    me.getCustomPropertyDefaultValue = function (name) {
      for (var i = 0; i < customProps.length; i++) {
        var p = customProps[i];
        if (p.name === name) return typedValue(p.variableType, p.defaultValue);
      }
      var v = variables[name];
      if (v && v.customProperty) return v.customProperty.defaultValue;
      return undefined;
    };
    function typedValue(type, s) {
      if (type === 1) return s === '' ? 0 : +s;
      if (type === 2) return s === 'true' || s === '1';
      return s;
    }
    function propType(name) {
      for (var i = 0; i < customProps.length; i++) if (customProps[i].name === name) return customProps[i].variableType;
      return 0;
    }
    me.getNodeUserdataPropValue = function (node, name) {
      var cp = me.userdata.customProperties || {};
      if (Object.prototype.hasOwnProperty.call(cp, name)) return typedValue(propType(name), cp[name]);
      return me.getCustomPropertyDefaultValue(name);
    };
    me.setNodeUserdataPropValue = function (node, name, value) {
      if (!me.userdata.customProperties) me.userdata.customProperties = {};
      me.userdata.customProperties[name] = String(value);
    };
    me.getHotspotPropValue = function (node, id, name) {
      var hs = me.getHotspot(id);
      if (hs && Object.prototype.hasOwnProperty.call(hs.customProperties, name)) return typedValue(propType(name), hs.customProperties[name]);
      return me.getCustomPropertyDefaultValue(name);
    };
    me.setHotspotPropValue = function (node, id, name, value) {
      var hs = me.getHotspot(id);
      if (!hs) return;
      var old = hs.customProperties[name];
      hs.customProperties[name] = String(value);
      if (old !== String(value)) me.triggerEvent('varchanged_' + name, value);
    };

    /* ---------- API: user data and nodes (an object movie is one node) ---------- */
    me.getNodeUserdata = function (id) {
      if (id === undefined || id === '' || id === '_first' || id === me.getCurrentNode()) return me.userdata;
      return { title: '', description: '', author: '', datetime: '', copyright: '', source: '', information: '', comment: '', nodeid: String(id), tags: [] };
    };
    me.getCurrentNode = function () { return ''; };
    me.getNodeIds = function () { return []; };
    me.getNodesCount = function () { return 0; };
    me.getIsTour = function () { return false; };
    me.nodeVisited = function () { return false; };
    me.getNodeDistance = function () { return 0; };
    me.getNodeLatLng = function () { return []; };
    me.getNodeTitle = function () { return ''; };
    me.getPrevNode = function () { return ''; };
    me.getMapDetails = function () { return {}; };
    me.getMapIDs = function () { return []; };
    me.getMapsContainingNode = function () { return []; };
    me.hasMap = function () { return false; };
    me.getFloorplanIDs = function () { return []; };
    me.hasFloorplan = function () { return false; };
    me.getProjection = function () { return 4; };
    me.changeProjection = function () {};
    me.changeProjectionEx = function () {};
    me.changeLensflares = function () {};
    me.getVideoPanoTime = function () { return 0; };
    me.setVideoPanoTime = function () {};
    me.videoPanoPlay = function () {};
    me.videoPanoPause = function () {};
    me.videoPanoStop = function () {};
    me.getGyroAvailable = function () { return false; };
    me.getUseGyro = function () { return false; };
    me.setUseGyro = function () {};
    me.getSkinGroup = function () { return null; };
    me.hasVR = function () { return false; };
    me.isInVR = function () { return false; };
    me.enterVR = function () {};
    me.exitVR = function () {};
    me.toggleVR = function () {};
    me.setVRSkinVisibility = function () {};
    me.startAnimation = function () {};
    me.resumeAnimation = function () {};
    me.stopAnimation = function () {};
    var transitionSetting = null;
    me.setTransition = function (t) { transitionSetting = t; };
    me.getTransition = function () { return transitionSetting; };
    me.setApiVersion = function (v) { apiVersion = +v || 0; };
    me.getApiVersion = function () { return apiVersion; };
    me.getBasePath = function () { return basePath; };
    me.getConfigUrl = function () { return configUrl; };

    /* ---------- API: translations ---------- */
    function mergeTranslations(obj) {
      if (!obj || typeof obj !== 'object') return;
      var langs = Array.isArray(obj.languages) ? obj.languages.map(String) : [];
      var tr = obj.translations && typeof obj.translations === 'object' ? obj.translations : {};
      if (obj.projectLanguage && !translations.projectLanguage) translations.projectLanguage = String(obj.projectLanguage);
      var map = [];
      for (var i = 0; i < langs.length; i++) {
        var idx = translations.languages.indexOf(langs[i]);
        if (idx < 0) {
          idx = translations.languages.length;
          translations.languages.push(langs[i]);
        }
        map.push(idx);
      }
      for (var key in tr) {
        if (!Object.prototype.hasOwnProperty.call(tr, key) || !Array.isArray(tr[key])) continue;
        var target = translations.translations[key] || (translations.translations[key] = []);
        for (var j = 0; j < map.length && j < tr[key].length; j++) {
          var s = tr[key][j];
          /* The project's own translation wins over the skin's. */
          if (s && !target[map[j]]) target[map[j]] = String(s);
        }
      }
    }
    me.addTranslations = function (obj) {
      if (typeof obj === 'string') {
        try {
          obj = JSON.parse(obj);
        } catch (e) {
          return;
        }
      }
      if (!obj || typeof obj !== 'object') return;
      translations.fromSkin = obj;
      mergeTranslations(obj);
    };
    me._ = function (txt, params) {
      var s = txt === undefined || txt === null ? '' : String(txt);
      var idx = language ? translations.languages.indexOf(language) : -1;
      if (idx < 0 && language) idx = translations.languages.indexOf(language.split('-')[0]);
      if (idx >= 0) {
        var t = translations.translations[s];
        if (t && t[idx]) s = t[idx];
      }
      if (params && params.length) {
        for (var i = params.length; i >= 1; i--) s = s.split('%' + i).join(String(params[i - 1]));
      }
      return s;
    };
    /* The entry of langs for lang: the same code, else the same base language ("de" for "de-AT"). */
    function findLanguage(lang, langs) {
      lang = String(lang || '').toLowerCase();
      if (!lang) return '';
      var base = lang.split('-')[0], i;
      for (i = 0; i < langs.length; i++) if (String(langs[i]).toLowerCase() === lang) return langs[i];
      for (i = 0; i < langs.length; i++) if (String(langs[i]).split('-')[0].toLowerCase() === base) return langs[i];
      return '';
    }
    function visitorLanguage(c) {
      var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
      var own = c.translationsJson && Array.isArray(c.translationsJson.languages) ? c.translationsJson.languages.map(String) : [];
      c.projectTranslations.forEach(function (t) { if (t.langCode && own.indexOf(t.langCode) < 0) own.push(t.langCode); });
      var source = translations.projectLanguage ? [translations.projectLanguage] : [];
      for (var i = 0; i < wanted.length; i++) {
        /* The project's source language shows its texts as written. */
        if (findLanguage(wanted[i], source)) return '';
        var pick = findLanguage(wanted[i], own);
        if (pick) return pick;
      }
      return '';
    }
    me.setLanguage = function (lang) {
      lang = String(lang || '');
      var pick = findLanguage(lang, translations.languages) || lang;
      me.languageSet = true;
      if (pick === language) return;
      language = pick;
      for (var k = 0; k < pointHs.length; k++) {
        var ph = pointHs[k];
        if (ph.label) ph.label.textContent = me._(ph.hs.title);
        if (ph.div && ph.div.hasAttribute('aria-label')) ph.div.setAttribute('aria-label', me._(ph.hs.title) || ph.hs.id || me._('Hotspot'));
      }
      for (var q = 0; q < polyHs.length; q++) {
        for (var m = 0; m < polyHs[q].els.length; m++) polyHs[q].els[m].setAttribute('aria-label', me._(polyHs[q].hs.title) || polyHs[q].hs.id || me._('Hotspot'));
      }
      nameView();
      me.triggerEvent('languagechanged');
      me.triggerEvent('playerstatechanged');
    };
    me.getLanguage = function () {
      return language || translations.projectLanguage || '';
    };
    me.getProjectTranslations = function () {
      return projectTranslations.slice();
    };
    me.getTranslations = function () { return translations; };

    /* ---------- API: media registry and sounds ---------- */
    me.registerVideoElement = function (name, node) {
      if (!node) return;
      media.push({ name: String(name), node: node });
      if (node.addEventListener) {
        node.addEventListener('play', function () { me.triggerEvent('videostarted', name); });
        node.addEventListener('pause', function () { me.triggerEvent('videopaused', name); });
        node.addEventListener('ended', function () { me.triggerEvent('videoended', name); });
      }
    };
    me.registerMediaElement = me.registerVideoElement;
    function nameMatcher(name) {
      name = String(name === undefined || name === null ? '' : name);
      var src = name.charAt(0) === '#' ? name.substr(1) : '^(?:' + name + ')$';
      try {
        return new RegExp(src);
      } catch (e) {
        return { test: function (n) { return n === name; } };
      }
    }
    function mediaNodes(name) {
      var out = [];
      if (name === '_all' || name === '_main') {
        for (var j = 0; j < media.length; j++) out.push(media[j].node);
        return out;
      }
      var re = nameMatcher(name);
      for (var i = 0; i < media.length; i++) if (re.test(media[i].name)) out.push(media[i].node);
      return out;
    }
    me.getMediaObject = function (name) {
      var n = mediaNodes(name);
      return n.length ? n[0] : null;
    };
    me.getMediaBufferSourceObject = function () { return null; };
    function playNode(n, loop) {
      if (!n || !n.play) return;
      var l = +loop;
      n.loop = l === 0 || l === -1;
      if (!n.loop && l > 1) {
        var left = l - 1;
        var again = function () {
          if (left-- > 0) { n.currentTime = 0; safePlay(n); } else n.removeEventListener('ended', again);
        };
        n.addEventListener('ended', again);
      }
      safePlay(n);
    }
    function safePlay(n) {
      try {
        var p = n.play();
        if (p && p.catch) p.catch(function () {});
      } catch (e) { /* the browser may refuse without a gesture */ }
    }
    me.playSound = function (id, loop) { mediaNodes(id).forEach(function (n) { playNode(n, loop); }); };
    me.stopSound = function (id) {
      mediaNodes(id).forEach(function (n) {
        if (n.pause) n.pause();
        try { n.currentTime = 0; } catch (e) { /* not seekable yet */ }
      });
    };
    me.pauseSound = function (id) { mediaNodes(id).forEach(function (n) { if (n.pause) n.pause(); }); };
    me.playPauseSound = function (id, loop) {
      mediaNodes(id).forEach(function (n) { if (n.paused) playNode(n, loop); else n.pause(); });
    };
    me.playStopSound = function (id, loop) {
      mediaNodes(id).forEach(function (n) {
        if (n.paused) playNode(n, loop);
        else {
          n.pause();
          try { n.currentTime = 0; } catch (e) { /* not seekable yet */ }
        }
      });
    };
    me.activateSound = function (id, value) {
      mediaNodes(id).forEach(function (n) {
        if (value === true || value === 1 || value === '1' || value === 'true') playNode(n, 1);
        else if (n.pause) n.pause();
      });
    };
    me.soundGetTime = function (id) {
      var n = me.getMediaObject(id);
      return n && isFinite(n.currentTime) ? n.currentTime : 0;
    };
    me.soundSetTime = function (id, t) {
      mediaNodes(id).forEach(function (n) {
        try { n.currentTime = Math.max(0, +t || 0); } catch (e) { /* not seekable yet */ }
      });
    };
    me.soundSetPlaybackRate = function (id, rate) {
      mediaNodes(id).forEach(function (n) { if (+rate > 0) n.playbackRate = +rate; });
    };
    me.setMediaVisibility = function (id, visible, ms) {
      var show = visible === true || visible === 1 || visible === '1' || visible === 'true';
      mediaNodes(id).forEach(function (n) {
        n.style.transition = ms > 0 ? 'opacity ' + (ms / 1000) + 's' : '';
        n.style.opacity = show ? '1' : '0';
        n.style.visibility = show ? 'inherit' : 'hidden';
      });
    };
    me.setVolume = function (id, v) {
      v = clamp(+v || 0, 0, 1);
      mediaNodes(id).forEach(function (n) { n.volume = v; });
      mediaVolume[id] = v;
    };
    me.changeVolume = function (id, delta) {
      mediaNodes(id).forEach(function (n) { n.volume = clamp((isFinite(n.volume) ? n.volume : 1) + (+delta || 0), 0, 1); });
    };
    me.mute = function (id) { mediaNodes(id).forEach(function (n) { n.muted = true; }); };
    me.unmute = function (id) { mediaNodes(id).forEach(function (n) { n.muted = false; }); };
    me.toggleMuted = function (id) { mediaNodes(id).forEach(function (n) { n.muted = !n.muted; }); };
    me.isPlaying = function (id) {
      return mediaNodes(id).some(function (n) { return n.paused === false && !n.ended; });
    };
    me.getHasSounds = function () { return media.length > 0; };
    me.getSoundsPermitted = function () {
      if (navigator.userActivation) return navigator.userActivation.hasBeenActive;
      return true;
    };
    me.startAutoplayMedia = function () {
      media.forEach(function (m) { if (m.node.autoplay && m.node.paused) safePlay(m.node); });
    };

    /* ---------- API: loading and environment ---------- */
    me.getIsLoading = function () { return inflight > 0 || decoding > 0 || !me.isLoaded; };
    me.getIsTileLoading = function () { return tilesPending; };
    me.getPercentLoaded = function () {
      if (!preloadTotal) return me.isLoaded ? 1 : 0;
      return preloadDone / preloadTotal;
    };
    me.getLastActivity = function () { return lastActivity; };
    me.getIsMobile = function () { return /Mobi|Android|iPhone|iPad|iPod/i.test(navigator.userAgent); };
    me.getHasTouch = function () { return isTouchDevice(); };
    me.getOS = function () {
      var ua = navigator.userAgent;
      if (/Windows/i.test(ua)) return 1;
      if (/iPhone|iPad|iPod/i.test(ua)) return 3;
      if (/Mac OS X/i.test(ua)) return 2;
      if (/Android/i.test(ua)) return 4;
      if (/Linux/i.test(ua)) return 6;
      return 0;
    };
    me.getBrowser = function () {
      var ua = navigator.userAgent;
      if (/Edg\//.test(ua)) return 4;
      if (/Firefox\//.test(ua)) return 2;
      if (/Chrome\//.test(ua)) return 1;
      if (/Safari\//.test(ua)) return 3;
      return 0;
    };
    me.getBrowserTheme = function () {
      return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
    };
    me.getLockedKeyboard = function () { return !!(cfg && cfg.control.lockedkeyboard); };
    me.getLockedMouse = function () { return !!(cfg && cfg.control.lockedmouse); };
    me.getLockedWheel = function () { return !!(cfg && cfg.control.lockedwheel); };
    me.getVersion = function () { return VERSION; };
    me.getContainer = function () { return container; };
    me.isAboutHidden = aboutHidden;

    /* ---------- API: player state ---------- */
    me.getPlayerState = function () {
      var vars = {};
      for (var k in variables) {
        if (!variables[k].ignoreInState) vars[k] = variables[k].value;
      }
      return { column: column, row: row, state: vstate, zoom: zoom, centerX: centerX, centerY: centerY, viewMode: viewMode,
        polygonMode: polyMode, language: language, autorotate: autorotate.active, variables: vars };
    };
    me.setPlayerState = function (st) {
      if (typeof st === 'string') {
        try { st = JSON.parse(st); } catch (e) { return; }
      }
      if (!st || typeof st !== 'object') return;
      if (!cfg) {
        pendingState = st;
        return;
      }
      if (st.variables && typeof st.variables === 'object') {
        for (var k in st.variables) if (Object.prototype.hasOwnProperty.call(st.variables, k)) me.setVariableValue(k, st.variables[k]);
      }
      if (typeof st.language === 'string' && st.language) me.setLanguage(st.language);
      if (isFinite(st.state)) me.changeViewState(st.state, 0);
      me.setView(st.column, st.row);
      if (isFinite(st.zoom)) {
        zoom = clamp(+st.zoom, zoomMin, zoomMax);
        if (isFinite(st.centerX)) centerX = +st.centerX;
        if (isFinite(st.centerY)) centerY = +st.centerY;
        clampCenter();
      }
      if (isFinite(st.viewMode)) me.changeViewMode(st.viewMode ? 1 : 0);
      if (isFinite(st.polygonMode)) me.changePolygonMode(st.polygonMode);
      dirty = scheduleNeeded = hotspotsDirty = true;
      viewDiv.style.touchAction = touchActionFor();
      me.triggerEvent('positionchanged');
      requestFrame();
    };

    me.destroy = function () {
      destroyed = true;
      if (nearObserver) nearObserver.disconnect();
      if (rafId) cancelAnimationFrame(rafId);
      stopAnimation();
      releaseImages();
      document.removeEventListener('fullscreenchange', onFsChange);
      document.removeEventListener('webkitfullscreenchange', onFsChange);
    };

    if (isTouchDevice()) setTimeout(function () { me.triggerEvent('hastouch'); }, 0);
    updateGeometry();
    requestFrame();
  }

  return Player;
})();
