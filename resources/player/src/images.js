import { MAX_IMAGE_SIDE, MAX_TILES_PER_VIEW, MIB, ST_LOADING, ST_NONE, clamp, expandPattern, resolveUrl } from './util.js';
/* The tiler's rule for a tile size too small to cut with. */
import { tileSizeBelowMin, tileSizeMin } from './outputdefaults.json';

/* Images and tile levels, the drawn rectangle, which level to draw. */
export function installImages(P) {
  var { dom, page, view, zoom, paint, load } = P;
  Object.assign(P, { releaseImages, setupImages, updateGeometry, clampCenter, computeGeo, viewRecord, targetLevel, visibleRange, tileEntry, visibleTileCount, extendPreloadList, tileUrl, flatIndex, baseScale, marginPx });
  /* ---------- images ---------- */
  function setupImages(inp) {
    load.levels = [];
    load.views = [];
    load.aliases = {};
    view.imgW = view.imgH = view.natW = view.natH = 0;
    if (!inp) return;
    load.aliases = inp.aliases;
    var ts = inp.tilesize;
    load.tileSize = ts < tileSizeMin ? tileSizeBelowMin : ts;
    /* JPEG views have no transparency: a whole level covers what lies under it. */
    load.opaqueTiles = /\.jpe?g$/i.test(inp.tiled ? inp.tileurl : '.' + inp.ext);
    load.overlap = inp.overlap;
    load.bias = inp.bias;
    load.budgetRaw = inp.memraw * MIB;
    load.budgetBmp = inp.membmp * MIB;
    load.queueRaw = inp.queueraw;
    load.queueBmp = inp.queuebmp;
    var aspect = 0;
    if (inp.width > 0 && inp.height > 0) aspect = inp.height / inp.width;
    else if (inp.windowwidth > 0 && inp.windowheight > 0) aspect = inp.windowheight / inp.windowwidth;
    if (inp.tiled) {
      var ls = inp.levels.length ? inp.levels : (inp.width > 0 ? [{ w: inp.width, h: inp.height, preload: true }] : []);
      ls.forEach((l) => {
        var h = l.h > 0 ? l.h : Math.round(l.w * (aspect || 1));
        if (h <= 0 || h > MAX_IMAGE_SIDE) return;
        load.levels.push({ w: l.w, h: h, tileW: load.tileSize, tileH: load.tileSize, cols: Math.ceil(l.w / load.tileSize), rows: Math.ceil(h / load.tileSize),
          single: false, preload: !!l.preload });
      });
      load.levels.sort((a, b) => { return b.w - a.w; });
      if (load.levels.length && !load.levels.some((l) => { return l.preload; })) load.levels[load.levels.length - 1].preload = true;
    } else if (inp.width > 0) {
      var hh = inp.height > 0 ? inp.height : Math.round(inp.width * (aspect || 1));
      if (hh > 0) load.levels.push({ w: inp.width, h: hh, tileW: inp.width, tileH: hh, cols: 1, rows: 1, single: true, preload: true });
    }
    if (!load.levels.length) return;
    view.imgW = load.levels[0].w;
    view.imgH = load.levels[0].h;
    view.natW = inp.windowwidth > 0 ? inp.windowwidth : view.imgW;
    view.natH = inp.windowheight > 0 ? inp.windowheight : Math.round(view.natW * view.imgH / view.imgW);
    for (var i = 0; i < load.levels.length; i++) load.levels[i].index = i;
    buildPreloadList();
  }

  function flatIndex(c, r, s) {
    return c + r * view.grid.columns + s * view.grid.columns * view.grid.rows;
  }
  function viewRecord(c, r, s) {
    var f = flatIndex(c, r, s);
    var v = load.views[f];
    if (!v) {
      v = load.views[f] = { c: c, r: r, s: s, levels: new Array(load.levels.length), src: null };
      var a = load.aliases[c + '.' + r + '.' + s + '.0'];
      if (a) {
        var p = a.split('.');
        v.src = { c: +p[0], r: +p[1], s: +p[2] };
      }
    }
    return v;
  }
  function tileEntry(v, li, tx, ty) {
    var lv = load.levels[li];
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
    var inp = page.cfg.input;
    if (load.levels[e.li].single) {
      return resolveUrl(page.basePath, inp.imagepath + '/img_' + src.s + '_' + src.r + '_' + src.c + '.' + inp.ext);
    }
    var flat = String(flatIndex(src.c, src.r, src.s));
    return resolveUrl(page.basePath, expandPattern(inp.tileurl, { c: flat, s: flat, r: e.li, l: load.levels.length - 1 - e.li, x: e.tx, y: e.ty }));
  }

  /* Every view's preload level, outward from the start view. Only the start view's entries are
     made with the configuration; the others when the preload begins, once the start view is
     drawn: making them is main-thread work that the first picture need not wait for. */
  function buildPreloadList() {
    load.preloadList = [];
    load.preloadDone = 0;
    load.preloadTotal = 0;
    load.preloadRest = null;
    var inp = page.cfg && page.cfg.input;
    if (!inp || !inp.preload || !load.levels.length) return;
    var pl = load.levels.length - 1;
    for (var i = load.levels.length - 1; i >= 0; i--) {
      if (load.levels[i].preload) { pl = i; break; }
    }
    var lv = load.levels[pl];
    if (lv.cols * lv.rows > MAX_TILES_PER_VIEW) return;
    var v0 = page.cfg.view;
    var start = [v0.column < view.grid.columns ? v0.column : 0, v0.row < view.grid.rows ? v0.row : 0, v0.state < view.grid.states ? v0.state : 0];
    addPreloadView(start, pl);
    load.preloadTotal = view.grid.columns * view.grid.rows * view.grid.states * lv.cols * lv.rows;
    load.preloadRest = { start: start, pl: pl };
  }
  function extendPreloadList() {
    var p = load.preloadRest;
    load.preloadRest = null;
    var sc = p.start[0], sr = p.start[1], ss = p.start[2];
    /* Outward from the start column, the start row and state first. */
    var s, r, d, cols = [];
    cols.push(sc);
    for (d = 1; cols.length < view.grid.columns; d++) {
      if (sc + d < view.grid.columns) cols.push(sc + d);
      if (cols.length < view.grid.columns && sc - d >= 0) cols.push(sc - d);
      if (d > view.grid.columns) break;
    }
    var rowsOrder = [sr], statesOrder = [ss];
    for (r = 0; r < view.grid.rows; r++) if (r !== sr) rowsOrder.push(r);
    for (s = 0; s < view.grid.states; s++) if (s !== ss) statesOrder.push(s);
    var counted = load.preloadDone;
    for (var si = 0; si < statesOrder.length; si++) {
      for (var ri = 0; ri < rowsOrder.length; ri++) {
        /* The start view is in the list already. */
        for (var ci = si === 0 && ri === 0 ? 1 : 0; ci < cols.length; ci++) addPreloadView([cols[ci], rowsOrder[ri], statesOrder[si]], p.pl);
      }
    }
    if (load.preloadDone !== counted) P.fire('downloadprogress', { loaded: load.preloadDone, total: load.preloadTotal });
  }
  function addPreloadView(at, pl) {
    var v = viewRecord(at[0], at[1], at[2]);
    var lv = load.levels[pl];
    for (var ty = 0; ty < lv.rows; ty++) {
      for (var tx = 0; tx < lv.cols; tx++) {
        var e = tileEntry(v, pl, tx, ty);
        if (!e.preload) {
          e.preload = true;
          /* A view turned to before the preload began may have its picture already. */
          if (e.state !== ST_NONE && e.state !== ST_LOADING) load.preloadDone++;
        }
        load.preloadList.push(e);
      }
    }
  }

  function releaseImages() {
    for (var i = 0; i < load.views.length; i++) {
      var v = load.views[i];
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
    load.views = [];
    load.rawTotal = 0;
    load.bmpTotal = 0;
    load.preloadList = [];
    load.preloadRest = null;
    load.preloadDone = load.preloadTotal = 0;
  }

  /* The drawn image: rectangle of the largest image's pixels in CSS pixels of the picture. */
  function baseScale() {
    if (!view.imgW || !view.imgH || !view.viewW || !view.viewH) return 1;
    switch (page.cfg ? page.cfg.view.imagescaling : 1) {
      case 0: return view.natW / view.imgW;
      case 2: return Math.max(view.viewW / view.imgW, view.viewH / view.imgH);
      case 3: return view.viewW / view.imgW;
      case 4: return view.viewH / view.imgH;
      default: return Math.min(view.viewW / view.imgW, view.viewH / view.imgH);
    }
  }
  function updateZoomLimits() {
    if (!page.cfg) return;
    var v = page.cfg.view;
    zoom.min = v.zoomMin;
    var s0 = baseScale();
    if (v.zoomMaxPixel !== null) {
      /* One pixel of the largest image covers at most maxpixel CSS pixels. */
      zoom.max = s0 > 0 ? v.zoomMaxPixel / s0 : 1;
    } else {
      zoom.max = v.zoomMax !== null ? v.zoomMax : 1;
    }
    if (!isFinite(zoom.max) || zoom.max < zoom.min) zoom.max = zoom.min;
  }
  function clampCenter() {
    if (!view.imgW) return;
    var s = baseScale() * zoom.level;
    var halfW = view.viewW / 2 / s, halfH = view.viewH / 2 / s;
    /* An image larger than the picture covers it; a smaller one stays centred. */
    if (view.imgW * s <= view.viewW) zoom.centerX = view.imgW / 2;
    else zoom.centerX = clamp(zoom.centerX, halfW, view.imgW - halfW);
    if (view.imgH * s <= view.viewH) zoom.centerY = view.imgH / 2;
    else zoom.centerY = clamp(zoom.centerY, halfH, view.imgH - halfH);
  }
  function computeGeo() {
    var s = baseScale() * zoom.level;
    view.geo.scale = s;
    view.geo.w = view.imgW * s;
    view.geo.h = view.imgH * s;
    view.geo.x = view.viewW / 2 - zoom.centerX * s;
    view.geo.y = view.viewH / 2 - zoom.centerY * s;
  }

  function updateGeometry() {
    var w = dom.container.clientWidth, h = dom.container.clientHeight;
    var changed = w !== view.contW || h !== view.contH;
    view.contW = w;
    view.contH = h;
    var l = marginPx(view.margins.left, w), t = marginPx(view.margins.top, h), r = marginPx(view.margins.right, w), b = marginPx(view.margins.bottom, h);
    dom.viewDiv.style.left = l + 'px';
    dom.viewDiv.style.top = t + 'px';
    dom.viewDiv.style.right = r + 'px';
    dom.viewDiv.style.bottom = b + 'px';
    var vw = Math.max(0, w - l - r), vh = Math.max(0, h - t - b);
    if (vw !== view.viewW || vh !== view.viewH) changed = true;
    view.viewW = vw;
    view.viewH = vh;
    var ratio = window.devicePixelRatio || 1;
    if (ratio !== view.dpr) {
      view.dpr = ratio;
      changed = true;
    }
    var cw = Math.max(1, Math.round(view.viewW * view.dpr)), ch = Math.max(1, Math.round(view.viewH * view.dpr));
    if (dom.canvas.width !== cw || dom.canvas.height !== ch) {
      dom.canvas.width = cw;
      dom.canvas.height = ch;
      changed = true;
    }
    updateZoomLimits();
    zoom.level = clamp(zoom.level, zoom.min, zoom.max);
    clampCenter();
    paint.geometryDirty = false;
    paint.dirty = true;
    paint.scheduleNeeded = true;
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
    return load.bias >= 0 ? drawnDevice / (1 + 0.25 * Math.min(load.bias, 0.4)) : drawnDevice * (1 - load.bias);
  }
  function targetLevel() {
    if (!load.levels.length) return -1;
    var need = levelNeed(view.geo.w * view.dpr);
    var pick = 0;
    for (var i = load.levels.length - 1; i >= 0; i--) {
      if (load.levels[i].w >= need) { pick = i; break; }
    }
    /* A level with more visible tiles than any screen needs is a broken configuration: use a coarser one. */
    while (pick < load.levels.length - 1 && visibleTileCount(pick) > MAX_TILES_PER_VIEW) pick++;
    if (visibleTileCount(pick) > MAX_TILES_PER_VIEW) return -1;
    return pick;
  }
  var vis = { x0: 0, y0: 0, x1: -1, y1: -1 };
  function visibleRange(li) {
    var lv = load.levels[li];
    var f = lv.w / view.imgW;
    var fy = lv.h / view.imgH;
    var ix0 = Math.max(0, -view.geo.x / view.geo.scale), iy0 = Math.max(0, -view.geo.y / view.geo.scale);
    var ix1 = Math.min(view.imgW, (view.viewW - view.geo.x) / view.geo.scale), iy1 = Math.min(view.imgH, (view.viewH - view.geo.y) / view.geo.scale);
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
}
