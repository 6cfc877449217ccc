    /* ---------- loading ---------- */
    var quietSchedule = false;      /* requests only: their events come with the next schedule */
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
      if (quietSchedule) {
        tilesPending = before;
      } else {
        if (tilesPending && !before) fire('tilesrequested');
        if (!tilesPending && before) fire('tilesready');
      }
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
      if (preloadRest) extendPreloadList();
      if (inflight < queueRaw) {
        /* The queue fills over some frames instead of one frame growing into a long task. */
        var starts = 0;
        for (i = 0; i < preloadList.length && inflight < queueRaw; i++) {
          e = preloadList[i];
          if (e.state !== ST_NONE) continue;
          if (starts++ === PRELOAD_STARTS_PER_FRAME) {
            scheduleNeeded = true;
            break;
          }
          fetchEntry(e, false);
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
      /* The page asks for the start pictures once its preview is in; after our own request that
         would be a second download of the same pictures. */
      if (previewImg) previewImg.onload = null;
      if (useFetch) {
        fetch(e.url, { credentials: 'same-origin' }).then((res) => {
          if (!res.ok) throw new Error('HTTP ' + res.status);
          return res.blob();
        }).then((blob) => {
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
        }).catch(() => {
          if (e.state === ST_LOADING) inflight--;
          failed(e, serial);
        });
      } else {
        /* Pages opened from disk: the browser refuses fetch there, an image element still loads. */
        var img = new Image();
        img.onload = () => {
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
        img.onerror = () => {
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
      if (preloadTotal) fire('downloadprogress', { loaded: preloadDone, total: preloadTotal });
    }
    function decode(e) {
      e.state = ST_DECODING;
      decoding++;
      var serial = loadSerial;
      var done = (bmp) => {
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
        /* A preloaded picture of another view changes nothing on screen: redrawing the canvas for
           each one made every frame of the preload a long one. */
        if (drawnEntry(e)) dirty = true;
        scheduleNeeded = true;
        trimBmp();
        if (!canvasUsed && shownEntry(e)) drawStartNow();
        requestFrame();
      };
      var fail = () => {
        decoding--;
        failed(e, serial);
      };
      if (e.raw instanceof Blob) {
        createImageBitmap(e.raw).then(done, fail);
        if (!canvasUsed && shownEntry(e)) prepareCanvas();
      } else if (e.raw && e.raw.decode) {
        e.raw.decode().then(() => { done(e.raw); }, () => { done(e.raw); });
      } else if (e.raw) {
        done(e.raw);
      } else {
        fail();
      }
    }
    function shownEntry(e) {
      return e.view.c === column && e.view.r === row && e.view.s === vstate;
    }
    /* Of the shown view or of the one it fades from. */
    function drawnEntry(e) {
      var f = fade && fade.from;
      return shownEntry(e) || !!f && e.view.c === f.c && e.view.r === f.r && e.view.s === f.s;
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
      return out.sort((a, b) => { return a.lastUse - b.lastUse; });
    }
    /* Least recently drawn first, never the shown view. */
    function trimBmp() {
      if (bmpTotal <= budgetBmp) return;
      var list = collect((e) => { return e.state === ST_READY && !shownEntry(e); });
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
      var list = collect((e) => { return e.raw && e.rawSize && e.state !== ST_DECODING && !shownEntry(e); });
      for (var i = 0; i < list.length && rawTotal > budgetRaw; i++) {
        var e = list[i];
        rawTotal -= e.rawSize;
        e.raw = null;
        e.rawSize = 0;
        if (e.state === ST_RAW) e.state = ST_NONE;
      }
    }
    me.getMemoryUse = () => {
      return { raw: rawTotal, bmp: bmpTotal, inflight: inflight, decoding: decoding, requests: requestedUrls };
    };

