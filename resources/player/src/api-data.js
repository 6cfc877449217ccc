import { VERSION, clamp, isTouchDevice, listen } from './util.js';

/* Skin interface: variables, user data, translations, media, loading, state. */
export function installDataApi(P) {
  var { me, dom, page, view, zoom, paint, load, input } = P;
  Object.assign(P, { mergeTranslations, visitorLanguage });
  /* ---------- API: variables and custom properties ---------- */
  me.addVariable = (name, type, value, options) => {
    name = String(name);
    var v = page.variables[name];
    options = options || {};
    if (!v) {
      v = page.variables[name] = { type: +type || 0, value: value, ignoreInState: !!options.ignoreInState, customProperty: options.customProperty || null };
    } else {
      v.type = +type || 0;
      v.ignoreInState = !!options.ignoreInState;
      v.customProperty = options.customProperty || v.customProperty;
      me.setVariableValue(name, value);
    }
  };
  me.setVariableValue = (name, value) => {
    name = String(name);
    var v = page.variables[name];
    if (!v) v = page.variables[name] = { type: typeof value === 'number' ? 1 : (typeof value === 'boolean' ? 2 : 0), value: value, ignoreInState: false };
    else if (v.value === value) return;
    else v.value = value;
    P.fire('varchanged_' + name, value);
    P.fire('playerstatechanged');
  };
  me.getVariableValue = (name) => {
    var v = page.variables[String(name)];
    return v ? v.value : undefined;
  };
  me.getVariables = () => {
    var out = {};
    for (var k in page.variables) out[k] = page.variables[k].value;
    return out;
  };
  me.getCustomPropertyDefaultValue = (name) => {
    for (var i = 0; i < page.customProps.length; i++) {
      var p = page.customProps[i];
      if (p.name === name) return typedValue(p.variableType, p.defaultValue);
    }
    var v = page.variables[name];
    if (v && v.customProperty) return v.customProperty.defaultValue;
    return undefined;
  };
  function typedValue(type, s) {
    if (type === 1) return s === '' ? 0 : +s;
    if (type === 2) return s === 'true' || s === '1';
    return s;
  }
  function propType(name) {
    for (var i = 0; i < page.customProps.length; i++) if (page.customProps[i].name === name) return page.customProps[i].variableType;
    return 0;
  }
  me.getNodeUserdataPropValue = (node, name) => {
    var cp = me.userdata.customProperties || {};
    if (Object.prototype.hasOwnProperty.call(cp, name)) return typedValue(propType(name), cp[name]);
    return me.getCustomPropertyDefaultValue(name);
  };
  me.setNodeUserdataPropValue = (node, name, value) => {
    if (!me.userdata.customProperties) me.userdata.customProperties = {};
    me.userdata.customProperties[name] = String(value);
  };
  me.getHotspotPropValue = (node, id, name) => {
    var hs = me.getHotspot(id);
    if (hs && Object.prototype.hasOwnProperty.call(hs.customProperties, name)) return typedValue(propType(name), hs.customProperties[name]);
    return me.getCustomPropertyDefaultValue(name);
  };
  me.setHotspotPropValue = (node, id, name, value) => {
    var hs = me.getHotspot(id);
    if (!hs) return;
    var old = hs.customProperties[name];
    hs.customProperties[name] = String(value);
    if (old !== String(value)) P.fire('varchanged_' + name, value);
  };

  /* ---------- API: user data and nodes (an object movie is one node) ---------- */
  me.getNodeUserdata = (id) => {
    if (id === undefined || id === '' || id === '_first' || id === me.getCurrentNode()) return me.userdata;
    return { title: '', description: '', author: '', datetime: '', copyright: '', source: '', information: '', comment: '', nodeid: String(id), tags: [] };
  };
  me.getCurrentNode = () => { return ''; };
  me.getNodeIds = () => { return []; };
  me.getNodesCount = () => { return 0; };
  me.getIsTour = () => { return false; };
  me.nodeVisited = () => { return false; };
  me.getNodeDistance = () => { return 0; };
  me.getNodeLatLng = () => { return []; };
  me.getNodeTitle = () => { return ''; };
  me.getPrevNode = () => { return ''; };
  me.getMapDetails = () => { return {}; };
  me.getMapIDs = () => { return []; };
  me.getMapsContainingNode = () => { return []; };
  me.hasMap = () => { return false; };
  me.getFloorplanIDs = () => { return []; };
  me.hasFloorplan = () => { return false; };
  me.getProjection = () => { return 4; };
  me.changeProjection = () => {};
  me.changeProjectionEx = () => {};
  me.changeLensflares = () => {};
  me.getVideoPanoTime = () => { return 0; };
  me.setVideoPanoTime = () => {};
  me.videoPanoPlay = () => {};
  me.videoPanoPause = () => {};
  me.videoPanoStop = () => {};
  me.getGyroAvailable = () => { return false; };
  me.getUseGyro = () => { return false; };
  me.setUseGyro = () => {};
  me.getSkinGroup = () => { return null; };
  me.hasVR = () => { return false; };
  me.isInVR = () => { return false; };
  me.enterVR = () => {};
  me.exitVR = () => {};
  me.toggleVR = () => {};
  me.setVRSkinVisibility = () => {};
  me.startAnimation = () => {};
  me.resumeAnimation = () => {};
  me.stopAnimation = () => {};
  var transitionSetting = null;
  me.setTransition = (t) => { transitionSetting = t; };
  me.getTransition = () => { return transitionSetting; };
  me.setApiVersion = (v) => { page.apiVersion = +v || 0; };
  me.getApiVersion = () => { return page.apiVersion; };
  me.getBasePath = () => { return page.basePath; };
  me.getConfigUrl = () => { return page.configUrl; };

  /* ---------- API: translations ---------- */
  function mergeTranslations(obj) {
    if (!obj || typeof obj !== 'object') return;
    var langs = Array.isArray(obj.languages) ? obj.languages.map(String) : [];
    var tr = obj.translations && typeof obj.translations === 'object' ? obj.translations : {};
    if (obj.projectLanguage && !page.translations.projectLanguage) page.translations.projectLanguage = String(obj.projectLanguage);
    var map = [];
    for (var i = 0; i < langs.length; i++) {
      var idx = page.translations.languages.indexOf(langs[i]);
      if (idx < 0) {
        idx = page.translations.languages.length;
        page.translations.languages.push(langs[i]);
      }
      map.push(idx);
    }
    for (var key in tr) {
      if (!Object.prototype.hasOwnProperty.call(tr, key) || !Array.isArray(tr[key])) continue;
      var target = page.translations.translations[key] || (page.translations.translations[key] = []);
      for (var j = 0; j < map.length && j < tr[key].length; j++) {
        var s = tr[key][j];
        /* The project's own translation wins over the skin's. */
        if (s && !target[map[j]]) target[map[j]] = String(s);
      }
    }
  }
  me.addTranslations = (obj) => {
    if (typeof obj === 'string') {
      try {
        obj = JSON.parse(obj);
      } catch (e) {
        return;
      }
    }
    if (!obj || typeof obj !== 'object') return;
    page.translations.fromSkin = obj;
    mergeTranslations(obj);
  };
  me._ = (txt, params) => {
    var s = txt === undefined || txt === null ? '' : String(txt);
    var idx = page.language ? page.translations.languages.indexOf(page.language) : -1;
    if (idx < 0 && page.language) idx = page.translations.languages.indexOf(page.language.split('-')[0]);
    if (idx >= 0) {
      var t = page.translations.translations[s];
      if (t && t[idx]) s = t[idx];
    }
    if (params && params.length) {
      for (var i = params.length; i >= 1; i--) s = s.split('%' + i).join(String(params[i - 1]));
    }
    return s;
  };
  /* The entry of langs for lang: the same code, else the same base language ("de" for "de-AT"). */
  function findLanguage(lang, langs) {
    lang = String(lang || '').toLowerCase();
    if (!lang) return '';
    var base = lang.split('-')[0], i;
    for (i = 0; i < langs.length; i++) if (String(langs[i]).toLowerCase() === lang) return langs[i];
    for (i = 0; i < langs.length; i++) if (String(langs[i]).split('-')[0].toLowerCase() === base) return langs[i];
    return '';
  }
  function visitorLanguage(c) {
    var asked = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    var own = c.translationsJson && Array.isArray(c.translationsJson.languages) ? c.translationsJson.languages.map(String) : [];
    c.projectTranslations.forEach((t) => { if (t.langCode && own.indexOf(t.langCode) < 0) own.push(t.langCode); });
    var source = page.translations.projectLanguage ? [page.translations.projectLanguage] : [];
    for (var i = 0; i < asked.length; i++) {
      /* The project's source language shows its texts as written. */
      if (findLanguage(asked[i], source)) return '';
      var pick = findLanguage(asked[i], own);
      if (pick) return pick;
    }
    return '';
  }
  me.setLanguage = (lang) => {
    lang = String(lang || '');
    var pick = findLanguage(lang, page.translations.languages) || lang;
    me.languageSet = true;
    if (pick === page.language) return;
    page.language = pick;
    for (var k = 0; k < page.pointHs.length; k++) {
      var ph = page.pointHs[k];
      if (ph.label) ph.label.textContent = me._(ph.hs.title);
      if (ph.div && ph.div.hasAttribute('aria-label')) ph.div.setAttribute('aria-label', me._(ph.hs.title) || ph.hs.id || me._('Hotspot'));
    }
    for (var q = 0; q < page.polyHs.length; q++) {
      for (var m = 0; m < page.polyHs[q].els.length; m++) page.polyHs[q].els[m].setAttribute('aria-label', me._(page.polyHs[q].hs.title) || page.polyHs[q].hs.id || me._('Hotspot'));
    }
    P.nameView();
    P.fire('languagechanged');
    P.fire('playerstatechanged');
  };
  me.getLanguage = () => {
    return page.language || page.translations.projectLanguage || '';
  };
  me.getProjectTranslations = () => {
    return page.projectTranslations.slice();
  };
  me.getTranslations = () => { return page.translations; };

  /* ---------- API: media registry and sounds ---------- */
  me.registerVideoElement = (name, node) => {
    if (!node) return;
    page.media.push({ name: String(name), node: node });
    if (node.addEventListener) {
      listen(node, 'play', () => { P.fire('videostarted', name); });
      listen(node, 'pause', () => { P.fire('videopaused', name); });
      listen(node, 'ended', () => { P.fire('videoended', name); });
    }
  };
  me.registerMediaElement = me.registerVideoElement;
  function nameMatcher(name) {
    name = String(name === undefined || name === null ? '' : name);
    var src = name.charAt(0) === '#' ? name.substr(1) : '^(?:' + name + ')$';
    try {
      return new RegExp(src);
    } catch (e) {
      return { test: (n) => { return n === name; } };
    }
  }
  function mediaNodes(name) {
    var out = [];
    if (name === '_all' || name === '_main') {
      for (var j = 0; j < page.media.length; j++) out.push(page.media[j].node);
      return out;
    }
    var re = nameMatcher(name);
    for (var i = 0; i < page.media.length; i++) if (re.test(page.media[i].name)) out.push(page.media[i].node);
    return out;
  }
  me.getMediaObject = (name) => {
    var n = mediaNodes(name);
    return n.length ? n[0] : null;
  };
  me.getMediaBufferSourceObject = () => { return null; };
  function playNode(n, loop) {
    if (!n || !n.play) return;
    var l = +loop;
    n.loop = l === 0 || l === -1;
    if (!n.loop && l > 1) {
      var left = l - 1;
      var again = () => {
        if (left-- > 0) { n.currentTime = 0; safePlay(n); } else n.removeEventListener('ended', again);
      };
      listen(n, 'ended', again);
    }
    safePlay(n);
  }
  function safePlay(n) {
    try {
      var p = n.play();
      if (p && p.catch) p.catch(() => {});
    } catch (e) { /* the browser may refuse without a gesture */ }
  }
  me.playSound = (id, loop) => { mediaNodes(id).forEach((n) => { playNode(n, loop); }); };
  me.stopSound = (id) => {
    mediaNodes(id).forEach((n) => {
      if (n.pause) n.pause();
      try { n.currentTime = 0; } catch (e) { /* not seekable yet */ }
    });
  };
  me.pauseSound = (id) => { mediaNodes(id).forEach((n) => { if (n.pause) n.pause(); }); };
  me.playPauseSound = (id, loop) => {
    mediaNodes(id).forEach((n) => { if (n.paused) playNode(n, loop); else n.pause(); });
  };
  me.playStopSound = (id, loop) => {
    mediaNodes(id).forEach((n) => {
      if (n.paused) playNode(n, loop);
      else {
        n.pause();
        try { n.currentTime = 0; } catch (e) { /* not seekable yet */ }
      }
    });
  };
  me.activateSound = (id, value) => {
    mediaNodes(id).forEach((n) => {
      if (value === true || value === 1 || value === '1' || value === 'true') playNode(n, 1);
      else if (n.pause) n.pause();
    });
  };
  me.soundGetTime = (id) => {
    var n = me.getMediaObject(id);
    return n && isFinite(n.currentTime) ? n.currentTime : 0;
  };
  me.soundSetTime = (id, t) => {
    mediaNodes(id).forEach((n) => {
      try { n.currentTime = Math.max(0, +t || 0); } catch (e) { /* not seekable yet */ }
    });
  };
  me.soundSetPlaybackRate = (id, rate) => {
    mediaNodes(id).forEach((n) => { if (+rate > 0) n.playbackRate = +rate; });
  };
  me.setMediaVisibility = (id, visible, ms) => {
    var show = visible === true || visible === 1 || visible === '1' || visible === 'true';
    mediaNodes(id).forEach((n) => {
      n.style.transition = ms > 0 ? 'opacity ' + (ms / 1000) + 's' : '';
      n.style.opacity = show ? '1' : '0';
      n.style.visibility = show ? 'inherit' : 'hidden';
    });
  };
  me.setVolume = (id, v) => {
    v = clamp(+v || 0, 0, 1);
    mediaNodes(id).forEach((n) => { n.volume = v; });
    page.mediaVolume[id] = v;
  };
  me.changeVolume = (id, delta) => {
    mediaNodes(id).forEach((n) => { n.volume = clamp((isFinite(n.volume) ? n.volume : 1) + (+delta || 0), 0, 1); });
  };
  me.mute = (id) => { mediaNodes(id).forEach((n) => { n.muted = true; }); };
  me.unmute = (id) => { mediaNodes(id).forEach((n) => { n.muted = false; }); };
  me.toggleMuted = (id) => { mediaNodes(id).forEach((n) => { n.muted = !n.muted; }); };
  me.isPlaying = (id) => {
    return mediaNodes(id).some((n) => { return n.paused === false && !n.ended; });
  };
  me.getHasSounds = () => { return page.media.length > 0; };
  me.getSoundsPermitted = () => {
    if (navigator.userActivation) return navigator.userActivation.hasBeenActive;
    return true;
  };
  me.startAutoplayMedia = () => {
    page.media.forEach((m) => { if (m.node.autoplay && m.node.paused) safePlay(m.node); });
  };

  /* ---------- API: loading and environment ---------- */
  me.getIsLoading = () => { return load.inflight > 0 || load.decoding > 0 || !me.isLoaded; };
  me.getIsTileLoading = () => { return load.tilesPending; };
  me.getPercentLoaded = () => {
    if (!load.preloadTotal) return me.isLoaded ? 1 : 0;
    return load.preloadDone / load.preloadTotal;
  };
  me.getLastActivity = () => { return input.lastActivity; };
  me.getIsMobile = () => { return /Mobi|Android|iPhone|iPad|iPod/i.test(navigator.userAgent); };
  me.getHasTouch = () => { return isTouchDevice(); };
  me.getOS = () => {
    var ua = navigator.userAgent;
    if (/Windows/i.test(ua)) return 1;
    if (/iPhone|iPad|iPod/i.test(ua)) return 3;
    if (/Mac OS X/i.test(ua)) return 2;
    if (/Android/i.test(ua)) return 4;
    if (/Linux/i.test(ua)) return 6;
    return 0;
  };
  me.getBrowser = () => {
    var ua = navigator.userAgent;
    if (/Edg\//.test(ua)) return 4;
    if (/Firefox\//.test(ua)) return 2;
    if (/Chrome\//.test(ua)) return 1;
    if (/Safari\//.test(ua)) return 3;
    return 0;
  };
  me.getBrowserTheme = () => {
    return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  };
  me.getLockedKeyboard = () => { return !!(page.cfg && page.cfg.control.lockedkeyboard); };
  me.getLockedMouse = () => { return !!(page.cfg && page.cfg.control.lockedmouse); };
  me.getLockedWheel = () => { return !!(page.cfg && page.cfg.control.lockedwheel); };
  me.getVersion = () => { return VERSION; };
  me.getContainer = () => { return dom.container; };
  me.isAboutHidden = P.aboutHidden;

  /* ---------- API: player state ---------- */
  me.getPlayerState = () => {
    var vars = {};
    for (var k in page.variables) {
      if (!page.variables[k].ignoreInState) vars[k] = page.variables[k].value;
    }
    return { column: view.column, row: view.row, state: view.vstate, zoom: zoom.level, centerX: zoom.centerX, centerY: zoom.centerY, viewMode: view.viewMode,
      polygonMode: view.polyMode, language: page.language, autorotate: input.autorotate.active, variables: vars };
  };
  me.setPlayerState = (st) => {
    if (typeof st === 'string') {
      try { st = JSON.parse(st); } catch (e) { return; }
    }
    if (!st || typeof st !== 'object') return;
    if (!page.cfg) {
      page.pendingState = st;
      return;
    }
    if (st.variables && typeof st.variables === 'object') {
      for (var k in st.variables) if (Object.prototype.hasOwnProperty.call(st.variables, k)) me.setVariableValue(k, st.variables[k]);
    }
    if (typeof st.language === 'string' && st.language) me.setLanguage(st.language);
    if (isFinite(st.state)) me.changeViewState(st.state, 0);
    me.setView(st.column, st.row);
    if (isFinite(st.zoom)) {
      zoom.level = clamp(+st.zoom, zoom.min, zoom.max);
      if (isFinite(st.centerX)) zoom.centerX = +st.centerX;
      if (isFinite(st.centerY)) zoom.centerY = +st.centerY;
      P.clampCenter();
    }
    if (isFinite(st.viewMode)) me.changeViewMode(st.viewMode ? 1 : 0);
    if (isFinite(st.polygonMode)) me.changePolygonMode(st.polygonMode);
    paint.dirty = paint.scheduleNeeded = paint.hotspotsDirty = true;
    dom.viewDiv.style.touchAction = P.touchActionFor();
    P.fire('positionchanged');
    P.requestFrame();
  };

  me.destroy = () => {
    page.destroyed = true;
    if (input.nearObserver) input.nearObserver.disconnect();
    if (paint.rafId) cancelAnimationFrame(paint.rafId);
    P.stopAnimation();
    P.releaseImages();
    document.removeEventListener('fullscreenchange', view.onFsChange);
    document.removeEventListener('webkitfullscreenchange', view.onFsChange);
  };
}
