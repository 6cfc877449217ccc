import { canOpenUrl, clamp, mod, now } from './util.js';

/* Skin interface: view, autorotate, polygons, hotspots, links, margins and size. */
export function installViewApi(P) {
  var { me, dom, page, view, zoom, paint, input } = P;
  Object.assign(P, { stopAnimation });
  /* ---------- API: view ---------- */
  function panStep() {
    var v = page.cfg ? page.cfg.view : null;
    return v ? (v.panmax - v.panmin) / view.grid.columns : 360 / view.grid.columns;
  }
  me.getPan = () => {
    var v = page.cfg ? page.cfg.view : null;
    return (v ? v.panmin : 0) + view.column * panStep();
  };
  me.getPanN = () => {
    return mod(me.getPan(), 360);
  };
  me.getPanNorth = me.getPanN;
  me.getPanDest = me.getPan;
  me.getTilt = () => {
    var v = page.cfg ? page.cfg.view : null;
    if (!v) return 0;
    return v.tiltmin + view.row * (v.tiltmax - v.tiltmin) / view.grid.rows;
  };
  me.getFov = () => {
    return 2 * Math.atan(1 / zoom.level) * 180 / Math.PI;
  };
  me.getRoll = () => { return 0; };
  me.getZoom = () => { return zoom.level; };
  me.getZoomMin = () => { return zoom.min; };
  me.getZoomMax = () => { return zoom.max; };
  me.getHasZoom = () => { return zoom.max > zoom.min + 1e-9; };
  me.getX = () => { return view.column; };
  me.getY = () => { return view.row; };
  me.getState = () => { return view.vstate; };
  me.getViewState = () => { return view.vstate; };
  me.getColumnsCount = () => { return view.grid.columns; };
  me.getRowsCount = () => { return view.grid.rows; };
  me.getStatesCount = () => { return view.grid.states; };
  me.getCenter = () => { return { x: zoom.centerX, y: zoom.centerY }; };
  me.getDrawnLevel = () => { P.computeGeo(); return P.targetLevel(); };
  me.getViewerSize = () => {
    return { width: view.contW || dom.container.clientWidth, height: view.contH || dom.container.clientHeight };
  };
  me.getPictureSize = () => { return { width: view.viewW, height: view.viewH }; };
  function panToColumn(pan) {
    var v = page.cfg ? page.cfg.view : { panmin: 0 };
    return Math.round((pan - v.panmin) / panStep());
  }
  function tiltToRow(tilt) {
    var v = page.cfg ? page.cfg.view : null;
    if (!v || v.tiltmax === v.tiltmin) return view.row;
    return Math.round((tilt - v.tiltmin) / ((v.tiltmax - v.tiltmin) / view.grid.rows));
  }
  me.setPan = (pan) => { me.setColumn(panToColumn(+pan)); };
  me.setTilt = (tilt) => { me.setRow(tiltToRow(+tilt)); };
  me.setFov = (fov) => {
    var f = +fov;
    if (!(f > 0 && f < 180)) return;
    me.setZoom(1 / Math.tan(f * Math.PI / 360));
  };
  me.setColumn = (c) => {
    if (!page.cfg || !isFinite(c)) return;
    c = page.cfg.control.wrapx ? mod(Math.round(c), view.grid.columns) : clamp(Math.round(c), 0, view.grid.columns - 1);
    view.posX = c + 0.5;
    P.setView(c, view.row, view.vstate);
  };
  me.setRow = (r) => {
    if (!page.cfg || !isFinite(r)) return;
    r = page.cfg.control.wrapy ? mod(Math.round(r), view.grid.rows) : clamp(Math.round(r), 0, view.grid.rows - 1);
    view.posY = r + 0.5;
    P.setView(view.column, r, view.vstate);
  };
  me.setView = (c, r, s) => {
    if (!page.cfg) return;
    if (isFinite(c)) view.posX = clamp(Math.round(c), 0, view.grid.columns - 1) + 0.5;
    if (isFinite(r)) view.posY = clamp(Math.round(r), 0, view.grid.rows - 1) + 0.5;
    P.setView(Math.floor(view.posX), Math.floor(view.posY), isFinite(s) ? s : view.vstate);
  };
  me.setZoom = (z) => {
    z = +z;
    if (!isFinite(z) || !page.cfg) return;
    P.setZoomAt(z, view.viewW / 2, view.viewH / 2);
    dom.viewDiv.style.touchAction = P.touchActionFor();
  };
  me.setPanTiltFov = (pan, tilt, fov) => {
    if (isFinite(pan)) me.setPan(pan);
    if (isFinite(tilt)) me.setTilt(tilt);
    if (isFinite(fov)) me.setFov(fov);
  };
  me.setPanTilt = (pan, tilt) => { me.setPanTiltFov(pan, tilt); };
  me.changePan = (d) => { P.turnBy(-(+d || 0) / panStep(), 0); };
  me.changeTilt = (d) => { me.setRow(view.row + Math.round(+d || 0)); };
  me.changeFov = (d) => { me.changeFovLog(d); };
  /* A pan step of 1 turns one column, a tilt step one row, a fov step of 1 zooms by 10 %. */
  me.changePanLog = (d) => {
    P.activity();
    me.setColumn(view.column - Math.round(+d || 0));
  };
  me.changeTiltLog = (d) => {
    P.activity();
    me.setRow(view.row + Math.round(+d || 0));
  };
  me.changeFovLog = (d) => {
    P.activity();
    d = +d || 0;
    me.setZoom(zoom.level * Math.pow(1.1, -d));
  };
  me.moveTo = (pan, tilt, fov, speed) => {
    if (!page.cfg) return;
    var c = panToColumn(+pan);
    if (page.cfg.control.wrapx) {
      /* The short way round on a wrapping axis. */
      var d = mod(c - view.column, view.grid.columns);
      if (d > view.grid.columns / 2) d -= view.grid.columns;
      c = view.column + d;
    }
    animateTo(c, isFinite(+tilt) ? tiltToRow(+tilt) : view.row, isFinite(+fov) && +fov > 0 ? 1 / Math.tan(+fov * Math.PI / 360) : zoom.level, +speed || 1);
  };
  me.moveToEx = me.moveTo;
  me.moveToDefaultView = (speed) => {
    if (!page.defaultView) return;
    animateTo(page.defaultView.column, page.defaultView.row, page.defaultView.zoom, +speed || 1);
  };
  me.setDefaultView = () => {
    if (!page.defaultView) return;
    stopAnimation();
    view.posX = page.defaultView.column + 0.5;
    view.posY = page.defaultView.row + 0.5;
    P.setView(page.defaultView.column, page.defaultView.row, view.vstate);
    zoom.level = clamp(page.defaultView.zoom, zoom.min, zoom.max);
    zoom.centerX = page.defaultView.cx;
    zoom.centerY = page.defaultView.cy;
    P.clampCenter();
    paint.dirty = paint.scheduleNeeded = paint.hotspotsDirty = true;
    dom.viewDiv.style.touchAction = P.touchActionFor();
    P.fire('positionchanged');
    P.requestFrame();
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
      var dc = c - Math.floor(view.posX), dr = r - Math.floor(view.posY);
      if (dc) P.turnBy(dc > 0 ? 1 : -1, 0);
      if (dr) P.turnBy(0, dr > 0 ? 1 : -1);
      var zf = z / zoom.level;
      if (Math.abs(zf - 1) > 0.01) me.setZoom(zoom.level * Math.pow(zf, 0.3));
      else if (zf !== 1) me.setZoom(z);
      if ((!dc && !dr && Math.abs(z / zoom.level - 1) <= 0.001) || steps > 2000 || !page.cfg) stopAnimation();
    }, 40 / Math.max(0.1, speed));
  }
  me.changeViewState = (state, seconds) => {
    if (!page.cfg) return;
    state = clamp(Math.round(+state || 0), 0, view.grid.states - 1);
    if (state === view.vstate) return;
    var t = +seconds || 0;
    if (t > 0) view.fade = { from: { c: view.column, r: view.row, s: view.vstate }, start: now(), duration: t * 1000 };
    P.setView(view.column, view.row, state);
  };
  me.setViewState = (s) => { me.changeViewState(s, 0); };
  me.getViewMode = () => { return view.viewMode; };
  me.changeViewMode = (m) => {
    m = Math.round(+m);
    var next = m === 2 ? (view.viewMode ? 0 : 1) : (m === 1 ? 1 : 0);
    if (next === view.viewMode) return;
    view.viewMode = next;
    P.fire('viewmodechanged');
  };
  me.setViewMode = me.changeViewMode;

  /* ---------- API: autorotate ---------- */
  me.startAutorotate = (speed, delay, once) => {
    if (!page.cfg) return;
    if (speed !== undefined && isFinite(+speed) && +speed !== 0) input.autorotate.speed = +speed;
    if (delay !== undefined && isFinite(+delay)) input.autorotate.delay = +delay;
    if (once !== undefined) input.autorotate.once = !!once && once !== 'false' && once !== '0';
    input.autorotate.turned = 0;
    if (input.autorotate.speed === 0) input.autorotate.speed = 1;
    P.setAutorotate(true);
  };
  me.stopAutorotate = () => { P.setAutorotate(false); };
  me.toggleAutorotate = () => {
    if (input.autorotate.active) me.stopAutorotate();
    else me.startAutorotate();
  };
  me.pauseAutorotate = () => {
    if (input.autorotate.active) {
      input.autorotate.paused = true;
      input.autorotate.resumeAt = Infinity;
    }
  };
  me.resumeAutorotate = () => {
    if (input.autorotate.active) input.autorotate.paused = false;
  };
  me.getIsAutorotating = () => { return input.autorotate.active && !input.autorotate.paused; };
  me.setAutorotateNodeFilter = () => {};

  /* ---------- API: polygons ---------- */
  me.getPolygonMode = () => { return view.polyMode; };
  var polyToggle = null;
  me.changePolygonMode = (a, b) => {
    a = Math.round(+a);
    var next = a;
    if (b !== undefined && isFinite(+b)) {
      b = Math.round(+b);
      next = view.polyMode === a ? b : a;
    }
    if (!isFinite(next) || next < -1 || next > 3) return;
    for (var i = 0; i < page.polyHs.length; i++) page.polyHs[i].forced = null;
    if (next === view.polyMode) {
      P.stylePolygons();
      return;
    }
    view.polyMode = next;
    P.stylePolygons();
    P.fire('polymodechanged');
  };
  function polyById(id) {
    for (var i = 0; i < page.polyHs.length; i++) if (page.polyHs[i].hs.id === String(id)) return page.polyHs[i];
    return null;
  }
  me.showOnePolyHotspot = (id) => { var r = polyById(id); if (r) { r.forced = true; P.stylePolygons(); } };
  me.hideOnePolyHotspot = (id) => { var r = polyById(id); if (r) { r.forced = false; P.stylePolygons(); } };
  me.toggleOnePolyHotspot = (id) => {
    var r = polyById(id);
    if (!r) return;
    var shown = r.forced !== null ? r.forced : view.polyMode === 1;
    r.forced = !shown;
    P.stylePolygons();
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
    P.stylePolygons();
  };
  me.getPolygonHotspotIds = () => { return page.polyHs.map((r) => { return r.hs.id; }); };

  /* ---------- API: hotspots ---------- */
  me.setActiveHotspot = (hs) => {
    var next = hs || P.emptyHotspot();
    if (next === me.hotspot || (!hs && !me.hotspot.id && !me.hotspot.title)) return;
    me.hotspot = next;
    P.fire('activehotspotchanged');
  };
  me.getHotspot = (id) => {
    if (!page.cfg) return null;
    for (var i = 0; i < page.cfg.hotspots.length; i++) if (page.cfg.hotspots[i].id === String(id)) return page.cfg.hotspots[i];
    for (var j = 0; j < page.cfg.polys.length; j++) if (page.cfg.polys[j].id === String(id)) return page.cfg.polys[j];
    return null;
  };
  me.getPointHotspotIds = () => {
    return page.cfg ? page.cfg.hotspots.map((h) => { return h.id; }) : [];
  };
  me.getCurrentPointHotspots = () => {
    return page.pointHs.filter((r) => { return r.visible; }).map((r) => { return r.div; });
  };
  me.getHotspotLayer = () => { return dom.hotspotLayer; };

  /* ---------- API: links ---------- */
  me.openUrl = (url, target) => {
    if (!canOpenUrl(url)) return;
    url = String(url).trim();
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
        if (a[k] && typeof a[k] === 'object') view.margins[k] = { value: +a[k].value || 0, unit: a[k].unit === '%' ? '%' : 'px' };
      });
    } else {
      view.margins.left = +a || 0;
      view.margins.top = +b || 0;
      view.margins.right = +c || 0;
      view.margins.bottom = +d || 0;
    }
    paint.geometryDirty = true;
    /* Apply now so that callers read the new size at once. */
    if (P.updateGeometry()) {
      paint.hotspotsDirty = true;
      P.fire('sizechanged');
    }
    P.requestFrame();
  };
  me.getMargins = () => {
    return { left: P.marginPx(view.margins.left, view.contW), top: P.marginPx(view.margins.top, view.contH), right: P.marginPx(view.margins.right, view.contW),
      bottom: P.marginPx(view.margins.bottom, view.contH) };
  };
  me.updateSize = () => {
    paint.geometryDirty = true;
    P.requestFrame();
  };
}
