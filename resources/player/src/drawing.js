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
       (it grows with the canvas). It is made while the start view's first picture decodes off the
       main thread: made earlier, it held up the handling of a start picture that the page had
       already fetched. The canvas is not in the page yet, so the empty canvas is not sent to the
       screen meanwhile. */
    function prepareCanvas() {
      if (!canvasUsed && !destroyed) ctx.setTransform(1, 0, 0, 1, 0, 0);
    }
    /* The start view is drawn as soon as its picture is decoded rather than at the next animation
       frame, which may come a frame later; the frame after it shows it. */
    function drawStartNow() {
      if (canvasUsed || destroyed || geometryDirty || !dirty) return;
      draw();
      if (canvasUsed && !imagesReadyFired) checkImagesReady();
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
        if (previewImg) dropPreview();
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
    /* The preview goes once the canvas covers it. A preview painted a moment ago is not yet reported
       as the page's largest paint, and the browser forgets a picture removed before that report (the
       page would then have none, for the canvas is never one): it stays under the canvas until the
       report, or a second at most. */
    function dropPreview() {
      var img = previewImg, pf = previewFrame(), observer = null, timer = 0;
      previewImg = null;
      function go() {
        if (observer) observer.disconnect();
        clearTimeout(timer);
        if (pf.parentNode) pf.parentNode.removeChild(pf);
      }
      var types = typeof PerformanceObserver === 'function' ? PerformanceObserver.supportedEntryTypes || [] : [];
      if (!img.complete || !img.naturalWidth || types.indexOf('largest-contentful-paint') < 0) return go();
      observer = new PerformanceObserver(function (list) {
        var entries = list.getEntries();
        for (var i = 0; i < entries.length; i++) if (entries[i].element === img) go();
      });
      observer.observe({ type: 'largest-contentful-paint', buffered: true });
      timer = setTimeout(go, 1000);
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
      fire('imagesready');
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
          fire('sizechanged');
        }
      }
      stepMotion(dt);
      if (scheduleNeeded) schedule();
      if (dirty) draw();
      if (hotspotsDirty) placeHotspots();
      if (!imagesReadyFired) checkImagesReady();
      fire('timer');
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
      if (changed) fire('positionchanged');
      if (stateChanged) fire('viewstatechanged');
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
      fire('positionchanged');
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
      fire('positionchanged');
      requestFrame();
    }

