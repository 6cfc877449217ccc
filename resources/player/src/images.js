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
        ls.forEach((l) => {
          var h = l.h > 0 ? l.h : Math.round(l.w * (aspect || 1));
          if (h <= 0 || h > MAX_IMAGE_SIDE) return;
          levels.push({ w: l.w, h: h, tileW: tileSize, tileH: tileSize, cols: Math.ceil(l.w / tileSize), rows: Math.ceil(h / tileSize),
            single: false, preload: !!l.preload });
        });
        levels.sort((a, b) => { return b.w - a.w; });
        if (levels.length && !levels.some((l) => { return l.preload; })) levels[levels.length - 1].preload = true;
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

    /* Every view's preload level, outward from the start view. Only the start view's entries are
       made with the configuration; the others when the preload begins, once the start view is
       drawn: making them is main-thread work that the first picture need not wait for. */
    var preloadRest = null;
    function buildPreloadList() {
      preloadList = [];
      preloadDone = 0;
      preloadTotal = 0;
      preloadRest = null;
      var inp = cfg && cfg.input;
      if (!inp || !inp.preload || !levels.length) return;
      var pl = levels.length - 1;
      for (var i = levels.length - 1; i >= 0; i--) {
        if (levels[i].preload) { pl = i; break; }
      }
      var lv = levels[pl];
      if (lv.cols * lv.rows > MAX_TILES_PER_VIEW) return;
      var v0 = cfg.view;
      var start = [v0.column < grid.columns ? v0.column : 0, v0.row < grid.rows ? v0.row : 0, v0.state < grid.states ? v0.state : 0];
      addPreloadView(start, pl);
      preloadTotal = grid.columns * grid.rows * grid.states * lv.cols * lv.rows;
      preloadRest = { start: start, pl: pl };
    }
    function extendPreloadList() {
      var p = preloadRest;
      preloadRest = null;
      var sc = p.start[0], sr = p.start[1], ss = p.start[2];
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
      var counted = preloadDone;
      for (var si = 0; si < statesOrder.length; si++) {
        for (var ri = 0; ri < rowsOrder.length; ri++) {
          /* The start view is in the list already. */
          for (var ci = si === 0 && ri === 0 ? 1 : 0; ci < cols.length; ci++) addPreloadView([cols[ci], rowsOrder[ri], statesOrder[si]], p.pl);
        }
      }
      if (preloadDone !== counted) fire('downloadprogress', { loaded: preloadDone, total: preloadTotal });
    }
    function addPreloadView(at, pl) {
      var v = viewRecord(at[0], at[1], at[2]);
      var lv = levels[pl];
      for (var ty = 0; ty < lv.rows; ty++) {
        for (var tx = 0; tx < lv.cols; tx++) {
          var e = tileEntry(v, pl, tx, ty);
          if (!e.preload) {
            e.preload = true;
            /* A view turned to before the preload began may have its picture already. */
            if (e.state !== ST_NONE && e.state !== ST_LOADING) preloadDone++;
          }
          preloadList.push(e);
        }
      }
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
      preloadRest = null;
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

