    /* ---------- API: view ---------- */
    function panStep() {
      var v = cfg ? cfg.view : null;
      return v ? (v.panmax - v.panmin) / grid.columns : 360 / grid.columns;
    }
    me.getPan = () => {
      var v = cfg ? cfg.view : null;
      return (v ? v.panmin : 0) + column * panStep();
    };
    me.getPanN = () => {
      return mod(me.getPan(), 360);
    };
    me.getPanNorth = me.getPanN;
    me.getPanDest = me.getPan;
    me.getTilt = () => {
      var v = cfg ? cfg.view : null;
      if (!v) return 0;
      return v.tiltmin + row * (v.tiltmax - v.tiltmin) / grid.rows;
    };
    me.getFov = () => {
      return 2 * Math.atan(1 / zoom) * 180 / Math.PI;
    };
    me.getRoll = () => { return 0; };
    me.getZoom = () => { return zoom; };
    me.getZoomMin = () => { return zoomMin; };
    me.getZoomMax = () => { return zoomMax; };
    me.getHasZoom = () => { return zoomMax > zoomMin + 1e-9; };
    me.getX = () => { return column; };
    me.getY = () => { return row; };
    me.getState = () => { return vstate; };
    me.getViewState = () => { return vstate; };
    me.getColumnsCount = () => { return grid.columns; };
    me.getRowsCount = () => { return grid.rows; };
    me.getStatesCount = () => { return grid.states; };
    me.getCenter = () => { return { x: centerX, y: centerY }; };
    me.getDrawnLevel = () => { computeGeo(); return targetLevel(); };
    me.getViewerSize = () => {
      return { width: contW || container.clientWidth, height: contH || container.clientHeight };
    };
    me.getPictureSize = () => { return { width: viewW, height: viewH }; };
    function panToColumn(pan) {
      var v = cfg ? cfg.view : { panmin: 0 };
      return Math.round((pan - v.panmin) / panStep());
    }
    function tiltToRow(tilt) {
      var v = cfg ? cfg.view : null;
      if (!v || v.tiltmax === v.tiltmin) return row;
      return Math.round((tilt - v.tiltmin) / ((v.tiltmax - v.tiltmin) / grid.rows));
    }
    me.setPan = (pan) => { me.setColumn(panToColumn(+pan)); };
    me.setTilt = (tilt) => { me.setRow(tiltToRow(+tilt)); };
    me.setFov = (fov) => {
      var f = +fov;
      if (!(f > 0 && f < 180)) return;
      me.setZoom(1 / Math.tan(f * Math.PI / 360));
    };
    me.setColumn = (c) => {
      if (!cfg || !isFinite(c)) return;
      c = cfg.control.wrapx ? mod(Math.round(c), grid.columns) : clamp(Math.round(c), 0, grid.columns - 1);
      posX = c + 0.5;
      setView(c, row, vstate);
    };
    me.setRow = (r) => {
      if (!cfg || !isFinite(r)) return;
      r = cfg.control.wrapy ? mod(Math.round(r), grid.rows) : clamp(Math.round(r), 0, grid.rows - 1);
      posY = r + 0.5;
      setView(column, r, vstate);
    };
    me.setView = (c, r, s) => {
      if (!cfg) return;
      if (isFinite(c)) posX = clamp(Math.round(c), 0, grid.columns - 1) + 0.5;
      if (isFinite(r)) posY = clamp(Math.round(r), 0, grid.rows - 1) + 0.5;
      setView(Math.floor(posX), Math.floor(posY), isFinite(s) ? s : vstate);
    };
    me.setZoom = (z) => {
      z = +z;
      if (!isFinite(z) || !cfg) return;
      setZoomAt(z, viewW / 2, viewH / 2);
      viewDiv.style.touchAction = touchActionFor();
    };
    me.setPanTiltFov = (pan, tilt, fov) => {
      if (isFinite(pan)) me.setPan(pan);
      if (isFinite(tilt)) me.setTilt(tilt);
      if (isFinite(fov)) me.setFov(fov);
    };
    me.setPanTilt = (pan, tilt) => { me.setPanTiltFov(pan, tilt); };
    me.changePan = (d) => { turnBy(-(+d || 0) / panStep(), 0); };
    me.changeTilt = (d) => { me.setRow(row + Math.round(+d || 0)); };
    me.changeFov = (d) => { me.changeFovLog(d); };
    /* A pan step of 1 turns one column, a tilt step one row, a fov step of 1 zooms by 10 %. */
    me.changePanLog = (d) => {
      activity();
      me.setColumn(column - Math.round(+d || 0));
    };
    me.changeTiltLog = (d) => {
      activity();
      me.setRow(row + Math.round(+d || 0));
    };
    me.changeFovLog = (d) => {
      activity();
      d = +d || 0;
      me.setZoom(zoom * Math.pow(1.1, -d));
    };
    me.moveTo = (pan, tilt, fov, speed) => {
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
    me.moveToDefaultView = (speed) => {
      if (!defaultView) return;
      animateTo(defaultView.column, defaultView.row, defaultView.zoom, +speed || 1);
    };
    me.setDefaultView = () => {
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
      fire('positionchanged');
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
      anim = setInterval(() => {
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
    me.changeViewState = (state, seconds) => {
      if (!cfg) return;
      state = clamp(Math.round(+state || 0), 0, grid.states - 1);
      if (state === vstate) return;
      var t = +seconds || 0;
      if (t > 0) fade = { from: { c: column, r: row, s: vstate }, start: now(), duration: t * 1000 };
      setView(column, row, state);
    };
    me.setViewState = (s) => { me.changeViewState(s, 0); };
    me.getViewMode = () => { return viewMode; };
    me.changeViewMode = (m) => {
      m = Math.round(+m);
      var next = m === 2 ? (viewMode ? 0 : 1) : (m === 1 ? 1 : 0);
      if (next === viewMode) return;
      viewMode = next;
      fire('viewmodechanged');
    };
    me.setViewMode = me.changeViewMode;

    /* ---------- API: autorotate ---------- */
    me.startAutorotate = (speed, delay, once) => {
      if (!cfg) return;
      if (speed !== undefined && isFinite(+speed) && +speed !== 0) autorotate.speed = +speed;
      if (delay !== undefined && isFinite(+delay)) autorotate.delay = +delay;
      if (once !== undefined) autorotate.once = !!once && once !== 'false' && once !== '0';
      autorotate.turned = 0;
      if (autorotate.speed === 0) autorotate.speed = 1;
      setAutorotate(true);
    };
    me.stopAutorotate = () => { setAutorotate(false); };
    me.toggleAutorotate = () => {
      if (autorotate.active) me.stopAutorotate();
      else me.startAutorotate();
    };
    me.pauseAutorotate = () => {
      if (autorotate.active) {
        autorotate.paused = true;
        autorotate.resumeAt = Infinity;
      }
    };
    me.resumeAutorotate = () => {
      if (autorotate.active) autorotate.paused = false;
    };
    me.getIsAutorotating = () => { return autorotate.active && !autorotate.paused; };
    me.setAutorotateNodeFilter = () => {};

    /* ---------- API: polygons ---------- */
    me.getPolygonMode = () => { return polyMode; };
    var polyToggle = null;
    me.changePolygonMode = (a, b) => {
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
      fire('polymodechanged');
    };
    function polyById(id) {
      for (var i = 0; i < polyHs.length; i++) if (polyHs[i].hs.id === String(id)) return polyHs[i];
      return null;
    }
    me.showOnePolyHotspot = (id) => { var r = polyById(id); if (r) { r.forced = true; stylePolygons(); } };
    me.hideOnePolyHotspot = (id) => { var r = polyById(id); if (r) { r.forced = false; stylePolygons(); } };
    me.toggleOnePolyHotspot = (id) => {
      var r = polyById(id);
      if (!r) return;
      var shown = r.forced !== null ? r.forced : polyMode === 1;
      r.forced = !shown;
      stylePolygons();
    };
    me.changePolyHotspotColor = (id, bg, bgAlpha, border, borderAlpha) => {
      var r = polyById(id);
      if (!r) return;
      var norm = (c) => {
        c = String(c === undefined || c === null ? '' : c).trim().replace(/^0x/i, '#');
        return /^#[0-9a-f]{3,8}$/i.test(c) ? c : null;
      };
      r.bg = norm(bg);
      r.border = norm(border);
      r.bgAlpha = isFinite(+bgAlpha) ? +bgAlpha : NaN;
      r.borderAlpha = isFinite(+borderAlpha) ? +borderAlpha : NaN;
      stylePolygons();
    };
    me.getPolygonHotspotIds = () => { return polyHs.map((r) => { return r.hs.id; }); };

    /* ---------- API: hotspots ---------- */
    me.setActiveHotspot = (hs) => {
      var next = hs || emptyHotspot();
      if (next === me.hotspot || (!hs && !me.hotspot.id && !me.hotspot.title)) return;
      me.hotspot = next;
      fire('activehotspotchanged');
    };
    me.getHotspot = (id) => {
      if (!cfg) return null;
      for (var i = 0; i < cfg.hotspots.length; i++) if (cfg.hotspots[i].id === String(id)) return cfg.hotspots[i];
      for (var j = 0; j < cfg.polys.length; j++) if (cfg.polys[j].id === String(id)) return cfg.polys[j];
      return null;
    };
    me.getPointHotspotIds = () => {
      return cfg ? cfg.hotspots.map((h) => { return h.id; }) : [];
    };
    me.getCurrentPointHotspots = () => {
      return pointHs.filter((r) => { return r.visible; }).map((r) => { return r.div; });
    };
    me.getHotspotLayer = () => { return hotspotLayer; };

    /* ---------- API: links ---------- */
    me.openUrl = (url, target) => {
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
    me.openNext = (url, target) => { me.openUrl(url, target); };
    me.goBack = () => {};

    /* ---------- API: margins and size ---------- */
    me.setMargins = (a, b, c, d) => {
      if (a && typeof a === 'object') {
        ['left', 'top', 'right', 'bottom'].forEach((k) => {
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
        fire('sizechanged');
      }
      requestFrame();
    };
    me.getMargins = () => {
      return { left: marginPx(margins.left, contW), top: marginPx(margins.top, contH), right: marginPx(margins.right, contW),
        bottom: marginPx(margins.bottom, contH) };
    };
    me.updateSize = () => {
      geometryDirty = true;
      requestFrame();
    };

