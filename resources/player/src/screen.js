    /* ---------- context menu ---------- */
    function buildMenu() {
      hideMenu();
    }
    function showMenu(x, y) {
      hideMenu();
      var items = [];
      var ctl = cfg.control;
      ctl.menulinks.forEach(function (m) {
        if (m.text) items.push({ text: m.text, action: function () { if (m.url) me.openUrl(m.url, '_blank'); } });
      });
      if (ctl.contextfullscreen) {
        items.push({ text: isFullscreen ? 'Exit Fullscreen' : 'Enter Fullscreen', action: function () { me.toggleFullscreen(); } });
      }
      if (!aboutHidden()) {
        items.push({ text: 'Rundivo Object Player ' + VERSION, action: function () {} });
      }
      if (!items.length) return;
      menuDiv = el('div', 'position:absolute;z-index:20;min-width:160px;background:#fff;color:#000;border:1px solid #999;' +
        'box-shadow:2px 2px 6px rgba(0,0,0,0.3);font:13px sans-serif;padding:3px 0', container);
      menuDiv.className = 'zvplayer-menu';
      items.forEach(function (it) {
        var d = el('div', 'padding:4px 12px;cursor:pointer;white-space:nowrap', menuDiv);
        d.textContent = it.text;
        d.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        d.addEventListener('click', function (e) {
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
    document.addEventListener('pointerdown', function (e) {
      if (menuDiv && !menuDiv.contains(e.target)) hideMenu();
    }, true);

    /* ---------- full screen ---------- */
    function fsElement() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    }
    me.enterFullscreen = function () {
      if (isFullscreen) return;
      var req = container.requestFullscreen || container.webkitRequestFullscreen;
      var fallback = function () { setFullWindow(true); };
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
    me.exitFullscreen = function () {
      if (fullWindow) {
        setFullWindow(false);
        return;
      }
      if (fsElement() === container) {
        var ex = document.exitFullscreen || document.webkitExitFullscreen;
        if (ex) {
          var p = ex.call(document);
          if (p && p.catch) p.catch(function () {});
        }
      }
    };
    me.toggleFullscreen = function () {
      if (isFullscreen) me.exitFullscreen();
      else me.enterFullscreen();
    };
    me.getIsFullscreen = function () {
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
      me.triggerEvent(on ? 'fullscreenenter' : 'fullscreenexit');
      requestFrame();
    }
    var onFsChange = function () {
      if (!fullWindow) setFullscreenFlag(fsElement() === container);
    };
    document.addEventListener('fullscreenchange', onFsChange);
    document.addEventListener('webkitfullscreenchange', onFsChange);

    /* ---------- resize and pixel ratio ---------- */
    if (window.ResizeObserver) {
      new ResizeObserver(function () {
        geometryDirty = true;
        requestFrame();
      }).observe(container);
    }
    window.addEventListener('resize', function () {
      geometryDirty = true;
      requestFrame();
    });
    function watchRatio() {
      if (!window.matchMedia) return;
      var mq = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var on = function () {
        if (mq.removeEventListener) mq.removeEventListener('change', on);
        geometryDirty = true;
        requestFrame();
        watchRatio();
      };
      if (mq.addEventListener) mq.addEventListener('change', on);
    }
    watchRatio();

