// Rundivo object player: the HTML5 player of every object-movie output. Its modules are bundled
// and minified into the one script outputs carry (../player.cmake); this one is the entry.
//
// Neutral stubs (an object movie has none of these): tour nodes, maps and floor plans,
// projection, roll, lens flares, video panorama, gyroscope, VR (getSkinGroup null,
// hasVR and isInVR false), object animation (startAnimation, resumeAnimation),
// node transitions (setTransition keeps its argument), buffered sounds
// (getMediaBufferSourceObject null).
import { addPageStyle, el, isTouchDevice, svgNS } from './util.js';
import { createState } from './state.js';
import { installConfig } from './config.js';
import { installImages } from './images.js';
import { installLoading } from './loading.js';
import { installDrawing } from './drawing.js';
import { installInput } from './input.js';
import { installHotspots } from './hotspots.js';
import { installScreen } from './screen.js';
import { installViewApi } from './api-view.js';
import { installDataApi } from './api-data.js';

var pageStyleAdded = false;

/* The player object: public members, DOM, events and messages; the other parts install the rest
   in this order, sharing the records of P. */
export function Player(containerId) {
  var me = this;
  var P = createState(me);
  var { dom, page } = P;
  Object.assign(P, { showMessage, hideMessage, emptyHotspot, fire, previewFrame });

  dom.container = typeof containerId === 'string' ? document.getElementById(containerId) : containerId;
  if (!dom.container) {
    dom.container = el('div', 'position:relative;width:100%;height:100%');
    (document.body || document.documentElement).appendChild(dom.container);
  }
  var listeners = {};

  /* Public members the skin reads directly. */
  me.divSkin = null;
  me.userdata = { title: '', description: '', author: '', datetime: '', copyright: '', source: '', information: '', comment: '', nodeid: '', tags: [], customnodeid: '' };
  me.hotspot = emptyHotspot();
  me.mouse = { x: 0, y: 0 };
  me.checkLoaded = [];
  me.languageSet = false;
  me.isLoaded = false;
  me.transitionsDisabled = false;
  Object.defineProperty(me, 'skinObj', {
    get: () => { return page.skinObj; },
    set: (s) => {
      page.skinObj = s;
      /* A skin made after the configuration gets its hotspots now. */
      if (page.cfg && s) P.buildPointHotspots();
    },
    enumerable: true
  });
  me.vrSkinObj = null;

  /* ---------- DOM ---------- */
  var cs = window.getComputedStyle ? window.getComputedStyle(dom.container) : null;
  if (cs && cs.position === 'static') dom.container.style.position = 'relative';
  dom.container.style.overflow = 'hidden';
  dom.viewDiv = el('div', 'position:absolute;left:0;top:0;right:0;bottom:0;overflow:hidden;' +
    '-webkit-user-select:none;user-select:none;-webkit-tap-highlight-color:transparent;touch-action:none', dom.container);
  dom.viewDiv.className = 'zvplayer';
  dom.viewDiv.tabIndex = 0;
  /* A widget of its own keys (arrows turn, + and - zoom), named by the project's title. */
  dom.viewDiv.setAttribute('role', 'application');
  dom.viewDiv.setAttribute('aria-label', 'Object movie');
  /* The canvas joins the page with its first picture (see prepareCanvas); the background colour
     sits on the view behind it. */
  dom.canvas = el('canvas', 'position:absolute;left:0;top:0;width:100%;height:100%;display:block');
  dom.ctx = dom.canvas.getContext('2d', { alpha: true });
  dom.polyLayer = document.createElementNS(svgNS, 'svg');
  dom.polyLayer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:visible;pointer-events:none';
  dom.viewDiv.appendChild(dom.polyLayer);
  dom.hotspotLayer = el('div', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none', dom.viewDiv);
  me.divSkin = el('div', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none', dom.container);
  /* Skin elements take pointer events; the empty skin area lets them through to the view. */
  me.divSkin.className = 'zvskinroot';
  if (!pageStyleAdded) {
    pageStyleAdded = true;
    addPageStyle('.zvskinroot > * { pointer-events: auto; }\n' +
      /* Focus shows for keyboard users only; a click or a tap leaves no ring. */
      '.zvplayer:focus { outline: none; }\n' +
      '.zvplayer:focus-visible { outline: 3px solid #1a73e8; outline-offset: -3px; }\n' +
      '.zvplayer-hotspot:focus { outline: none; }\n' +
      '.zvplayer-hotspot:focus-visible > .zvplayer-marker { outline: 3px solid #1a73e8; outline-offset: 2px; }\n' +
      '.zvplayer-polygon:focus { outline: none; }\n' +
      '.zvplayer-polygon:focus-visible { stroke: #1a73e8; stroke-width: 3px; }\n' +
      '.zvplayer-live { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); ' +
      'clip-path: inset(50%); white-space: nowrap; }');
  }
  var messageDiv = null;
  /* The page's preview picture, shown at once while the player loads: it joins the view, is sized
     as the start view, and goes when the first picture is drawn. */
  dom.previewImg = dom.container.querySelector ? dom.container.querySelector('.zvplayer-preview') : null;
  if (dom.previewImg) {
    var ps0 = dom.previewImg.style;
    ps0.position = 'absolute';
    ps0.left = ps0.top = '0';
    ps0.width = ps0.height = '100%';
    ps0.pointerEvents = 'none';
    dom.viewDiv.insertBefore(previewFrame(), dom.viewDiv.firstChild);
  }
  /* A preview offered in more than one format comes in its picture element, which moves with it:
     out of it, the browser would fetch the fallback. */
  function previewFrame() {
    var p = dom.previewImg.parentNode;
    return p && p.nodeName === 'PICTURE' ? p : dom.previewImg;
  }
  /* Says the view to screen readers when it changes by keyboard. */
  dom.liveDiv = el('div', '', dom.container);
  dom.liveDiv.className = 'zvplayer-live';
  dom.liveDiv.setAttribute('aria-live', 'polite');

  function emptyHotspot() {
    return { id: '', skinid: '', url: '', target: '', title: '', description: '', customimage: '',
      customimagewidth: 0, customimageheight: 0, distance: 0, use3D: false, pxp: 0, pyp: 0, editorData: {} };
  }

  /* ---------- events ---------- */
  me.addListener = (name, fn) => {
    if (typeof fn !== 'function') return;
    (listeners[name] || (listeners[name] = [])).push(fn);
  };
  me.addEventListener = me.addListener;
  me.removeEventListener = (name, fn) => {
    var l = listeners[name];
    if (!l) return;
    var i = l.indexOf(fn);
    if (i >= 0) l.splice(i, 1);
  };
  me.removeListener = me.removeEventListener;
  /* Inside the player, events go out through fire: shorter than me.triggerEvent, same listeners. */
  function fire(name, arg) {
    var l = listeners[name];
    if (!l || !l.length) return;
    /* A listener may remove itself: walk a snapshot, without allocating on the hot "timer" path. */
    if (l.length === 1) {
      callListener(l[0], name, arg);
      return;
    }
    var copy = l.slice();
    for (var i = 0; i < copy.length; i++) callListener(copy[i], name, arg);
  }
  me.triggerEvent = fire;
  function callListener(fn, name, arg) {
    try {
      fn(arg);
    } catch (e) {
      if (window.console) console.warn('Rundivo player: a "' + name + '" listener failed:', e);
    }
  }

  /* ---------- messages ---------- */
  function showMessage(msg) {
    if (!messageDiv) {
      messageDiv = el('div', 'position:absolute;left:10%;right:10%;top:40%;padding:8px 12px;' +
        'background:rgba(255,255,255,0.92);color:#000;border:1px solid #888;border-radius:4px;' +
        'font:14px/1.4 sans-serif;text-align:center;white-space:pre-wrap;word-break:break-word;z-index:10', dom.container);
      messageDiv.className = 'zvplayer-message';
    }
    messageDiv.textContent = msg;
    messageDiv.style.display = 'block';
  }
  function hideMessage() {
    if (messageDiv) messageDiv.style.display = 'none';
  }
  me.getErrorMessage = () => {
    return messageDiv && messageDiv.style.display !== 'none' ? messageDiv.textContent : '';
  };

  installConfig(P);
  installImages(P);
  installLoading(P);
  installDrawing(P);
  installInput(P);
  installHotspots(P);
  installScreen(P);
  installViewApi(P);
  installDataApi(P);
  if (isTouchDevice()) setTimeout(() => { P.fire('hastouch'); }, 0);
  P.updateGeometry();
  P.requestFrame();
}
