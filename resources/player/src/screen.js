    /* ---------- context menu ---------- */
    function buildMenu() {
      hideMenu();
    }
    function showMenu(x, y) {
      hideMenu();
      var items = [];
      var ctl = cfg.control;
      ctl.menulinks.forEach((m) => {
        if (m.text) items.push({ text: m.text, action: () => { if (m.url) me.openUrl(m.url, '_blank'); } });
      });
      if (ctl.contextfullscreen) {
        items.push({ text: isFullscreen ? 'Exit Fullscreen' : 'Enter Fullscreen', action: () => { me.toggleFullscreen(); } });
      }
      if (!aboutHidden()) {
        items.push({ text: 'Rundivo Object Player ' + VERSION, action: () => {} });
      }
      if (!items.length) return;
      menuDiv = el('div', 'position:absolute;z-index:20;min-width:160px;background:#fff;color:#000;border:1px solid #999;' +
        'box-shadow:2px 2px 6px rgba(0,0,0,0.3);font:13px sans-serif;padding:3px 0', container);
      menuDiv.className = 'zvplayer-menu';
      items.forEach((it) => {
        var d = el('div', 'padding:4px 12px;cursor:pointer;white-space:nowrap', menuDiv);
        d.textContent = it.text;
        listen(d, 'pointerdown', (e) => { e.stopPropagation(); });
        listen(d, 'click', (e) => {
          e.stopPropagation();
          hideMenu();
          it.action();
        });
      });
      menuDiv.style.left = Math.max(0, Math.min(x, contW - menuDiv.offsetWidth)) + 'px';
      menuDiv.style.top = Math.max(0, Math.min(y, contH - menuDiv.offsetHeight)) + 'px';
    }
    function hideMenu() {
      if (menuDiv && menuDiv.parentNode) menuDiv.parentNode.removeChild(menuDiv);
      menuDiv = null;
    }
    function aboutHidden() {
      return ABOUT_MARK.charAt(2) === 'U' || !!(cfg && cfg.control.hideabout);
    }
    listen(document, 'pointerdown', (e) => {
      if (menuDiv && !menuDiv.contains(e.target)) hideMenu();
    }, true);

    /* ---------- full screen ---------- */
    function fsElement() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    }
    me.enterFullscreen = () => {
      if (isFullscreen) return;
      var req = container.requestFullscreen || container.webkitRequestFullscreen;
      var fallback = () => { setFullWindow(true); };
      if (req) {
        try {
          var p = req.call(container);
          if (p && p.catch) p.catch(fallback);
        } catch (e) {
          fallback();
        }
      } else {
        fallback();
      }
    };
    me.exitFullscreen = () => {
      if (fullWindow) {
        setFullWindow(false);
        return;
      }
      if (fsElement() === container) {
        var ex = document.exitFullscreen || document.webkitExitFullscreen;
        if (ex) {
          var p = ex.call(document);
          if (p && p.catch) p.catch(() => {});
        }
      }
    };
    me.toggleFullscreen = () => {
      if (isFullscreen) me.exitFullscreen();
      else me.enterFullscreen();
    };
    me.getIsFullscreen = () => {
      return isFullscreen;
    };
    function setFullWindow(on) {
      if (on === fullWindow) return;
      fullWindow = on;
      if (on) {
        savedStyle = container.getAttribute('style');
        container.style.cssText += ';position:fixed;left:0;top:0;width:100vw;height:100vh;z-index:2147483000;margin:0';
      } else if (savedStyle !== null) {
        container.setAttribute('style', savedStyle);
      } else {
        container.removeAttribute('style');
      }
      setFullscreenFlag(on);
    }
    function setFullscreenFlag(on) {
      if (on === isFullscreen) return;
      isFullscreen = on;
      geometryDirty = true;
      fire(on ? 'fullscreenenter' : 'fullscreenexit');
      requestFrame();
    }
    var onFsChange = () => {
      if (!fullWindow) setFullscreenFlag(fsElement() === container);
    };
    listen(document, 'fullscreenchange', onFsChange);
    listen(document, 'webkitfullscreenchange', onFsChange);

    /* ---------- resize and pixel ratio ---------- */
    if (window.ResizeObserver) {
      new ResizeObserver(() => {
        geometryDirty = true;
        requestFrame();
      }).observe(container);
    }
    listen(window, 'resize', () => {
      geometryDirty = true;
      requestFrame();
    });
    function watchRatio() {
      if (!window.matchMedia) return;
      var mq = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var on = () => {
        if (mq.removeEventListener) mq.removeEventListener('change', on);
        geometryDirty = true;
        requestFrame();
        watchRatio();
      };
      if (mq.addEventListener) listen(mq, 'change', on);
    }
    watchRatio();

