import { ABOUT_MARK, VERSION, el, listen } from './util.js';

/* Context menu, full screen, resize and pixel ratio. */
export function installScreen(P) {
  var { me, dom, page, view, paint } = P;
  Object.assign(P, { buildMenu, hideMenu, showMenu, aboutHidden });
  /* ---------- context menu ---------- */
  function buildMenu() {
    hideMenu();
  }
  function showMenu(x, y) {
    hideMenu();
    var items = [];
    var ctl = page.cfg.control;
    ctl.menulinks.forEach((m) => {
      if (m.text) items.push({ text: m.text, action: () => { if (m.url) me.openUrl(m.url, '_blank'); } });
    });
    if (ctl.contextfullscreen) {
      items.push({ text: view.isFullscreen ? 'Exit Fullscreen' : 'Enter Fullscreen', action: () => { me.toggleFullscreen(); } });
    }
    if (!aboutHidden()) {
      items.push({ text: 'Rundivo Object Player ' + VERSION, action: () => {} });
    }
    if (!items.length) return;
    dom.menuDiv = el('div', 'position:absolute;z-index:20;min-width:160px;background:#fff;color:#000;border:1px solid #999;' +
      'box-shadow:2px 2px 6px rgba(0,0,0,0.3);font:13px sans-serif;padding:3px 0', dom.container);
    dom.menuDiv.className = 'zvplayer-menu';
    items.forEach((it) => {
      var d = el('div', 'padding:4px 12px;cursor:pointer;white-space:nowrap', dom.menuDiv);
      d.textContent = it.text;
      listen(d, 'pointerdown', (e) => { e.stopPropagation(); });
      listen(d, 'click', (e) => {
        e.stopPropagation();
        hideMenu();
        it.action();
      });
    });
    dom.menuDiv.style.left = Math.max(0, Math.min(x, view.contW - dom.menuDiv.offsetWidth)) + 'px';
    dom.menuDiv.style.top = Math.max(0, Math.min(y, view.contH - dom.menuDiv.offsetHeight)) + 'px';
  }
  function hideMenu() {
    if (dom.menuDiv && dom.menuDiv.parentNode) dom.menuDiv.parentNode.removeChild(dom.menuDiv);
    dom.menuDiv = null;
  }
  function aboutHidden() {
    return ABOUT_MARK.charAt(2) === 'U' || !!(page.cfg && page.cfg.control.hideabout);
  }
  listen(document, 'pointerdown', (e) => {
    if (dom.menuDiv && !dom.menuDiv.contains(e.target)) hideMenu();
  }, true);

  /* ---------- full screen ---------- */
  function fsElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  me.enterFullscreen = () => {
    if (view.isFullscreen) return;
    var req = dom.container.requestFullscreen || dom.container.webkitRequestFullscreen;
    var fallback = () => { setFullWindow(true); };
    if (req) {
      try {
        var p = req.call(dom.container);
        if (p && p.catch) p.catch(fallback);
      } catch (e) {
        fallback();
      }
    } else {
      fallback();
    }
  };
  me.exitFullscreen = () => {
    if (view.fullWindow) {
      setFullWindow(false);
      return;
    }
    if (fsElement() === dom.container) {
      var ex = document.exitFullscreen || document.webkitExitFullscreen;
      if (ex) {
        var p = ex.call(document);
        if (p && p.catch) p.catch(() => {});
      }
    }
  };
  me.toggleFullscreen = () => {
    if (view.isFullscreen) me.exitFullscreen();
    else me.enterFullscreen();
  };
  me.getIsFullscreen = () => {
    return view.isFullscreen;
  };
  function setFullWindow(on) {
    if (on === view.fullWindow) return;
    view.fullWindow = on;
    if (on) {
      view.savedStyle = dom.container.getAttribute('style');
      dom.container.style.cssText += ';position:fixed;left:0;top:0;width:100vw;height:100vh;z-index:2147483000;margin:0';
    } else if (view.savedStyle !== null) {
      dom.container.setAttribute('style', view.savedStyle);
    } else {
      dom.container.removeAttribute('style');
    }
    setFullscreenFlag(on);
  }
  function setFullscreenFlag(on) {
    if (on === view.isFullscreen) return;
    view.isFullscreen = on;
    paint.geometryDirty = true;
    P.fire(on ? 'fullscreenenter' : 'fullscreenexit');
    P.requestFrame();
  }
  view.onFsChange = () => {
    if (!view.fullWindow) setFullscreenFlag(fsElement() === dom.container);
  };
  listen(document, 'fullscreenchange', view.onFsChange);
  listen(document, 'webkitfullscreenchange', view.onFsChange);

  /* ---------- resize and pixel ratio ---------- */
  if (window.ResizeObserver) {
    new ResizeObserver(() => {
      paint.geometryDirty = true;
      P.requestFrame();
    }).observe(dom.container);
  }
  listen(window, 'resize', () => {
    paint.geometryDirty = true;
    P.requestFrame();
  });
  function watchRatio() {
    if (!window.matchMedia) return;
    var mq = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var on = () => {
      if (mq.removeEventListener) mq.removeEventListener('change', on);
      paint.geometryDirty = true;
      P.requestFrame();
      watchRatio();
    };
    if (mq.addEventListener) listen(mq, 'change', on);
  }
  watchRatio();
}
