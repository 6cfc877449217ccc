import { MAX_TILES_PER_VIEW, ST_DECODING, ST_FAILED, ST_READY, clamp, mod, now } from './util.js';

/* Drawing, frame loop, view changes and zoom. */
export function installDrawing(P) {
  var { me, dom, page, view, zoom, paint, load } = P;
  Object.assign(P, { requestFrame, fireImagesReady, drawStartNow, prepareCanvas, moveBy, turnBy, applyPos, setZoomAt, viewHasImage, setView });
  /* ---------- drawing ---------- */
  function drawView(c, r, s, alpha) {
    var v = P.viewRecord(c, r, s);
    var tl = P.targetLevel();
    if (tl < 0) return false;
    var drew = false;
    dom.ctx.globalAlpha = alpha;
    /* Coarse levels under the fine one, so a half-loaded level never shows holes; an opaque fine
       level that is whole hides them, so they are not drawn (half the canvas work). */
    var from = alpha === 1 && load.opaqueTiles && levelWhole(v, tl) ? tl : load.levels.length - 1;
    for (var li = from; li >= tl; li--) {
      if (li !== tl && !load.levels[li].preload && li !== tl + 1) continue;
      if (P.visibleTileCount(li) > MAX_TILES_PER_VIEW) continue;
      if (drawLevel(v, li)) drew = true;
    }
    dom.ctx.globalAlpha = 1;
    return drew;
  }
  /* Whether a visible tile of a level passes the test (a tile never made comes as undefined). */
  function someVisible(v, li, test) {
    var arr = v.levels[li];
    var lv = load.levels[li];
    var r = P.visibleRange(li);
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
    return !!v.levels[li] && P.visibleTileCount(li) > 0 && !someVisible(v, li, notDrawable);
  }
  function decodePending(v, li) {
    return li >= 0 && someVisible(v, li, isDecoding);
  }
  function drawLevel(v, li) {
    var lv = load.levels[li];
    var arr = v.levels[li];
    if (!arr) return false;
    var r = P.visibleRange(li);
    var sx = view.geo.w / lv.w * view.dpr, sy = view.geo.h / lv.h * view.dpr;
    var ox = view.geo.x * view.dpr, oy = view.geo.y * view.dpr;
    var ov = lv.single ? 0 : load.overlap;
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
        if (lv.single) dom.ctx.drawImage(e.bmp, 0, 0, bw, bh, dx0, dy0, dx1 - dx0, dy1 - dy0);
        else dom.ctx.drawImage(e.bmp, ov, ov, srcW, srcH, dx0, dy0, dx1 - dx0, dy1 - dy0);
        e.lastUse = paint.frameStamp;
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
    if (!paint.canvasUsed && !page.destroyed) dom.ctx.setTransform(1, 0, 0, 1, 0, 0);
  }
  /* The start view is drawn as soon as its picture is decoded rather than at the next animation
     frame, which may come a frame later; the frame after it shows it. */
  function drawStartNow() {
    if (paint.canvasUsed || page.destroyed || paint.geometryDirty || !paint.dirty) return;
    draw();
    if (paint.canvasUsed && !paint.imagesReadyFired) checkImagesReady();
  }
  function draw() {
    paint.dirty = false;
    if (!page.cfg || !load.levels.length) {
      /* A canvas never drawn on costs the page nothing; clearing it would make it paint. */
      if (paint.canvasUsed) dom.ctx.clearRect(0, 0, dom.canvas.width, dom.canvas.height);
      return;
    }
    P.computeGeo();
    if (!viewHasImage(view.column, view.row, view.vstate) && !(view.fade && view.fade.from)) {
      /* Nothing of this view yet: keep what is on screen rather than flash empty. */
      return;
    }
    /* The first picture waits while start tiles that arrived are being decoded: each drawn frame
       costs the page an upload of the whole canvas, and the coarse level alone would stand for
       a few milliseconds only. Tiles still on their way do not hold it. */
    if (!paint.canvasUsed && !(view.fade && view.fade.from) && decodePending(P.viewRecord(view.column, view.row, view.vstate), P.targetLevel())) return;
    if (!paint.canvasUsed) {
      dom.viewDiv.insertBefore(dom.canvas, dom.polyLayer);
      if (dom.previewImg) dropPreview();
    }
    paint.canvasUsed = true;
    dom.ctx.setTransform(1, 0, 0, 1, 0, 0);
    dom.ctx.imageSmoothingEnabled = true;
    dom.ctx.imageSmoothingQuality = 'high';
    dom.ctx.clearRect(0, 0, dom.canvas.width, dom.canvas.height);
    if (view.fade && view.fade.from) {
      var t = clamp((now() - view.fade.start) / view.fade.duration, 0, 1);
      drawView(view.fade.from.c, view.fade.from.r, view.fade.from.s, 1);
      drawView(view.column, view.row, view.vstate, t);
      if (t >= 1) view.fade = null;
      else paint.dirty = true;
    } else {
      drawView(view.column, view.row, view.vstate, 1);
    }
  }
  function viewHasImage(c, r, s) {
    var v = load.views[P.flatIndex(c, r, s)];
    if (!v) return false;
    for (var l = 0; l < v.levels.length; l++) {
      var arr = v.levels[l];
      if (!arr) continue;
      for (var k = 0; k < arr.length; k++) if (arr[k] && arr[k].state === ST_READY) return true;
    }
    return false;
  }
  function viewComplete() {
    P.computeGeo();
    var tl = P.targetLevel();
    if (tl < 0) return true;
    var v = P.viewRecord(view.column, view.row, view.vstate);
    var r = P.visibleRange(tl);
    for (var ty = r.y0; ty <= r.y1; ty++) {
      for (var tx = r.x0; tx <= r.x1; tx++) {
        var st = P.tileEntry(v, tl, tx, ty).state;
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
    var img = dom.previewImg, pf = P.previewFrame(), observer = null, timer = 0;
    dom.previewImg = null;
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
    if (paint.imagesReadyFired || !page.cfg) return;
    if (load.levels.length && !viewComplete()) return;
    if (!paint.startDrawn) {
      paint.startDrawn = true;
      paint.scheduleNeeded = true;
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
    if (paint.imagesReadyFired) return;
    paint.imagesReadyFired = true;
    /* The frame that drew the whole start view: what page speed tools and our bench time. */
    if (window.performance && performance.mark) performance.mark('rundivo-first-view');
    P.fire('imagesready');
  }

  /* ---------- frame loop ---------- */
  var lastFrame = 0;
  function requestFrame() {
    if (!paint.rafId && !page.destroyed) paint.rafId = requestAnimationFrame(frame);
  }
  function frame(t) {
    paint.rafId = 0;
    paint.frameStamp++;
    var dt = lastFrame ? Math.min(100, t - lastFrame) : 16;
    lastFrame = t;
    if ((window.devicePixelRatio || 1) !== view.dpr) paint.geometryDirty = true;
    if (paint.geometryDirty) {
      if (P.updateGeometry()) {
        P.placeHotspots();
        P.placePreview();
        P.fire('sizechanged');
      }
    }
    P.stepMotion(dt);
    if (paint.scheduleNeeded) P.schedule();
    if (paint.dirty) draw();
    if (paint.hotspotsDirty) P.placeHotspots();
    if (!paint.imagesReadyFired) checkImagesReady();
    P.fire('timer');
    requestFrame();
  }

  /* ---------- view changes ---------- */
  function setView(c, r, s, fromUser) {
    c = view.grid.columns > 0 ? clamp(c | 0, 0, view.grid.columns - 1) : 0;
    r = view.grid.rows > 0 ? clamp(r | 0, 0, view.grid.rows - 1) : 0;
    s = view.grid.states > 0 ? clamp(s | 0, 0, view.grid.states - 1) : 0;
    var changed = c !== view.column || r !== view.row;
    var stateChanged = s !== view.vstate;
    if (!changed && !stateChanged) return;
    view.column = c;
    view.row = r;
    view.vstate = s;
    view.viewShownAt = now();
    paint.dirty = true;
    paint.scheduleNeeded = true;
    paint.hotspotsDirty = true;
    if (changed) P.fire('positionchanged');
    if (stateChanged) P.fire('viewstatechanged');
    requestFrame();
  }
  function applyPos() {
    var ctl = page.cfg ? page.cfg.control : null;
    var c, r;
    if (!ctl || ctl.wrapx) {
      view.posX = mod(view.posX, view.grid.columns);
      c = Math.floor(view.posX);
    } else {
      view.posX = clamp(view.posX, 0, view.grid.columns - 1e-6);
      c = Math.floor(view.posX);
    }
    if (ctl && ctl.wrapy) {
      view.posY = mod(view.posY, view.grid.rows);
      r = Math.floor(view.posY);
    } else {
      view.posY = clamp(view.posY, 0, view.grid.rows - 1e-6);
      r = Math.floor(view.posY);
    }
    setView(c, r, view.vstate, true);
  }
  function turnBy(dc, dr) {
    view.posX += dc;
    view.posY += dr;
    applyPos();
  }

  /* ---------- zoom ---------- */
  function setZoomAt(z, px, py) {
    if (!page.cfg || !view.imgW) return;
    z = clamp(z, zoom.min, zoom.max);
    if (z === zoom.level) return;
    P.computeGeo();
    /* Keep the image point under the pointer where it is. */
    var ix = (px - view.geo.x) / view.geo.scale, iy = (py - view.geo.y) / view.geo.scale;
    zoom.level = z;
    var s = P.baseScale() * zoom.level;
    zoom.centerX = ix - (px - view.viewW / 2) / s;
    zoom.centerY = iy - (py - view.viewH / 2) / s;
    P.clampCenter();
    paint.dirty = true;
    paint.scheduleNeeded = true;
    paint.hotspotsDirty = true;
    view.viewShownAt = now();
    P.fire('positionchanged');
    requestFrame();
  }
  function moveBy(dx, dy) {
    var s = P.baseScale() * zoom.level;
    zoom.centerX -= dx / s;
    zoom.centerY -= dy / s;
    P.clampCenter();
    paint.dirty = true;
    paint.scheduleNeeded = true;
    paint.hotspotsDirty = true;
    P.fire('positionchanged');
    requestFrame();
  }
}
