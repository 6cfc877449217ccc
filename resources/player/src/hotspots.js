import { canOpenUrl, el, listen, resolveUrl, rgba, svgNS } from './util.js';

/* Point hotspots and polygons. */
export function installHotspots(P) {
  var { me, dom, page, view, paint, input } = P;
  Object.assign(P, { buildPointHotspots, clearHotspots, buildPolygons, placeHotspots, stylePolygons, isHotspotTarget });
  /* ---------- hotspots ---------- */
  var hoverPoly = null;
  function clearHotspots() {
    input.tappedHotspot = null;
    ringFor = null;
    placeRing();
    removePointHotspots();
    if (hasFocus(dom.polyLayer)) focusView();
    while (dom.polyLayer.firstChild) dom.polyLayer.removeChild(dom.polyLayer.firstChild);
    page.polyHs = [];
    hoverPoly = null;
    if (me.hotspot && me.hotspot.id) {
      me.hotspot = P.emptyHotspot();
      P.fire('activehotspotchanged');
    }
  }
  function removePointHotspots() {
    for (var i = 0; i < page.pointHs.length; i++) {
      var d = page.pointHs[i].div;
      if (hasFocus(d)) focusView();
      if (d.parentNode) d.parentNode.removeChild(d);
    }
    page.pointHs = [];
  }
  /* Focus that would leave with a hotspot (turned away, hidden, out of a zoomed view, removed)
     goes to the view, whose keys keep turning the object. Whether a hotspot had it is asked before
     it changes: a browser may drop the focus of a hidden element as soon as it is touched. */
  function hasFocus(node) {
    return node.contains(document.activeElement);
  }
  function focusView() {
    try { dom.viewDiv.focus({ preventScroll: true }); } catch (e) { /* focus is optional */ }
  }
  function skinHotspotsWanted() {
    return page.skinObj && typeof page.skinObj.addSkinHotspot === 'function';
  }
  function buildPointHotspots() {
    var i;
    removePointHotspots();
    ringFor = null;
    placeRing();
    if (!page.cfg) return;
    var useSkin = skinHotspotsWanted();
    for (i = 0; i < page.cfg.hotspots.length; i++) {
      var hs = page.cfg.hotspots[i];
      if (hs.customimage) hs.customimage = resolveUrl(page.basePath, hs.customimage.replace(/^(?!\w+:|\/)/, ''));
      hs.url = mediaUrl(hs);
      var rec = { hs: hs, div: null, inst: null, label: null, visible: null };
      if (useSkin) {
        var inst = null;
        try {
          inst = page.skinObj.addSkinHotspot(hs);
        } catch (e) {
          if (window.console) console.warn('Rundivo player: the skin failed on hotspot "' + hs.id + '":', e);
        }
        rec.inst = inst;
        rec.div = inst && inst.__div ? inst.__div : null;
        /* A skin's hotspot that did not make itself reachable by keyboard: a click on Enter or Space. */
        if (rec.div && !rec.div.hasAttribute('tabindex')) accessible(rec.div, hs, clickOf(rec.div));
        if (rec.div) showsFocus(rec);
      }
      if (!rec.div) rec.div = ownMarker(hs, rec);
      hotspotNodes.add(rec.div);
      rec.tab = rec.div.getAttribute('tabindex');
      rec.reach = true;
      rec.div.style.position = 'absolute';
      rec.div.style.pointerEvents = 'auto';
      rec.div.style.visibility = 'hidden';
      dom.hotspotLayer.appendChild(rec.div);
      page.pointHs.push(rec);
    }
    paint.hotspotsDirty = true;
    P.requestFrame();
  }
  function mediaUrl(hs) {
    if (hs.resolved) return hs.url;
    hs.resolved = true;
    /* Local media named in the configuration are valid from the page. */
    if (hs.url && /^media\//.test(hs.url)) return resolveUrl(page.basePath, hs.url);
    return hs.url;
  }
  /* The hotspot whose title a first tap showed; the next tap on it opens its link. */
  /* A label box in the configuration's label style; configuration texts are text, never markup. */
  function labelBox(parent) {
    var L = page.cfg.label;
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
    /* Only an address the player can open makes a link; anything else is a button. */
    node.setAttribute('role', canOpenUrl(hs.url) ? 'link' : 'button');
    node.setAttribute('aria-label', me._(hs.title) || hs.id || me._('Hotspot'));
    var isSpace = (e) => e.key === ' ' || e.key === 'Spacebar';
    /* As a native button: Enter acts as it goes down, Space as it comes up; a held key acts once. */
    var spaceDown = false;
    listen(node, 'keydown', (e) => {
      if (e.key !== 'Enter' && !isSpace(e)) return;
      e.preventDefault();
      e.stopPropagation();
      if (e.repeat) return;
      if (isSpace(e)) spaceDown = true;
      else activate();
    });
    /* The key has done its work: a page or skin handler of its release leaves it alone. */
    listen(node, 'keyup', (e) => {
      if (e.key !== 'Enter' && !isSpace(e)) return;
      e.preventDefault();
      if (!isSpace(e) || !spaceDown) return;
      spaceDown = false;
      activate();
    });
    listen(node, 'blur', () => { spaceDown = false; });
  }
  /* Whether a press began on a hotspot of any kind: it is that hotspot's click until it moves. */
  function isHotspotTarget(node) {
    for (var n = node; n && n !== dom.viewDiv; n = n.parentNode) {
      if (hotspotNodes.has(n)) return true;
    }
    return false;
  }
  var hotspotNodes = new WeakSet();
  /* A skin's template decides what a hotspot looks like, not how its focus shows: the player rings
     what the template shows (its root is an empty box at the point), or the point itself. */
  var ring = null;
  var ringFor = null;
  function showsFocus(rec) {
    listen(rec.div, 'focus', () => {
      ringFor = keyboardFocus(rec.div) ? rec : null;
      placeRing();
    });
    listen(rec.div, 'blur', () => {
      if (ringFor === rec) ringFor = null;
      placeRing();
    });
  }
  function keyboardFocus(node) {
    try {
      return node.matches(':focus-visible');
    } catch (e) {
      return true;
    }
  }
  function shownBox(node, box) {
    var cs = window.getComputedStyle(node);
    if (cs.display === 'none') return;
    var r = node.getBoundingClientRect();
    if (cs.visibility === 'visible' && r.width > 0 && r.height > 0) {
      box.left = Math.min(box.left, r.left);
      box.top = Math.min(box.top, r.top);
      box.right = Math.max(box.right, r.right);
      box.bottom = Math.max(box.bottom, r.bottom);
    }
    for (var c = node.firstElementChild; c; c = c.nextElementSibling) shownBox(c, box);
  }
  function placeRing() {
    var rec = ringFor;
    if (!rec || !rec.visible || !rec.reach || !rec.div.parentNode) {
      if (ring) ring.style.visibility = 'hidden';
      return;
    }
    if (!ring) {
      ring = el('div', 'position:absolute;pointer-events:none;box-sizing:border-box;border:3px solid #1a73e8;' +
        'box-shadow:0 0 0 1px #fff,inset 0 0 0 1px #fff');
      ring.className = 'zvplayer-focus-ring';
    }
    /* Last in the layer: above every hotspot. */
    if (ring !== dom.hotspotLayer.lastChild) dom.hotspotLayer.appendChild(ring);
    var box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    shownBox(rec.div, box);
    var layer = dom.hotspotLayer.getBoundingClientRect();
    /* The ring's border and a gap of as much around what is shown. */
    var out = 6, st = ring.style;
    if (box.right > box.left && box.bottom > box.top) {
      st.left = (box.left - layer.left - out) + 'px';
      st.top = (box.top - layer.top - out) + 'px';
      st.width = (box.right - box.left + 2 * out) + 'px';
      st.height = (box.bottom - box.top + 2 * out) + 'px';
      st.borderRadius = '4px';
    } else {
      /* Nothing shown: the player's own ring, as large as its marker. */
      st.left = (parseFloat(rec.div.style.left) - 15) + 'px';
      st.top = (parseFloat(rec.div.style.top) - 15) + 'px';
      st.width = st.height = '30px';
      st.borderRadius = '50%';
    }
    st.visibility = 'inherit';
  }
  function clickOf(node) {
    return () => { node.click(); };
  }
  function ownMarker(hs, rec) {
    var d = el('div', 'position:absolute;width:0;height:0;cursor:pointer');
    d.className = 'zvplayer-hotspot';
    var dot;
    if (hs.customimage) {
      dot = el('img', 'position:absolute;transform:translate(-50%,-50%)', d);
      dot.src = hs.customimage;
      dot.alt = '';
      /* A press that moves turns the object; the picture is not dragged away. */
      dot.draggable = false;
      if (hs.customimagewidth) dot.style.width = hs.customimagewidth + 'px';
      if (hs.customimageheight) dot.style.height = hs.customimageheight + 'px';
    } else {
      /* 24 CSS pixels: a target a finger or an unsteady hand can hit. */
      dot = el('div', 'position:absolute;left:-12px;top:-12px;width:20px;height:20px;border-radius:50%;' +
        'border:2px solid #fff;background:rgba(0,90,255,0.75);box-shadow:0 0 3px rgba(0,0,0,0.6)', d);
    }
    dot.className = 'zvplayer-marker';
    var lab = null;
    if (page.cfg.label.enabled && hs.title) {
      lab = labelBox(d);
      lab.style.top = '14px';
      lab.textContent = me._(hs.title);
      rec.label = lab;
    }
    var showLabel = (on) => {
      if (lab) lab.style.visibility = on ? 'inherit' : 'hidden';
    };
    /* Hover and focus both show the hotspot; it is told once, whichever came first. */
    var over = false;
    var enter = () => {
      if (over) return;
      over = true;
      showLabel(true);
      me.setActiveHotspot(hs);
      /* The player's own markers tell the skin as its templated ones do. */
      P.fire('hsproxyover', { id: hs.id, url: hs.url });
    };
    var leave = () => {
      if (!over) return;
      over = false;
      showLabel(false);
      me.setActiveHotspot(null);
      P.fire('hsproxyout', { id: hs.id, url: hs.url });
    };
    var activate = () => {
      P.fire('hsproxyclick', { id: hs.id, url: hs.url });
      me.openUrl(hs.url, hs.target);
    };
    var touched = false;
    listen(d, 'mouseenter', () => { if (!touched) enter(); });
    listen(d, 'mouseleave', () => { if (!touched) leave(); });
    listen(d, 'focus', enter);
    listen(d, 'blur', () => {
      if (input.tappedHotspot !== rec) leave();
    });
    listen(d, 'click', (e) => {
      e.stopPropagation();
      /* On touch there is no hover: the first tap shows the title, the second opens the link. */
      if (touched && lab && input.tappedHotspot !== rec) {
        if (input.tappedHotspot) input.tappedHotspot.untap();
        input.tappedHotspot = rec;
        enter();
        return;
      }
      if (input.tappedHotspot === rec) rec.untap();
      activate();
    });
    /* Pointer events come before the mouse events a tap makes. */
    var pointerKind = (e) => { touched = e.pointerType === 'touch' || e.pointerType === 'pen'; };
    listen(d, 'pointerover', pointerKind);
    listen(d, 'pointerdown', pointerKind);
    rec.untap = () => {
      if (input.tappedHotspot === rec) input.tappedHotspot = null;
      leave();
    };
    accessible(d, hs, activate);
    return d;
  }
  function locationFor(locs, reuse) {
    for (var i = 0; i < locs.length; i++) {
      var l = locs[i];
      if (((reuse & 1) || l.column === view.column) && ((reuse & 2) || l.row === view.row) && ((reuse & 4) || l.state === view.vstate)) return l;
    }
    return null;
  }
  function placeHotspots() {
    paint.hotspotsDirty = false;
    if (!page.cfg) return;
    P.computeGeo();
    for (var i = 0; i < page.pointHs.length; i++) {
      var rec = page.pointHs[i];
      var loc = locationFor(rec.hs.locations, rec.hs.reuse);
      var show = !!loc && view.imgW > 0;
      var reach = false;
      var had = hasFocus(rec.div);
      if (show) {
        var x = view.geo.x + loc.x * view.geo.w, y = view.geo.y + loc.y * view.geo.h;
        rec.hs.pxp = view.viewW ? x / view.viewW * 100 : 0;
        rec.hs.pyp = view.viewH ? y / view.viewH * 100 : 0;
        rec.div.style.left = x + 'px';
        rec.div.style.top = y + 'px';
        reach = inView(x, y, x, y);
      }
      if (rec.visible !== show) {
        rec.visible = show;
        rec.div.style.visibility = show ? 'inherit' : 'hidden';
      }
      /* A point outside the visible part of a zoomed view is out of the tab order. */
      if (rec.reach !== reach) {
        rec.reach = reach;
        if (!reach) rec.div.setAttribute('tabindex', '-1');
        else if (rec.tab === null) rec.div.removeAttribute('tabindex');
        else rec.div.setAttribute('tabindex', rec.tab);
      }
      if (had && !(show && reach)) focusView();
    }
    if (ringFor) placeRing();
    placePolygons();
  }

  function inView(left, top, right, bottom) {
    return right >= 0 && bottom >= 0 && left <= view.viewW && top <= view.viewH;
  }

  /* ---------- polygons ---------- */
  function buildPolygons() {
    page.polyHs = [];
    if (hasFocus(dom.polyLayer)) focusView();
    while (dom.polyLayer.firstChild) dom.polyLayer.removeChild(dom.polyLayer.firstChild);
    for (var i = 0; i < page.cfg.polys.length; i++) {
      var p = page.cfg.polys[i];
      page.polyHs.push({ hs: p, els: [], forced: null, bg: null, border: null, bgAlpha: NaN, borderAlpha: NaN });
    }
  }
  function polyColors(rec) {
    var ps = page.cfg.polystyle;
    var h = rec.hs;
    return {
      bg: rec.bg || (h.ownColors && h.backgroundcolor) || ps.backgroundcolor,
      bgA: isFinite(rec.bgAlpha) ? rec.bgAlpha : (h.ownColors && isFinite(h.backgroundalpha) ? h.backgroundalpha : ps.backgroundalpha),
      border: rec.border || (h.ownColors && h.bordercolor) || ps.bordercolor,
      borderA: isFinite(rec.borderAlpha) ? rec.borderAlpha : (h.ownColors && isFinite(h.borderalpha) ? h.borderalpha : ps.borderalpha)
    };
  }
  function placePolygons() {
    var focused = focusedPolygon();
    var used = 0;
    var i, j;
    for (i = 0; i < page.polyHs.length; i++) {
      var rec = page.polyHs[i];
      var loc = locationFor(rec.hs.polygons, rec.hs.reuse);
      var shapes = loc ? loc.shapes : [];
      for (j = 0; j < shapes.length; j++) {
        var poly = rec.els[j];
        if (!poly) {
          poly = rec.els[j] = document.createElementNS(svgNS, 'polygon');
          poly.setAttribute('class', 'zvplayer-polygon');
          hotspotNodes.add(poly);
          attachPolyEvents(poly, rec);
          dom.polyLayer.appendChild(poly);
        }
        var pts = shapes[j], s = '';
        var left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
        for (var k = 0; k + 1 < pts.length; k += 2) {
          var px = view.geo.x + pts[k] * view.geo.w, py = view.geo.y + pts[k + 1] * view.geo.h;
          s += px.toFixed(1) + ',' + py.toFixed(1) + ' ';
          left = Math.min(left, px);
          right = Math.max(right, px);
          top = Math.min(top, py);
          bottom = Math.max(bottom, py);
        }
        poly.setAttribute('points', s);
        poly.style.display = '';
        poly.zvInView = inView(left, top, right, bottom);
        used++;
      }
      for (; j < rec.els.length; j++) rec.els[j].style.display = 'none';
      rec.shown = shapes.length > 0;
    }
    stylePolygons(focused);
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
    if (!page.cfg.label.enabled || !rec.hs.title) return;
    if (!polyLabel) polyLabel = labelBox(dom.hotspotLayer);
    polyLabel.textContent = me._(rec.hs.title);
    var b = poly.getBoundingClientRect(), v = dom.viewDiv.getBoundingClientRect();
    var h = polyLabel.offsetHeight || 20;
    var top = b.bottom - v.top + 4;
    if (top + h > v.height) top = Math.max(0, b.top - v.top - h - 4);
    polyLabel.style.left = (b.left + b.width / 2 - v.left) + 'px';
    polyLabel.style.top = top + 'px';
    polyLabel.style.visibility = 'inherit';
  }
  function attachPolyEvents(poly, rec) {
    var enter = () => {
      hoverPoly = rec;
      stylePolygons();
      showPolyLabel(poly, rec, true);
      me.setActiveHotspot(rec.hs);
      P.fire('hsproxyover', { id: rec.hs.id, url: rec.hs.url });
    };
    var leave = () => {
      if (hoverPoly === rec) hoverPoly = null;
      stylePolygons();
      showPolyLabel(poly, rec, false);
      me.setActiveHotspot(null);
      P.fire('hsproxyout', { id: rec.hs.id, url: rec.hs.url });
    };
    var activate = () => {
      P.fire('hsproxyclick', { id: rec.hs.id, url: rec.hs.url });
      me.openUrl(rec.hs.url, rec.hs.target);
    };
    listen(poly, 'mouseenter', enter);
    listen(poly, 'mouseleave', leave);
    listen(poly, 'focus', enter);
    listen(poly, 'blur', leave);
    listen(poly, 'click', (e) => {
      e.stopPropagation();
      activate();
    });
    accessible(poly, rec.hs, activate);
  }
  function focusedPolygon() {
    return hasFocus(dom.polyLayer) ? document.activeElement : null;
  }
  function stylePolygons(focused) {
    focused = focused || focusedPolygon();
    for (var i = 0; i < page.polyHs.length; i++) {
      var rec = page.polyHs[i];
      var visible;
      if (rec.forced !== null) visible = rec.forced;
      else if (view.polyMode === 1) visible = true;
      else if (view.polyMode === 2) visible = hoverPoly === rec;
      else if (view.polyMode === 3) visible = hoverPoly !== null;
      else visible = false;
      var col = polyColors(rec);
      var stop = false;
      for (var j = 0; j < rec.els.length; j++) {
        var p = rec.els[j];
        p.style.pointerEvents = view.polyMode === -1 ? 'none' : 'all';
        /* One stop in the tab order per hotspot, however many shapes it has: its first shape in view. */
        var shown = view.polyMode !== -1 && p.style.display !== 'none';
        var reachable = shown && p.zvInView && !stop;
        if (reachable) stop = true;
        p.setAttribute('tabindex', reachable ? '0' : '-1');
        if (reachable) p.removeAttribute('aria-hidden');
        else p.setAttribute('aria-hidden', 'true');
        p.style.cursor = rec.hs.url ? 'pointer' : 'default';
        p.setAttribute('fill', visible ? rgba(col.bg, col.bgA) : 'rgba(0,0,0,0)');
        p.setAttribute('stroke', visible ? rgba(col.border, col.borderA) : 'rgba(0,0,0,0)');
        p.setAttribute('stroke-width', '1');
        if (p === focused && !(shown && p.zvInView)) focusView();
      }
    }
  }
}
