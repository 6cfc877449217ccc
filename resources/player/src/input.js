import { clamp, listen, mod, now } from './util.js';

/* Pointer, touch, wheel and keys, lazy start, motion, autorotate. */
export function installInput(P) {
  var { me, dom, page, view, zoom, paint, input } = P;
  Object.assign(P, { stopAutorotateInternal, nameView, touchActionFor, placePreview, watchNearView, startAutorotateFromConfig, stepMotion, activity, setAutorotate });
  /* ---------- input ---------- */
  var pointers = {};
  var pointerCount = 0;
  var drag = null;
  var pinch = null;
  var velocity = { x: 0, y: 0 };
  var inertia = false;
  var joystick = null;
  var viewRect = { left: 0, top: 0 };
  function touchActionFor() {
    /* With one row and no zoom a vertical swipe still scrolls the page. */
    if (!page.cfg) return 'none';
    if (view.grid.rows <= 1 && zoom.level <= zoom.min + 1e-9 && !page.cfg.control.swapxy && page.cfg.control.controller === 1) return 'pan-y';
    return 'none';
  }
  function activity() {
    input.lastActivity = Date.now();
    if (input.autorotate.active && !input.autorotate.paused) pauseAutorotateForInput();
  }
  function localPoint(e) {
    return { x: e.clientX - viewRect.left, y: e.clientY - viewRect.top };
  }
  function isSkinTarget(t) {
    return t && t !== me.divSkin && me.divSkin.contains(t);
  }
  function moveMode() {
    if (view.viewMode === 1) return true;
    return !!(page.cfg && page.cfg.control.automovemode && zoom.level > zoom.min + 1e-6);
  }

  /* Set when a press that began on a hotspot became a drag: the click it may still make is not the
     hotspot's. A click a script makes (detail 0) is left alone. */
  var dragClick = false;
  listen(dom.container, 'click', (e) => {
    if (!dragClick || !e.detail) return;
    dragClick = false;
    e.stopPropagation();
    e.preventDefault();
  }, true);
  ['pointerdown', 'keydown'].forEach((type) => {
    listen(dom.container, type, () => { dragClick = false; }, true);
  });
  listen(dom.container, 'pointerdown', (e) => {
    if (!page.cfg || isSkinTarget(e.target) || (e.button !== undefined && e.button > 0 && e.pointerType === 'mouse')) return;
    P.hideMenu();
    /* A tap beside the hotspot whose title shows puts the title away. */
    if (input.tappedHotspot && !input.tappedHotspot.div.contains(e.target)) input.tappedHotspot.untap();
    var r = dom.viewDiv.getBoundingClientRect();
    viewRect.left = r.left;
    viewRect.top = r.top;
    var p = localPoint(e);
    me.mouse.x = p.x;
    me.mouse.y = p.y;
    activity();
    /* A press on a hotspot of any kind is its click until it moves: the pointer is not captured (the
       click would land on the player) and its mouse events are left to the hotspot. */
    var onHotspot = P.isHotspotTarget(e.target);
    if (!onHotspot) {
      P.fire('playerdown');
      try { dom.viewDiv.focus({ preventScroll: true, focusVisible: false }); } catch (err) { /* focus is optional */ }
    }
    if (page.cfg.control.lockedmouse) return;
    /* A pointer whose end went elsewhere (released outside the page) is not counted twice. */
    if (pointers[e.pointerId]) pointerCount = Math.max(0, pointerCount - 1);
    pointers[e.pointerId] = { x: p.x, y: p.y };
    pointerCount++;
    if (!onHotspot) capture(e.pointerId);
    inertia = false;
    velocity.x = velocity.y = 0;
    if (pointerCount === 2) {
      startPinch();
      drag = null;
      return;
    }
    if (pointerCount > 2) return;
    input.dragging = true;
    drag = { x: p.x, y: p.y, sx: p.x, sy: p.y, t: now(), moved: false, move: moveMode(), pending: onHotspot, id: e.pointerId };
    if (onHotspot) return;
    if (page.cfg.control.controller === 2) joystick = { x: p.x, y: p.y, dx: 0, dy: 0 };
    if (page.cfg.control.controller === 3) absolute(p);
    if (e.pointerType !== 'touch') e.preventDefault();
  });
  function capture(id) {
    try { dom.container.setPointerCapture(id); } catch (err) { /* capture is optional */ }
  }
  /* The press on a hotspot moved past a click: from here on it is a drag that began where it was
     pressed. */
  function beginHotspotDrag(p) {
    drag.pending = false;
    dragClick = true;
    drag.x = drag.sx;
    drag.y = drag.sy;
    drag.t = now();
    capture(drag.id);
    P.fire('playerdown');
    if (page.cfg.control.controller === 2) joystick = { x: drag.sx, y: drag.sy, dx: 0, dy: 0 };
    if (page.cfg.control.controller === 3) absolute(p);
  }
  /* While a press runs, text and pictures of the hotspot it began on are neither selected nor
     dragged away: a press that moves is a drag of the view. */
  ['selectstart', 'dragstart'].forEach((type) => {
    listen(dom.container, type, (e) => {
      if (drag && !isSkinTarget(e.target)) e.preventDefault();
    });
  });
  listen(dom.container, 'pointermove', (e) => {
    if (!page.cfg) return;
    var p = { x: e.clientX - viewRect.left, y: e.clientY - viewRect.top };
    if (!pointers[e.pointerId]) {
      if (!isSkinTarget(e.target)) {
        var r = dom.viewDiv.getBoundingClientRect();
        viewRect.left = r.left;
        viewRect.top = r.top;
        me.mouse.x = e.clientX - r.left;
        me.mouse.y = e.clientY - r.top;
      }
      return;
    }
    pointers[e.pointerId].x = p.x;
    pointers[e.pointerId].y = p.y;
    input.lastMoveAt = now();
    restScheduled = false;
    me.mouse.x = p.x;
    me.mouse.y = p.y;
    activity();
    if (pinch && pointerCount >= 2) {
      updatePinch();
      return;
    }
    if (!drag) return;
    if (drag.pending) {
      if (Math.abs(p.x - drag.sx) + Math.abs(p.y - drag.sy) <= 3) return;
      beginHotspotDrag(p);
    }
    var dx = p.x - drag.x, dy = p.y - drag.y;
    var t = now();
    var dt = Math.max(1, t - drag.t);
    drag.x = p.x;
    drag.y = p.y;
    drag.t = t;
    if (Math.abs(p.x - drag.sx) + Math.abs(p.y - drag.sy) > 3) drag.moved = true;
    if (drag.move) {
      P.moveBy(dx, dy);
      velocity.x = 0.8 * velocity.x + 0.2 * (dx / dt);
      velocity.y = 0.8 * velocity.y + 0.2 * (dy / dt);
      return;
    }
    var ctl = page.cfg.control;
    if (ctl.controller === 2) {
      joystick.dx = p.x - joystick.x;
      joystick.dy = p.y - joystick.y;
      return;
    }
    if (ctl.controller === 3) {
      absolute(p);
      return;
    }
    var d = dragToTurn(dx, dy);
    velocity.x = 0.8 * velocity.x + 0.2 * (d.x / dt);
    velocity.y = 0.8 * velocity.y + 0.2 * (d.y / dt);
    P.turnBy(d.x, d.y);
  });
  function dragToTurn(dx, dy) {
    var ctl = page.cfg.control;
    if (ctl.swapxy) {
      var t = dx;
      dx = dy;
      dy = t;
    }
    /* Sensitivity 10 turns the object once for a drag across the player's width. */
    var k = ctl.sensitivity / 10;
    var cx = -dx / Math.max(1, view.viewW) * view.grid.columns * k;
    var cy = -dy / Math.max(1, view.viewH) * view.grid.rows * k;
    if (ctl.revx) cx = -cx;
    if (ctl.revy) cy = -cy;
    turnDelta.x = cx;
    turnDelta.y = cy;
    return turnDelta;
  }
  var turnDelta = { x: 0, y: 0 };
  function absolute(p) {
    var ctl = page.cfg.control;
    var fx = clamp(p.x / Math.max(1, view.viewW), 0, 0.999999), fy = clamp(p.y / Math.max(1, view.viewH), 0, 0.999999);
    if (ctl.swapxy) {
      var t = fx;
      fx = fy;
      fy = t;
    }
    if (ctl.revx) fx = 0.999999 - fx;
    if (ctl.revy) fy = 0.999999 - fy;
    view.posX = fx * view.grid.columns;
    view.posY = fy * view.grid.rows;
    P.applyPos();
  }
  function endPointer(e) {
    if (!pointers[e.pointerId]) return;
    delete pointers[e.pointerId];
    pointerCount = Math.max(0, pointerCount - 1);
    var wasDrag = drag;
    if (pinch && pointerCount < 2) {
      pinch = null;
      drag = null;
      input.dragging = false;
      dom.viewDiv.style.touchAction = touchActionFor();
      paint.scheduleNeeded = true;
      return;
    }
    if (pointerCount > 0) return;
    input.dragging = false;
    drag = null;
    joystick = null;
    paint.scheduleNeeded = true;
    P.requestFrame();
    dom.viewDiv.style.touchAction = touchActionFor();
    /* A press on a hotspot that never moved was the hotspot's click, not the player's. */
    if (e.type === 'pointercancel' || (wasDrag && wasDrag.pending)) return;
    P.fire('playerup');
    if (wasDrag && !wasDrag.moved) {
      P.fire('playerclick');
    } else if (wasDrag && page.cfg && page.cfg.control.simulatemass && now() - wasDrag.t < 150 &&
               (Math.abs(velocity.x) > 1e-4 || Math.abs(velocity.y) > 1e-4)) {
      inertia = true;
      inertiaMove = wasDrag.move;
    }
  }
  var inertiaMove = false;
  var restScheduled = false;
  listen(dom.container, 'pointerup', endPointer);
  listen(dom.container, 'pointercancel', endPointer);
  listen(dom.container, 'dblclick', (e) => {
    if (!page.cfg || isSkinTarget(e.target)) return;
    P.fire('playerdblclick');
    if (page.cfg.control.dblclickfullscreen) me.toggleFullscreen();
  });
  function startPinch() {
    var ids = Object.keys(pointers);
    var a = pointers[ids[0]], b = pointers[ids[1]];
    pinch = { d: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)), z: zoom.level };
    input.dragging = true;
  }
  function updatePinch() {
    var ids = Object.keys(pointers);
    var a = pointers[ids[0]], b = pointers[ids[1]];
    var d = Math.max(1, Math.hypot(a.x - b.x, a.y - b.y));
    if (page.cfg.control.lockedwheel) return;
    P.setZoomAt(pinch.z * d / pinch.d, (a.x + b.x) / 2, (a.y + b.y) / 2);
  }
  /* On a page that scrolls (or in a frame of one) the wheel is the page's until the movie has
     been clicked or focused: scrolling past it must not zoom it. */
  var engaged = false;
  listen(dom.container, 'pointerdown', () => { engaged = true; });
  listen(dom.container, 'focusin', () => { engaged = true; });
  listen(dom.container, 'focusout', (e) => {
    if (!e.relatedTarget || !dom.container.contains(e.relatedTarget)) engaged = false;
  });
  listen(document, 'pointerdown', (e) => {
    if (!dom.container.contains(e.target)) engaged = false;
  }, true);
  function pageScrolls() {
    var d = document.scrollingElement || document.documentElement;
    return window.parent !== window || d.scrollHeight > d.clientHeight || d.scrollWidth > d.clientWidth;
  }
  listen(dom.container, 'wheel', (e) => {
    if (!page.cfg || isSkinTarget(e.target)) return;
    var ctl = page.cfg.control;
    if (ctl.lockedwheel || !ctl.trapwheel || !view.imgW) return;
    var dy = e.deltaY * (e.deltaMode === 1 ? 33 : (e.deltaMode === 2 ? 400 : 1));
    if (ctl.invertwheel) dy = -dy;
    /* Zoomed out all the way, a wheel that zooms out scrolls the page. */
    if (dy === 0 || (dy > 0 && zoom.level <= zoom.min * 1.0001) || (!engaged && pageScrolls())) return;
    e.preventDefault();
    activity();
    var r = dom.viewDiv.getBoundingClientRect();
    viewRect.left = r.left;
    viewRect.top = r.top;
    var f = Math.exp(-dy * 0.0015 * (ctl.speedwheel || 1));
    P.setZoomAt(zoom.level * f, e.clientX - r.left, e.clientY - r.top);
    dom.viewDiv.style.touchAction = touchActionFor();
  }, { passive: false });
  listen(dom.viewDiv, 'keydown', (e) => {
    if (!page.cfg || page.cfg.control.lockedkeyboard) return;
    var handled = true;
    var step = view.grid.columns > 0 ? 1 : 0;
    switch (e.key) {
      case 'ArrowLeft': P.turnBy(page.cfg.control.revx ? -step : step, 0); break;
      case 'ArrowRight': P.turnBy(page.cfg.control.revx ? step : -step, 0); break;
      case 'ArrowUp': P.turnBy(0, page.cfg.control.revy ? -1 : 1); break;
      case 'ArrowDown': P.turnBy(0, page.cfg.control.revy ? 1 : -1); break;
      case '+': case '=': case 'Add': me.changeFovLog(-1); break;
      case '-': case '_': case 'Subtract': me.changeFovLog(1); break;
      case 'Home': me.setDefaultView(); break;
      default: handled = false;
    }
    if (handled) {
      e.preventDefault();
      activity();
      announceView();
    }
  });
  function nameView() {
    var title = page.cfg && page.cfg.userdata.title ? me._(page.cfg.userdata.title) : '';
    dom.viewDiv.setAttribute('aria-label', title || me._('Object movie'));
  }
  function announceView() {
    var t = view.grid.rows > 1 ? me._('Column %1 of %2, row %3 of %4', [view.column + 1, view.grid.columns, view.row + 1, view.grid.rows])
      : me._('Column %1 of %2', [view.column + 1, view.grid.columns]);
    if (view.grid.states > 1) t += ', ' + me._('state %1 of %2', [view.vstate + 1, view.grid.states]);
    if (zoom.level > zoom.min * 1.001) t += ', ' + me._('zoom %1 percent', [Math.round(zoom.level * 100)]);
    dom.liveDiv.textContent = t;
  }
  listen(dom.container, 'contextmenu', (e) => {
    if (!page.cfg || isSkinTarget(e.target)) return;
    e.preventDefault();
    var r = dom.container.getBoundingClientRect();
    P.showMenu(e.clientX - r.left, e.clientY - r.top);
  });

  /* The preview keeps the box it has had since the first paint (the view's) and is moved onto the
     start view by a transform: moving the box itself would shift the page's layout. */
  function placePreview() {
    if (!dom.previewImg || !view.imgW || !view.viewW || !view.viewH) return;
    P.computeGeo();
    var st = dom.previewImg.style;
    st.objectFit = 'fill';
    st.transformOrigin = '0 0';
    st.transform = 'translate(' + view.geo.x + 'px,' + view.geo.y + 'px) scale(' + view.geo.w / view.viewW + ',' + view.geo.h / view.viewH + ')';
  }

  /* Lazy start: a player far below (or beside) the visible part of the page fetches nothing but
     its configuration until it comes within one viewport of being seen. */
  function watchNearView() {
    if (input.nearObserver) input.nearObserver.disconnect();
    input.nearObserver = null;
    input.nearView = true;
    if (!page.cfg.input || !page.cfg.input.lazystart || typeof IntersectionObserver !== 'function') return;
    var r = dom.container.getBoundingClientRect();
    var vw = window.innerWidth || 0, vh = window.innerHeight || 0;
    if (r.bottom >= -vh && r.top <= 2 * vh && r.right >= -vw && r.left <= 2 * vw) return;
    input.nearView = false;
    input.nearObserver = new IntersectionObserver((entries) => {
      for (var i = 0; i < entries.length; i++) {
        if (!entries[i].isIntersecting || input.nearView) continue;
        input.nearView = true;
        input.nearObserver.disconnect();
        input.nearObserver = null;
        paint.scheduleNeeded = true;
        P.requestFrame();
      }
    }, { rootMargin: '100% 100% 100% 100%' });
    input.nearObserver.observe(dom.container);
  }

  function stepMotion(dt) {
    if (!page.cfg) return;
    if (inertia && !input.dragging) {
      var decay = Math.pow(0.9, dt / 16);
      if (inertiaMove) P.moveBy(velocity.x * dt, velocity.y * dt);
      else P.turnBy(velocity.x * dt, velocity.y * dt);
      velocity.x *= decay;
      velocity.y *= decay;
      if (Math.abs(velocity.x) < 2e-4 && Math.abs(velocity.y) < 2e-4) inertia = false;
    }
    if (joystick && input.dragging) {
      var k = page.cfg.control.sensitivity / 10 * dt / 1000;
      var jx = -joystick.dx / Math.max(1, view.viewW) * view.grid.columns * k * 2;
      var jy = -joystick.dy / Math.max(1, view.viewH) * view.grid.rows * k * 2;
      if (page.cfg.control.revx) jx = -jx;
      if (page.cfg.control.revy) jy = -jy;
      if (page.cfg.control.swapxy) {
        var t = jx;
        jx = jy;
        jy = t;
      }
      if (jx || jy) P.turnBy(jx, jy);
    }
    stepAutorotate(dt);
    if (view.fade) paint.dirty = true;
    if (input.dragging && !paint.scheduleNeeded && !restScheduled && now() - input.lastMoveAt > 300) {
      restScheduled = true;
      paint.scheduleNeeded = true;
    }
  }

  /* ---------- autorotate ---------- */
  function startAutorotateFromConfig() {
    var a = page.cfg.autorotate;
    input.autorotate.speed = a.speed;
    input.autorotate.delay = a.delay;
    input.autorotate.pingpong = a.pingpong;
    input.autorotate.once = a.onlyonce;
    input.autorotate.dir = 1;
    input.autorotate.turned = 0;
    input.autorotate.paused = false;
    if ((a.start || a.onlyonce) && a.speed !== 0) setAutorotate(true);
  }
  function setAutorotate(on) {
    if (input.autorotate.active === on) return;
    input.autorotate.active = on;
    input.autorotate.paused = false;
    P.fire('autorotatechanged', on);
    P.requestFrame();
  }
  function stopAutorotateInternal() {
    if (input.autorotate.active) {
      input.autorotate.active = false;
      P.fire('autorotatechanged', false);
    }
  }
  function pauseAutorotateForInput() {
    input.autorotate.paused = true;
    input.autorotate.resumeAt = input.autorotate.once ? Infinity : Date.now() + input.autorotate.delay * 1000;
    if (input.autorotate.once) setAutorotate(false);
  }
  /* Whether the column at position x has something to show (or is the one on screen). */
  function autoplayTarget(x) {
    var c = page.cfg.control.wrapx ? Math.floor(mod(x, view.grid.columns)) : Math.floor(clamp(x, 0, view.grid.columns - 1e-6));
    return c === view.column || P.viewHasImage(c, view.row, view.vstate);
  }
  function stepAutorotate(dt) {
    if (!input.autorotate.active) return;
    if (input.autorotate.paused) {
      if (Date.now() < input.autorotate.resumeAt || input.dragging) return;
      input.autorotate.paused = false;
    }
    /* Autoplay waits for the start view on screen, and then turns only onto views that have
       arrived: over a slow link the object turns as its views come in, never off into blank. */
    if (!paint.startDrawn || !paint.canvasUsed) return;
    /* speed is in columns per 100 ms. */
    var d = input.autorotate.speed * input.autorotate.dir * dt / 100;
    if (input.autorotate.pingpong && !page.cfg.control.wrapx) {
      var nx = view.posX + d;
      if (nx >= view.grid.columns - 1e-6 || nx < 0) {
        input.autorotate.dir = -input.autorotate.dir;
        d = -d;
      }
    } else if (input.autorotate.pingpong) {
      var nx2 = view.posX + d;
      if (nx2 >= view.grid.columns || nx2 < 0) {
        input.autorotate.dir = -input.autorotate.dir;
        view.posX = clamp(view.posX, 0, view.grid.columns - 1e-6);
        d = 0;
      }
    }
    if (!autoplayTarget(view.posX + d)) return;
    if (input.autorotate.once) {
      input.autorotate.turned += Math.abs(d);
      if (input.autorotate.turned >= view.grid.columns) {
        d -= (input.autorotate.turned - view.grid.columns) * (d < 0 ? -1 : 1);
        view.posX += d;
        P.applyPos();
        setAutorotate(false);
        return;
      }
    }
    view.posX += d;
    P.applyPos();
  }
}
