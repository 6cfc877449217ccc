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
      if (!cfg) return 'none';
      if (grid.rows <= 1 && zoom <= zoomMin + 1e-9 && !cfg.control.swapxy && cfg.control.controller === 1) return 'pan-y';
      return 'none';
    }
    function activity() {
      lastActivity = Date.now();
      if (autorotate.active && !autorotate.paused) pauseAutorotateForInput();
    }
    function localPoint(e) {
      return { x: e.clientX - viewRect.left, y: e.clientY - viewRect.top };
    }
    function isSkinTarget(t) {
      return t && t !== me.divSkin && me.divSkin.contains(t);
    }
    function moveMode() {
      if (viewMode === 1) return true;
      return !!(cfg && cfg.control.automovemode && zoom > zoomMin + 1e-6);
    }

    listen(container, 'pointerdown', (e) => {
      if (!cfg || isSkinTarget(e.target) || (e.button !== undefined && e.button > 0 && e.pointerType === 'mouse')) return;
      hideMenu();
      /* A tap beside the hotspot whose title shows puts the title away. */
      if (tappedHotspot) tappedHotspot.untap();
      var r = viewDiv.getBoundingClientRect();
      viewRect.left = r.left;
      viewRect.top = r.top;
      var p = localPoint(e);
      me.mouse.x = p.x;
      me.mouse.y = p.y;
      activity();
      fire('playerdown');
      try { viewDiv.focus({ preventScroll: true, focusVisible: false }); } catch (err) { /* focus is optional */ }
      if (cfg.control.lockedmouse) return;
      pointers[e.pointerId] = { x: p.x, y: p.y };
      pointerCount++;
      try { container.setPointerCapture(e.pointerId); } catch (err2) { /* capture is optional */ }
      inertia = false;
      velocity.x = velocity.y = 0;
      if (pointerCount === 2) {
        startPinch();
        drag = null;
        return;
      }
      if (pointerCount > 2) return;
      dragging = true;
      drag = { x: p.x, y: p.y, sx: p.x, sy: p.y, t: now(), moved: false, move: moveMode() };
      if (cfg.control.controller === 2) joystick = { x: p.x, y: p.y, dx: 0, dy: 0 };
      if (cfg.control.controller === 3) absolute(p);
      if (e.pointerType !== 'touch') e.preventDefault();
    });
    listen(container, 'pointermove', (e) => {
      if (!cfg) return;
      var p = { x: e.clientX - viewRect.left, y: e.clientY - viewRect.top };
      if (!pointers[e.pointerId]) {
        if (!isSkinTarget(e.target)) {
          var r = viewDiv.getBoundingClientRect();
          viewRect.left = r.left;
          viewRect.top = r.top;
          me.mouse.x = e.clientX - r.left;
          me.mouse.y = e.clientY - r.top;
        }
        return;
      }
      pointers[e.pointerId].x = p.x;
      pointers[e.pointerId].y = p.y;
      lastMoveAt = now();
      restScheduled = false;
      me.mouse.x = p.x;
      me.mouse.y = p.y;
      activity();
      if (pinch && pointerCount >= 2) {
        updatePinch();
        return;
      }
      if (!drag) return;
      var dx = p.x - drag.x, dy = p.y - drag.y;
      var t = now();
      var dt = Math.max(1, t - drag.t);
      drag.x = p.x;
      drag.y = p.y;
      drag.t = t;
      if (Math.abs(p.x - drag.sx) + Math.abs(p.y - drag.sy) > 3) drag.moved = true;
      if (drag.move) {
        moveBy(dx, dy);
        velocity.x = 0.8 * velocity.x + 0.2 * (dx / dt);
        velocity.y = 0.8 * velocity.y + 0.2 * (dy / dt);
        return;
      }
      var ctl = cfg.control;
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
      turnBy(d.x, d.y);
    });
    function dragToTurn(dx, dy) {
      var ctl = cfg.control;
      if (ctl.swapxy) {
        var t = dx;
        dx = dy;
        dy = t;
      }
      /* Sensitivity 10 turns the object once for a drag across the player's width. */
      var k = ctl.sensitivity / 10;
      var cx = -dx / Math.max(1, viewW) * grid.columns * k;
      var cy = -dy / Math.max(1, viewH) * grid.rows * k;
      if (ctl.revx) cx = -cx;
      if (ctl.revy) cy = -cy;
      turnDelta.x = cx;
      turnDelta.y = cy;
      return turnDelta;
    }
    var turnDelta = { x: 0, y: 0 };
    function absolute(p) {
      var ctl = cfg.control;
      var fx = clamp(p.x / Math.max(1, viewW), 0, 0.999999), fy = clamp(p.y / Math.max(1, viewH), 0, 0.999999);
      if (ctl.swapxy) {
        var t = fx;
        fx = fy;
        fy = t;
      }
      if (ctl.revx) fx = 0.999999 - fx;
      if (ctl.revy) fy = 0.999999 - fy;
      posX = fx * grid.columns;
      posY = fy * grid.rows;
      applyPos();
    }
    function endPointer(e) {
      if (!pointers[e.pointerId]) return;
      delete pointers[e.pointerId];
      pointerCount = Math.max(0, pointerCount - 1);
      var wasDrag = drag;
      if (pinch && pointerCount < 2) {
        pinch = null;
        drag = null;
        dragging = false;
        viewDiv.style.touchAction = touchActionFor();
        scheduleNeeded = true;
        return;
      }
      if (pointerCount > 0) return;
      dragging = false;
      drag = null;
      joystick = null;
      scheduleNeeded = true;
      requestFrame();
      viewDiv.style.touchAction = touchActionFor();
      if (e.type === 'pointercancel') return;
      fire('playerup');
      if (wasDrag && !wasDrag.moved) {
        fire('playerclick');
      } else if (wasDrag && cfg && cfg.control.simulatemass && now() - wasDrag.t < 150 &&
                 (Math.abs(velocity.x) > 1e-4 || Math.abs(velocity.y) > 1e-4)) {
        inertia = true;
        inertiaMove = wasDrag.move;
      }
    }
    var inertiaMove = false;
    var lastMoveAt = 0;
    var restScheduled = false;
    listen(container, 'pointerup', endPointer);
    listen(container, 'pointercancel', endPointer);
    listen(container, 'dblclick', (e) => {
      if (!cfg || isSkinTarget(e.target)) return;
      fire('playerdblclick');
      if (cfg.control.dblclickfullscreen) me.toggleFullscreen();
    });
    function startPinch() {
      var ids = Object.keys(pointers);
      var a = pointers[ids[0]], b = pointers[ids[1]];
      pinch = { d: Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)), z: zoom };
      dragging = true;
    }
    function updatePinch() {
      var ids = Object.keys(pointers);
      var a = pointers[ids[0]], b = pointers[ids[1]];
      var d = Math.max(1, Math.hypot(a.x - b.x, a.y - b.y));
      if (cfg.control.lockedwheel) return;
      setZoomAt(pinch.z * d / pinch.d, (a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    /* On a page that scrolls (or in a frame of one) the wheel is the page's until the movie has
       been clicked or focused: scrolling past it must not zoom it. */
    var engaged = false;
    listen(container, 'pointerdown', () => { engaged = true; });
    listen(container, 'focusin', () => { engaged = true; });
    listen(container, 'focusout', (e) => {
      if (!e.relatedTarget || !container.contains(e.relatedTarget)) engaged = false;
    });
    listen(document, 'pointerdown', (e) => {
      if (!container.contains(e.target)) engaged = false;
    }, true);
    function pageScrolls() {
      var d = document.scrollingElement || document.documentElement;
      return window.parent !== window || d.scrollHeight > d.clientHeight || d.scrollWidth > d.clientWidth;
    }
    listen(container, 'wheel', (e) => {
      if (!cfg || isSkinTarget(e.target)) return;
      var ctl = cfg.control;
      if (ctl.lockedwheel || !ctl.trapwheel || !imgW) return;
      var dy = e.deltaY * (e.deltaMode === 1 ? 33 : (e.deltaMode === 2 ? 400 : 1));
      if (ctl.invertwheel) dy = -dy;
      /* Zoomed out all the way, a wheel that zooms out scrolls the page. */
      if (dy === 0 || (dy > 0 && zoom <= zoomMin * 1.0001) || (!engaged && pageScrolls())) return;
      e.preventDefault();
      activity();
      var r = viewDiv.getBoundingClientRect();
      viewRect.left = r.left;
      viewRect.top = r.top;
      var f = Math.exp(-dy * 0.0015 * (ctl.speedwheel || 1));
      setZoomAt(zoom * f, e.clientX - r.left, e.clientY - r.top);
      viewDiv.style.touchAction = touchActionFor();
    }, { passive: false });
    listen(viewDiv, 'keydown', (e) => {
      if (!cfg || cfg.control.lockedkeyboard) return;
      var handled = true;
      var step = grid.columns > 0 ? 1 : 0;
      switch (e.key) {
        case 'ArrowLeft': turnBy(cfg.control.revx ? -step : step, 0); break;
        case 'ArrowRight': turnBy(cfg.control.revx ? step : -step, 0); break;
        case 'ArrowUp': turnBy(0, cfg.control.revy ? -1 : 1); break;
        case 'ArrowDown': turnBy(0, cfg.control.revy ? 1 : -1); break;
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
      var title = cfg && cfg.userdata.title ? me._(cfg.userdata.title) : '';
      viewDiv.setAttribute('aria-label', title || me._('Object movie'));
    }
    function announceView() {
      var t = grid.rows > 1 ? me._('Column %1 of %2, row %3 of %4', [column + 1, grid.columns, row + 1, grid.rows])
        : me._('Column %1 of %2', [column + 1, grid.columns]);
      if (grid.states > 1) t += ', ' + me._('state %1 of %2', [vstate + 1, grid.states]);
      if (zoom > zoomMin * 1.001) t += ', ' + me._('zoom %1 percent', [Math.round(zoom * 100)]);
      liveDiv.textContent = t;
    }
    listen(container, 'contextmenu', (e) => {
      if (!cfg || isSkinTarget(e.target)) return;
      e.preventDefault();
      var r = container.getBoundingClientRect();
      showMenu(e.clientX - r.left, e.clientY - r.top);
    });

    /* The preview keeps the box it has had since the first paint (the view's) and is moved onto the
       start view by a transform: moving the box itself would shift the page's layout. */
    function placePreview() {
      if (!previewImg || !imgW || !viewW || !viewH) return;
      computeGeo();
      var st = previewImg.style;
      st.objectFit = 'fill';
      st.transformOrigin = '0 0';
      st.transform = 'translate(' + geo.x + 'px,' + geo.y + 'px) scale(' + geo.w / viewW + ',' + geo.h / viewH + ')';
    }

    /* Lazy start: a player far below (or beside) the visible part of the page fetches nothing but
       its configuration until it comes within one viewport of being seen. */
    var nearView = true;
    var nearObserver = null;
    function watchNearView() {
      if (nearObserver) nearObserver.disconnect();
      nearObserver = null;
      nearView = true;
      if (!cfg.input || !cfg.input.lazystart || typeof IntersectionObserver !== 'function') return;
      var r = container.getBoundingClientRect();
      var vw = window.innerWidth || 0, vh = window.innerHeight || 0;
      if (r.bottom >= -vh && r.top <= 2 * vh && r.right >= -vw && r.left <= 2 * vw) return;
      nearView = false;
      nearObserver = new IntersectionObserver((entries) => {
        for (var i = 0; i < entries.length; i++) {
          if (!entries[i].isIntersecting || nearView) continue;
          nearView = true;
          nearObserver.disconnect();
          nearObserver = null;
          scheduleNeeded = true;
          requestFrame();
        }
      }, { rootMargin: '100% 100% 100% 100%' });
      nearObserver.observe(container);
    }

    function stepMotion(dt) {
      if (!cfg) return;
      if (inertia && !dragging) {
        var decay = Math.pow(0.9, dt / 16);
        if (inertiaMove) moveBy(velocity.x * dt, velocity.y * dt);
        else turnBy(velocity.x * dt, velocity.y * dt);
        velocity.x *= decay;
        velocity.y *= decay;
        if (Math.abs(velocity.x) < 2e-4 && Math.abs(velocity.y) < 2e-4) inertia = false;
      }
      if (joystick && dragging) {
        var k = cfg.control.sensitivity / 10 * dt / 1000;
        var jx = -joystick.dx / Math.max(1, viewW) * grid.columns * k * 2;
        var jy = -joystick.dy / Math.max(1, viewH) * grid.rows * k * 2;
        if (cfg.control.revx) jx = -jx;
        if (cfg.control.revy) jy = -jy;
        if (cfg.control.swapxy) {
          var t = jx;
          jx = jy;
          jy = t;
        }
        if (jx || jy) turnBy(jx, jy);
      }
      stepAutorotate(dt);
      if (fade) dirty = true;
      if (dragging && !scheduleNeeded && !restScheduled && now() - lastMoveAt > 300) {
        restScheduled = true;
        scheduleNeeded = true;
      }
    }

    /* ---------- autorotate ---------- */
    var autorotate = { active: false, paused: false, speed: 1, delay: 5, pingpong: false, once: false, dir: 1, turned: 0, resumeAt: 0 };
    function startAutorotateFromConfig() {
      var a = cfg.autorotate;
      autorotate.speed = a.speed;
      autorotate.delay = a.delay;
      autorotate.pingpong = a.pingpong;
      autorotate.once = a.onlyonce;
      autorotate.dir = 1;
      autorotate.turned = 0;
      autorotate.paused = false;
      if ((a.start || a.onlyonce) && a.speed !== 0) setAutorotate(true);
    }
    function setAutorotate(on) {
      if (autorotate.active === on) return;
      autorotate.active = on;
      autorotate.paused = false;
      fire('autorotatechanged', on);
      requestFrame();
    }
    function stopAutorotateInternal() {
      if (autorotate.active) {
        autorotate.active = false;
        fire('autorotatechanged', false);
      }
    }
    function pauseAutorotateForInput() {
      autorotate.paused = true;
      autorotate.resumeAt = autorotate.once ? Infinity : Date.now() + autorotate.delay * 1000;
      if (autorotate.once) setAutorotate(false);
    }
    /* Whether the column at position x has something to show (or is the one on screen). */
    function autoplayTarget(x) {
      var c = cfg.control.wrapx ? Math.floor(mod(x, grid.columns)) : Math.floor(clamp(x, 0, grid.columns - 1e-6));
      return c === column || viewHasImage(c, row, vstate);
    }
    function stepAutorotate(dt) {
      if (!autorotate.active) return;
      if (autorotate.paused) {
        if (Date.now() < autorotate.resumeAt || dragging) return;
        autorotate.paused = false;
      }
      /* Autoplay waits for the start view on screen, and then turns only onto views that have
         arrived: over a slow link the object turns as its views come in, never off into blank. */
      if (!startDrawn || !canvasUsed) return;
      /* speed is in columns per 100 ms. */
      var d = autorotate.speed * autorotate.dir * dt / 100;
      if (autorotate.pingpong && !cfg.control.wrapx) {
        var nx = posX + d;
        if (nx >= grid.columns - 1e-6 || nx < 0) {
          autorotate.dir = -autorotate.dir;
          d = -d;
        }
      } else if (autorotate.pingpong) {
        var nx2 = posX + d;
        if (nx2 >= grid.columns || nx2 < 0) {
          autorotate.dir = -autorotate.dir;
          posX = clamp(posX, 0, grid.columns - 1e-6);
          d = 0;
        }
      }
      if (!autoplayTarget(posX + d)) return;
      if (autorotate.once) {
        autorotate.turned += Math.abs(d);
        if (autorotate.turned >= grid.columns) {
          d -= (autorotate.turned - grid.columns) * (d < 0 ? -1 : 1);
          posX += d;
          applyPos();
          setAutorotate(false);
          return;
        }
      }
      posX += d;
      applyPos();
    }

