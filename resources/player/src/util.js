/* Markers, limits, and the XML, colour, pattern and URL helpers every part may import. */
export var VERSION = 'Rundivo-version-###';
/* The output writer turns the marker into <<U>> to hide the about entry. */
export var ABOUT_MARK = '<<L>>';
export var MIB = 1048576;
/* Bounds that keep a broken configuration from hanging the page. */
export var MAX_GRID = 4096;
export var MAX_VIEWS = 65536;
export var MAX_TILES_PER_VIEW = 400;
export var MAX_LEVELS = 24;
export var MAX_IMAGE_SIDE = 1000000;
/* Preload requests a frame starts at most (each costs the main thread a little). */
export var PRELOAD_STARTS_PER_FRAME = 2;
/* Milliseconds of a frame the preload's requests and decodes may take once one of each went. */
export var PRELOAD_FRAME_MS = 2;

export var ST_NONE = 0, ST_LOADING = 1, ST_RAW = 2, ST_DECODING = 3, ST_READY = 4, ST_FAILED = 5;

export function attr(el, name) {
  return el && el.hasAttribute(name) ? el.getAttribute(name) : null;
}
export function num(el, name, def, min, max) {
  var v = attr(el, name);
  var n = v === null ? NaN : parseFloat(v);
  if (!isFinite(n)) n = def;
  if (min !== undefined && n < min) n = min;
  if (max !== undefined && n > max) n = max;
  return n;
}
export function int(el, name, def, min, max) {
  return Math.round(num(el, name, def, min, max));
}
export function flag(el, name, def) {
  var v = attr(el, name);
  if (v === null || v === '') return !!def;
  return v !== '0' && v.toLowerCase() !== 'false';
}
export function text(el, name, def) {
  var v = attr(el, name);
  return v === null ? (def === undefined ? '' : def) : v;
}
export function color(el, name, def) {
  var v = attr(el, name);
  if (v === null) return def;
  v = v.trim().replace(/^0x/i, '#');
  return /^#[0-9a-f]{3,8}$/i.test(v) ? v : def;
}
export function rgba(hex, alpha) {
  var h = (hex || '#000000').replace('#', '');
  if (h.length === 3) h = h.charAt(0) + h.charAt(0) + h.charAt(1) + h.charAt(1) + h.charAt(2) + h.charAt(2);
  var r = parseInt(h.substr(0, 2), 16) || 0, g = parseInt(h.substr(2, 2), 16) || 0, b = parseInt(h.substr(4, 2), 16) || 0;
  var a = isFinite(alpha) ? Math.max(0, Math.min(1, alpha)) : 1;
  return 'rgba(' + r + ',' + g + ',' + b + ',' + a + ')';
}
export function children(el, name) {
  var out = [];
  if (!el) return out;
  for (var n = el.firstElementChild; n; n = n.nextElementSibling) {
    if (n.nodeName === name) out.push(n);
  }
  return out;
}
export function child(el, name) {
  if (!el) return null;
  for (var n = el.firstElementChild; n; n = n.nextElementSibling) {
    if (n.nodeName === name) return n;
  }
  return null;
}
export function clamp(v, a, b) {
  return v < a ? a : (v > b ? b : v);
}
export function mod(a, n) {
  return ((a % n) + n) % n;
}
export function now() {
  return (window.performance && performance.now) ? performance.now() : Date.now();
}
/* Same letters and widths as the output tiler: zeros set a minimum width, upper case counts from 1. */
export function expandPattern(pattern, values) {
  return pattern.replace(/%(0*)([a-zA-Z])/g, (all, zeros, letter) => {
    var lower = letter.toLowerCase();
    var upper = lower !== letter;
    var v = values[lower];
    var s;
    if (v === undefined) {
      s = '';
    } else if (typeof v === 'number') {
      s = String(v + (upper ? 1 : 0));
    } else {
      s = String(v);
      if (upper) {
        s = s.replace(/[0-9a-z]/g, (ch) => {
          return (ch >= '0' && ch <= '9') ? String.fromCharCode(ch.charCodeAt(0) + 1) : ch.toUpperCase();
        });
      }
    }
    while (s.length < zeros.length + 1) s = '0' + s;
    return s;
  });
}
export function folderOf(url) {
  var u = String(url).split('#')[0].split('?')[0];
  var p = u.lastIndexOf('/');
  return p >= 0 ? u.substr(0, p + 1) : '';
}
/* Absolute addresses, data and blob URLs and node links stay as they are. */
export function resolveUrl(base, url) {
  if (!url) return url;
  if (/^[a-z][a-z0-9+.-]*:/i.test(url) || url.charAt(0) === '{' || url.charAt(0) === '/' || url.charAt(0) === '#') return url;
  return base + url;
}
export function isTouchDevice() {
  return ('ontouchstart' in window) || (navigator.maxTouchPoints > 0);
}
/* Whether openUrl follows an address: node links have no node to go to in an object movie, and
   configuration texts never run as script. */
export function canOpenUrl(url) {
  url = String(url === undefined || url === null ? '' : url).trim();
  return !!url && url.charAt(0) !== '{' && !/^javascript:/i.test(url);
}
/* One short name for the many listeners the player adds to page nodes. */
export function listen(target, type, fn, options) {
  target.addEventListener(type, fn, options);
}
/* A page's content security policy may refuse style elements but never a constructed sheet;
   browsers without those get the element. */
export function addPageStyle(text) {
  try {
    if (document.adoptedStyleSheets && window.CSSStyleSheet && CSSStyleSheet.prototype.replaceSync) {
      var sheet = new CSSStyleSheet();
      sheet.replaceSync(text);
      document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
      return;
    }
  } catch (e) {}
  var style = el('style');
  style.textContent = text;
  (document.head || document.documentElement).appendChild(style);
}
export function el(tag, css, parent) {
  var e = document.createElement(tag);
  if (css) e.style.cssText = css;
  if (parent) parent.appendChild(e);
  return e;
}
export var svgNS = 'http://www.w3.org/2000/svg';
