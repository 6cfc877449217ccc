import { MAX_TILES_PER_VIEW, PRELOAD_FRAME_MS, PRELOAD_STARTS_PER_FRAME, ST_DECODING, ST_FAILED, ST_LOADING, ST_NONE, ST_RAW, ST_READY, now } from './util.js';

/* Tile loading: schedule, fetch, decode, memory budgets. */
export function installLoading(P) {
  var { me, dom, page, view, paint, load, input } = P;
  Object.assign(P, { schedule });
  /* What a page shows right after the start view (say its skin's animation library and data) is
     asked for then; the views' preload would share the line with it, so it waits until each
     promise given here has settled, none longer than PRELOAD_HOLD_MS. */
  var PRELOAD_HOLD_MS = 10000;
  var holds = 0;
  me.holdPreload = (promise) => {
    holds++;
    var held = true;
    var release = () => {
      if (!held) return;
      held = false;
      holds--;
      paint.scheduleNeeded = true;
      P.requestFrame();
    };
    Promise.resolve(promise).then(release, release);
    setTimeout(release, PRELOAD_HOLD_MS);
  };
  /* ---------- loading ---------- */
  function schedule() {
    paint.scheduleNeeded = false;
    if (!page.cfg || !load.levels.length || !view.viewW || !view.viewH || !input.nearView) return;
    P.computeGeo();
    load.wanted.length = 0;
    load.wantedDisplay.length = 0;
    var v = P.viewRecord(view.column, view.row, view.vstate);
    var tl = P.targetLevel();
    var pl = preloadLevel();
    /* Views flashed past while dragging fetch nothing: the drawn level once the pointer rests. */
    var steady = !input.dragging || now() - input.lastMoveAt > 300;
    /* The coarse level of the shown view is part of the preload; without preload only the drawn level is fetched. */
    if (pl >= 0 && (page.cfg.input.preload || pl === tl)) addVisible(v, pl);
    if (tl >= 0 && tl !== pl && steady) addVisible(v, tl);
    if (view.fade && view.fade.from) {
      var fv = P.viewRecord(view.fade.from.c, view.fade.from.r, view.fade.from.s);
      if (pl >= 0) addVisible(fv, pl);
    }
    var before = load.tilesPending;
    load.tilesPending = false;
    if (tl >= 0) {
      var r = P.visibleRange(tl);
      for (var ty = r.y0; ty <= r.y1; ty++) {
        for (var tx = r.x0; tx <= r.x1; tx++) {
          if (P.tileEntry(v, tl, tx, ty).state !== ST_READY && P.tileEntry(v, tl, tx, ty).state !== ST_FAILED) load.tilesPending = true;
        }
      }
    }
    if (load.quietSchedule) {
      load.tilesPending = before;
    } else {
      if (load.tilesPending && !before) P.fire('tilesrequested');
      if (!load.tilesPending && before) P.fire('tilesready');
    }
    pump();
  }
  function preloadLevel() {
    for (var i = load.levels.length - 1; i >= 0; i--) if (load.levels[i].preload) return P.visibleTileCount(i) <= MAX_TILES_PER_VIEW ? i : -1;
    return -1;
  }
  function addVisible(v, li) {
    var r = P.visibleRange(li);
    for (var ty = r.y0; ty <= r.y1; ty++) {
      for (var tx = r.x0; tx <= r.x1; tx++) {
        var e = P.tileEntry(v, li, tx, ty);
        load.wanted.push(e);
        load.wantedDisplay.push(e);
      }
    }
  }
  function pump() {
    var i, e;
    /* Decode what the picture needs first, then the preloaded coarse views. */
    for (i = 0; i < load.wantedDisplay.length && load.decoding < load.queueBmp; i++) {
      e = load.wantedDisplay[i];
      if (e.state === ST_RAW) decode(e);
    }
    var shownPending = false;
    for (i = 0; i < load.wanted.length; i++) {
      e = load.wanted[i];
      if (e.state === ST_NONE && load.inflight < load.queueRaw) fetchEntry(e, true);
      if (e.state !== ST_READY && e.state !== ST_FAILED) shownPending = true;
    }
    /* Other views wait until the shown one is ready to draw, and at first until the start view was
       drawn: they would share its connections, its decoders and the main thread. */
    if (shownPending || !paint.startDrawn || holds) return;
    if (load.preloadRest) P.extendPreloadList();
    /* The queue fills over some frames instead of one frame growing into a long task. On a busy
       machine a request or a decode costs the main thread milliseconds: past the frame's budget
       the rest waits for the next frame (one of each still goes, so the preload moves on). */
    var until = now() + PRELOAD_FRAME_MS;
    if (load.inflight < load.queueRaw) {
      var starts = 0;
      for (i = 0; i < load.preloadList.length && load.inflight < load.queueRaw; i++) {
        e = load.preloadList[i];
        if (e.state !== ST_NONE) continue;
        if (starts === PRELOAD_STARTS_PER_FRAME || (starts && now() > until)) {
          paint.scheduleNeeded = true;
          break;
        }
        starts++;
        fetchEntry(e, false);
      }
    }
    if (load.decoding < load.queueBmp && load.bmpTotal < load.budgetBmp * 0.9) {
      var decodes = 0;
      for (i = 0; i < load.preloadList.length && load.decoding < load.queueBmp; i++) {
        e = load.preloadList[i];
        if (e.state !== ST_RAW) continue;
        if (decodes && now() > until) {
          paint.scheduleNeeded = true;
          break;
        }
        decodes++;
        decode(e);
      }
    }
  }
  function fetchEntry(e, forDisplay) {
    if (!e.url) e.url = P.tileUrl(e);
    e.state = ST_LOADING;
    load.inflight++;
    load.requestedUrls++;
    var serial = page.loadSerial;
    /* The page asks for the start pictures once its preview is in; after our own request that
       would be a second download of the same pictures. */
    if (dom.previewImg) dom.previewImg.onload = null;
    if (load.useFetch) {
      var own = () => {
        return fetch(e.url, { credentials: 'same-origin' }).then((res) => {
          if (!res.ok) throw new Error('HTTP ' + res.status);
          return res.blob();
        });
      };
      /* The page's start script may have asked for it already; should that request fail, ours goes. */
      var early = takeStartFetch(e.url);
      (early ? early.catch(own) : own()).then((blob) => {
        load.inflight--;
        if (e.dead || serial !== page.loadSerial) {
          /* A request of a replaced configuration frees its place in the queue. */
          paint.scheduleNeeded = true;
          P.requestFrame();
          return;
        }
        e.raw = blob;
        e.rawSize = blob.size;
        load.rawTotal += blob.size;
        e.state = ST_RAW;
        loaded(e);
        trimRaw();
      }).catch(() => {
        if (e.state === ST_LOADING) load.inflight--;
        failed(e, serial);
      });
    } else {
      /* Pages opened from disk: the browser refuses fetch there, an image element still loads. */
      var img = new Image();
      img.onload = () => {
        load.inflight--;
        if (e.dead || serial !== page.loadSerial) {
          paint.scheduleNeeded = true;
          P.requestFrame();
          return;
        }
        e.raw = img;
        e.rawSize = 0;
        e.state = ST_RAW;
        loaded(e);
      };
      img.onerror = () => {
        load.inflight--;
        failed(e, serial);
      };
      img.src = e.url;
    }
  }
  /* The page's request of a picture, as a promise of its bytes, serves once: a later request of the
     same picture is ours. */
  function takeStartFetch(url) {
    var early = window.rundivoStartFetches;
    if (!early) return null;
    var key;
    try {
      key = new URL(url, document.baseURI).href;
    } catch (x) {
      return null;
    }
    var p = early[key];
    if (!p) return null;
    delete early[key];
    return p;
  }
  function failed(e, serial) {
    paint.scheduleNeeded = true;
    P.requestFrame();
    if (e.dead || serial !== page.loadSerial) return;
    /* No retry: the view keeps the best image at hand. */
    e.state = ST_FAILED;
    if (e.preload) progressPreload();
    paint.scheduleNeeded = true;
    paint.dirty = true;
    P.requestFrame();
  }
  function loaded(e) {
    if (e.preload) progressPreload();
    /* The shown view decodes on arrival, not a frame later. */
    if (shownEntry(e) && load.decoding < load.queueBmp) decode(e);
    paint.scheduleNeeded = true;
    P.requestFrame();
  }
  function progressPreload() {
    load.preloadDone++;
    if (load.preloadTotal) P.fire('downloadprogress', { loaded: load.preloadDone, total: load.preloadTotal });
  }
  function decode(e) {
    e.state = ST_DECODING;
    load.decoding++;
    var serial = page.loadSerial;
    var done = (bmp) => {
      load.decoding--;
      if (e.dead || serial !== page.loadSerial) {
        if (bmp && bmp.close && bmp !== e.raw) bmp.close();
        paint.scheduleNeeded = true;
        P.requestFrame();
        return;
      }
      e.bmp = bmp;
      e.bmpSize = (bmp.width || 1) * (bmp.height || 1) * 4;
      load.bmpTotal += e.bmpSize;
      e.state = ST_READY;
      e.lastUse = paint.frameStamp;
      /* A preloaded picture of another view changes nothing on screen: redrawing the canvas for
         each one made every frame of the preload a long one. */
      if (drawnEntry(e)) paint.dirty = true;
      paint.scheduleNeeded = true;
      trimBmp();
      if (!paint.canvasUsed && shownEntry(e)) P.drawStartNow();
      P.requestFrame();
    };
    var fail = () => {
      load.decoding--;
      failed(e, serial);
    };
    if (e.raw instanceof Blob) {
      createImageBitmap(e.raw).then(done, fail);
      if (!paint.canvasUsed && shownEntry(e)) P.prepareCanvas();
    } else if (e.raw && e.raw.decode) {
      e.raw.decode().then(() => { done(e.raw); }, () => { done(e.raw); });
    } else if (e.raw) {
      done(e.raw);
    } else {
      fail();
    }
  }
  function shownEntry(e) {
    return e.view.c === view.column && e.view.r === view.row && e.view.s === view.vstate;
  }
  /* Of the shown view or of the one it fades from. */
  function drawnEntry(e) {
    var f = view.fade && view.fade.from;
    return shownEntry(e) || !!f && e.view.c === f.c && e.view.r === f.r && e.view.s === f.s;
  }
  function collect(filter) {
    var out = [];
    for (var i = 0; i < load.views.length; i++) {
      var v = load.views[i];
      if (!v) continue;
      for (var l = 0; l < v.levels.length; l++) {
        var arr = v.levels[l];
        if (!arr) continue;
        for (var k = 0; k < arr.length; k++) if (arr[k] && filter(arr[k])) out.push(arr[k]);
      }
    }
    return out.sort((a, b) => { return a.lastUse - b.lastUse; });
  }
  /* Least recently drawn first, never the shown view. */
  function trimBmp() {
    if (load.bmpTotal <= load.budgetBmp) return;
    var list = collect((e) => { return e.state === ST_READY && !shownEntry(e); });
    for (var i = 0; i < list.length && load.bmpTotal > load.budgetBmp; i++) {
      var e = list[i];
      load.bmpTotal -= e.bmpSize;
      if (e.bmp && e.bmp.close) e.bmp.close();
      e.bmp = null;
      e.bmpSize = 0;
      e.state = e.raw ? ST_RAW : ST_NONE;
    }
  }
  function trimRaw() {
    if (load.rawTotal <= load.budgetRaw) return;
    var list = collect((e) => { return e.raw && e.rawSize && e.state !== ST_DECODING && !shownEntry(e); });
    for (var i = 0; i < list.length && load.rawTotal > load.budgetRaw; i++) {
      var e = list[i];
      load.rawTotal -= e.rawSize;
      e.raw = null;
      e.rawSize = 0;
      if (e.state === ST_RAW) e.state = ST_NONE;
    }
  }
  me.getMemoryUse = () => {
    return { raw: load.rawTotal, bmp: load.bmpTotal, inflight: load.inflight, decoding: load.decoding, requests: load.requestedUrls };
  };
}
