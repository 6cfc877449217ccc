import { MAX_GRID, MAX_IMAGE_SIDE, MAX_LEVELS, MAX_VIEWS, child, children, clamp, color, flag, folderOf, int, now, num, text } from './util.js';

/* The writer's defaults: an output written with them may leave them out. */
import { tileSize, levelBias, tileOverlap, tileUrl, memRawMib, memBmpMib, queueRaw, queueBmp, sensitivity, zoomMax,
  autorotateDelay, labelWidth, labelHeight } from './outputdefaults.json';

/* Reading and installing a configuration. */
export function installConfig(P) {
  var { me, dom, page, view, zoom, paint, load } = P;
  /* ---------- configuration loading ---------- */
  me.readConfigUrl = (url, base) => {
    var serial = ++page.loadSerial;
    page.configUrl = String(url);
    var xhr = new XMLHttpRequest();
    var fail = (why) => {
      if (serial !== page.loadSerial) return;
      /* Browsers keep a page opened from disk from reading the files beside it. */
      if (location.protocol === 'file:') {
        /* The file by its name: a cache-buster query is no part of it. */
        P.showMessage('This page must be served over HTTP to load "' + page.configUrl.replace(/[?#].*$/, '') + '": open it through a web server, not from a file.');
        return;
      }
      P.showMessage('Cannot load the configuration "' + page.configUrl + '"' + (why ? ': ' + why : '.'));
    };
    try {
      xhr.open('GET', page.configUrl, true);
      xhr.overrideMimeType && xhr.overrideMimeType('text/xml');
      xhr.onload = () => {
        if (serial !== page.loadSerial) return;
        var ok = (xhr.status >= 200 && xhr.status < 300) || (xhr.status === 0 && xhr.responseText);
        if (!ok) {
          fail('the server answered ' + xhr.status + (xhr.statusText ? ' ' + xhr.statusText : ''));
          return;
        }
        applyConfig(xhr.responseText, base !== undefined ? base : folderOf(page.configUrl), page.configUrl);
      };
      xhr.onerror = () => {
        fail('the browser refused or could not reach the address');
      };
      xhr.send(null);
    } catch (e) {
      fail('the browser refused the address');
    }
  };
  me.readConfigXml = (doc, base) => {
    ++page.loadSerial;
    applyDocument(doc, base === undefined ? '' : base, '');
  };
  me.readConfigString = (xml, base) => {
    ++page.loadSerial;
    page.configUrl = '';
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
      P.showMessage('The configuration ' + (where && where.charAt(0) !== 't' ? '"' + where + '"' : where || '') +
        ' is not a valid object movie configuration.');
      return;
    }
    applyDocument(doc, base, where);
  }

  function applyDocument(doc, base, where) {
    try {
      var next = parseConfig(doc.documentElement);
      P.hideMessage();
      install(next, base);
    } catch (e) {
      P.showMessage('The configuration ' + (where ? '"' + where + '" ' : '') + 'could not be read: ' + (e && e.message ? e.message : e));
    }
  }

  function parseConfig(root) {
    var c = { customProps: [], input: null, control: {}, view: {}, autorotate: {}, userdata: {}, userdataProps: {},
      label: {}, polystyle: {}, hotspots: [], polys: [], translationsJson: null, projectTranslations: [] };
    children(root, 'customproperty').forEach((p) => {
      c.customProps.push({ name: text(p, 'variablename'), variableType: int(p, 'variabletype', 0),
        propertyType: int(p, 'propertytype', 3), defaultValue: text(p, 'defaultvalue') });
    });
    var inputEl = child(root, 'input');
    if (inputEl) {
      var i = c.input = {
        columns: int(inputEl, 'columns', 1, 1, MAX_GRID),
        rows: int(inputEl, 'rows', 1, 1, MAX_GRID),
        states: int(inputEl, 'states', 1, 1, MAX_GRID),
        windowwidth: int(inputEl, 'windowwidth', 0, 0, MAX_IMAGE_SIDE),
        windowheight: int(inputEl, 'windowheight', 0, 0, MAX_IMAGE_SIDE),
        ext: text(inputEl, 'fileextension', 'png').replace(/[^a-zA-Z0-9]/g, '') || 'png',
        imagepath: text(inputEl, 'imagepath', 'images'),
        preload: flag(inputEl, 'preload', 1),
        lazystart: flag(inputEl, 'lazystart', 1),
        preview: int(inputEl, 'preview', 0, 0, 64),
        width: int(inputEl, 'width', 0, 0, MAX_IMAGE_SIDE),
        height: int(inputEl, 'height', 0, 0, MAX_IMAGE_SIDE),
        tiled: inputEl.hasAttribute('leveltileurl') || children(inputEl, 'level').length > 0,
        tilesize: int(inputEl, 'leveltilesize', tileSize, -1e9, 1e9),
        bias: num(inputEl, 'levelbias', levelBias, -1, 0.99),
        overlap: flag(inputEl, 'overlap', tileOverlap) ? 1 : 0,
        tileurl: text(inputEl, 'leveltileurl', tileUrl),
        memraw: num(inputEl, 'levelmemraw', memRawMib, 1, 1e6),
        membmp: num(inputEl, 'levelmembmp', memBmpMib, 1, 1e6),
        queueraw: int(inputEl, 'levelqueueraw', queueRaw, 1, 256),
        queuebmp: int(inputEl, 'levelqueuebmp', queueBmp, 1, 64),
        levels: [],
        aliases: {}
      };
      while (i.columns * i.rows * i.states > MAX_VIEWS) {
        if (i.states > 1) i.states = Math.max(1, Math.floor(i.states / 2));
        else if (i.rows > 1) i.rows = Math.max(1, Math.floor(i.rows / 2));
        else i.columns = MAX_VIEWS;
      }
      children(inputEl, 'level').slice(0, MAX_LEVELS).forEach((l) => {
        var w = int(l, 'width', 0, 0, MAX_IMAGE_SIDE);
        var h = int(l, 'height', 0, 0, MAX_IMAGE_SIDE);
        if (w > 0) i.levels.push({ w: w, h: h, preload: flag(l, 'preload', 0) });
      });
      var al = child(inputEl, 'aliases');
      children(al, 'alias').forEach((a) => {
        var id = text(a, 'id'), rep = text(a, 'replace');
        if (/^\d+\.\d+\.\d+\.\d+$/.test(id) && /^\d+\.\d+\.\d+\.\d+$/.test(rep)) i.aliases[id] = rep;
      });
    }
    var ctl = child(root, 'control');
    c.control = {
      wrapx: flag(ctl, 'wrapx', 1), wrapy: flag(ctl, 'wrapy', 0), revx: flag(ctl, 'revx', 0), revy: flag(ctl, 'revy', 0),
      swapxy: flag(ctl, 'swapxy', 0), controller: int(ctl, 'controller', 1, 1, 3),
      sensitivity: num(ctl, 'sensitivity', sensitivity, 0, 1000), simulatemass: flag(ctl, 'simulatemass', 1),
      lockedmouse: flag(ctl, 'lockedmouse', 0), lockedkeyboard: flag(ctl, 'lockedkeyboard', 0),
      lockedwheel: flag(ctl, 'lockedwheel', 0), invertwheel: flag(ctl, 'invertwheel', 0),
      trapwheel: flag(ctl, 'trapwheel', 1), speedwheel: num(ctl, 'speedwheel', 1, 0, 100),
      automovemode: flag(ctl, 'automovemode', 1), dblclickfullscreen: flag(ctl, 'dblclickfullscreen', 0),
      contextfullscreen: flag(ctl, 'contextfullscreen', 0), hideabout: flag(ctl, 'hideabout', 0),
      menulinks: children(ctl, 'menulink').map((m) => { return { text: text(m, 'text'), url: text(m, 'url') }; })
    };
    var viewEl = child(root, 'view');
    var start = child(viewEl, 'start'), z = child(viewEl, 'zoom'), lim = child(viewEl, 'limits'), vw = child(viewEl, 'viewer');
    c.view = {
      column: int(start, 'column', 0, 0, MAX_GRID), row: int(start, 'row', 0, 0, MAX_GRID), state: int(start, 'state', 0, 0, MAX_GRID),
      zoomMin: num(z, 'min', 1, 0.01, 1000), zoomDefault: num(z, 'default', 1, 0.01, 1000),
      zoomMax: z && z.hasAttribute('max') ? num(z, 'max', zoomMax, 0.01, 1000) : null,
      zoomMaxPixel: z && z.hasAttribute('maxpixel') ? num(z, 'maxpixel', zoomMax, 0.01, 1000) : null,
      centerx: num(z, 'centerx', 0, -MAX_IMAGE_SIDE, MAX_IMAGE_SIDE), centery: num(z, 'centery', 0, -MAX_IMAGE_SIDE, MAX_IMAGE_SIDE),
      panmin: num(lim, 'panmin', 0, -1e6, 1e6), panmax: num(lim, 'panmax', 360, -1e6, 1e6),
      tiltmin: num(lim, 'tiltmin', 0, -1e6, 1e6), tiltmax: num(lim, 'tiltmax', 90, -1e6, 1e6),
      background: flag(vw, 'background', 1), backgroundcolor: color(vw, 'backgroundcolor', '#ffffff'),
      imagescaling: int(vw, 'imagescaling', 1, 0, 4)
    };
    if (!z) c.view.zoomMax = 1;
    var ar = child(root, 'autorotate');
    c.autorotate = { speed: num(ar, 'speed', 1, -1000, 1000), start: flag(ar, 'start', 0), delay: num(ar, 'delay', autorotateDelay, 0, 1e6),
      pingpong: flag(ar, 'pingpong', 0), onlyonce: flag(ar, 'onlyonce', 0) };
    var ud = child(root, 'userdata');
    c.userdata = { title: text(ud, 'title'), description: text(ud, 'description'), author: text(ud, 'author'),
      datetime: text(ud, 'datetime'), copyright: text(ud, 'copyright'), source: text(ud, 'source'),
      information: text(ud, 'info'), comment: text(ud, 'comment') };
    children(ud, 'custompropertyvalue').forEach((p) => { c.userdataProps[text(p, 'variablename')] = text(p, 'value'); });
    var qt = child(root, 'qthotspots');
    var hsRoot = child(root, 'hotspots');
    var lab = child(hsRoot, 'label') || child(qt, 'label');
    c.label = {
      enabled: flag(lab, 'enabled', 1), width: int(lab, 'width', labelWidth, 0, 4096), height: int(lab, 'height', labelHeight, 0, 4096),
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
    children(hsRoot, 'hotspot').forEach((h) => {
      var hs = P.emptyHotspot();
      hs.id = text(h, 'id'); hs.skinid = text(h, 'skinid'); hs.reuse = int(h, 'reuse', 0, 0, 7);
      hs.title = text(h, 'title'); hs.description = text(h, 'description'); hs.url = text(h, 'url'); hs.target = text(h, 'target');
      hs.vector = text(h, 'vector');
      hs.customimage = text(h, 'customimage');
      hs.customimagewidth = int(h, 'customimagewidth', 0, 0, 100000);
      hs.customimageheight = int(h, 'customimageheight', 0, 0, 100000);
      hs.customProperties = {};
      children(h, 'custompropertyvalue').forEach((p) => { hs.customProperties[text(p, 'variablename')] = text(p, 'value'); });
      hs.locations = children(h, 'location').map((l) => {
        return { column: int(l, 'column', 0, 0, MAX_GRID), row: int(l, 'row', 0, 0, MAX_GRID), state: int(l, 'state', 0, 0, MAX_GRID),
          x: num(l, 'x', NaN), y: num(l, 'y', NaN) };
      }).filter((l) => { return isFinite(l.x) && isFinite(l.y); });
      c.hotspots.push(hs);
    });
    children(hsRoot, 'polyhotspot').forEach((h) => {
      var p = { id: text(h, 'id'), title: text(h, 'title'), description: text(h, 'description'), url: text(h, 'url'),
        target: text(h, 'target'), reuse: int(h, 'reuse', 0, 0, 7), skinid: '', customProperties: {},
        ownColors: h.hasAttribute('backgroundcolor') || h.hasAttribute('bordercolor'),
        backgroundcolor: color(h, 'backgroundcolor', null), bordercolor: color(h, 'bordercolor', null),
        backgroundalpha: num(h, 'backgroundalpha', NaN, 0, 1), borderalpha: num(h, 'borderalpha', NaN, 0, 1),
        polygons: [] };
      children(h, 'custompropertyvalue').forEach((q) => { p.customProperties[text(q, 'variablename')] = text(q, 'value'); });
      children(h, 'polygon').forEach((g) => {
        var loc = { column: int(g, 'column', 0, 0, MAX_GRID), row: int(g, 'row', 0, 0, MAX_GRID), state: int(g, 'state', 0, 0, MAX_GRID), shapes: [] };
        text(g, 'vertices').split('|').forEach((shape) => {
          var pts = [];
          shape.split(';').forEach((pt) => {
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
      c.projectTranslations = children(tr, 'projecttranslation').map((t) => {
        return { langCode: text(t, 'langcode'), langName: text(t, 'langname') };
      });
    }
    return c;
  }

  /* ---------- install a configuration ---------- */
  function install(c, base) {
    /* Everything of the previous configuration goes first. */
    if (page.cfg) P.fire('hotspotsremoved');
    P.clearHotspots();
    P.releaseImages();
    P.stopAutorotateInternal();
    page.cfg = c;
    page.basePath = base || '';
    me.isLoaded = false;
    paint.imagesReadyFired = false;
    paint.startDrawn = false;

    var ud = me.userdata;
    var k;
    for (k in c.userdata) ud[k] = c.userdata[k];
    ud.nodeid = '';
    ud.customnodeid = '';
    if (!Array.isArray(ud.tags)) ud.tags = [];
    ud.tags.length = 0;
    ud.customProperties = c.userdataProps;
    page.customProps = c.customProps;

    /* The project's translations come first; the skin's are merged in after them. */
    var skinTr = page.translations;
    page.translations = { languages: [], translations: {}, projectLanguage: '' };
    if (c.translationsJson) P.mergeTranslations(c.translationsJson);
    if (skinTr && skinTr.fromSkin) P.mergeTranslations(skinTr.fromSkin);
    page.translations.fromSkin = skinTr ? skinTr.fromSkin : null;
    page.projectTranslations = c.projectTranslations;
    /* Until the skin or the page picks one, the visitor's own language when the project has it. */
    if (!me.languageSet) page.language = P.visitorLanguage(c);

    var inp = c.input;
    view.grid.columns = inp ? inp.columns : 1;
    view.grid.rows = inp ? inp.rows : 1;
    view.grid.states = inp ? inp.states : 1;
    P.setupImages(inp);

    var v = c.view;
    view.column = v.column < view.grid.columns ? v.column : 0;
    view.row = v.row < view.grid.rows ? v.row : 0;
    view.vstate = v.state < view.grid.states ? v.state : 0;
    view.posX = view.column + 0.5;
    view.posY = view.row + 0.5;
    view.viewMode = 0;
    view.polyMode = c.polystyle.mode;
    zoom.min = v.zoomMin;
    zoom.level = v.zoomDefault;
    zoom.centerX = view.imgW / 2 + v.centerx;
    zoom.centerY = view.imgH / 2 + v.centery;
    page.defaultView = { column: view.column, row: view.row, state: view.vstate, zoom: zoom.level, cx: zoom.centerX, cy: zoom.centerY };
    dom.viewDiv.style.background = v.background ? v.backgroundcolor : 'transparent';
    P.nameView();
    dom.viewDiv.style.touchAction = P.touchActionFor();

    P.buildPolygons();
    P.updateGeometry();
    zoom.level = clamp(zoom.level, zoom.min, zoom.max);
    P.clampCenter();
    P.placePreview();
    P.watchNearView();
    view.viewShownAt = now();
    paint.dirty = true;
    paint.scheduleNeeded = true;
    /* The start view's requests go out first: the menu, the skin's handlers of the events below
       and its hotspots are main-thread work the picture need not wait for. Their "tilesrequested"
       still follows the configuration's own events (the schedule after those sends it). A state
       given before the configuration picks the view first. */
    if (!page.pendingState) {
      load.quietSchedule = true;
      try {
        P.schedule();
      } finally {
        load.quietSchedule = false;
      }
      paint.scheduleNeeded = true;
    }
    P.buildMenu();

    me.isLoaded = true;
    P.fire('configloaded');
    P.fire('viewerinit');
    P.fire('changenode');
    if (!page.pendingState && paint.scheduleNeeded && !paint.geometryDirty) P.schedule();
    P.buildPointHotspots();
    if (page.pendingState) {
      var s = page.pendingState;
      page.pendingState = null;
      me.setPlayerState(s);
    }
    P.fire('positionchanged');
    P.fire('viewstatechanged');
    P.startAutorotateFromConfig();
    /* Or now, rather than a frame later. */
    if (paint.scheduleNeeded && !paint.geometryDirty) P.schedule();
    P.requestFrame();
    if (!inp || !load.levels.length) P.fireImagesReady();
  }
}
