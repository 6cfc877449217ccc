    /* ---------- API: variables and custom properties ---------- */
    me.addVariable = function (name, type, value, options) {
      name = String(name);
      var v = variables[name];
      options = options || {};
      if (!v) {
        v = variables[name] = { type: +type || 0, value: value, ignoreInState: !!options.ignoreInState, customProperty: options.customProperty || null };
      } else {
        v.type = +type || 0;
        v.ignoreInState = !!options.ignoreInState;
        v.customProperty = options.customProperty || v.customProperty;
        me.setVariableValue(name, value);
      }
    };
    me.setVariableValue = function (name, value) {
      name = String(name);
      var v = variables[name];
      if (!v) v = variables[name] = { type: typeof value === 'number' ? 1 : (typeof value === 'boolean' ? 2 : 0), value: value, ignoreInState: false };
      else if (v.value === value) return;
      else v.value = value;
      me.triggerEvent('varchanged_' + name, value);
      me.triggerEvent('playerstatechanged');
    };
    me.getVariableValue = function (name) {
      var v = variables[String(name)];
      return v ? v.value : undefined;
    };
    me.getVariables = function () {
      var out = {};
      for (var k in variables) out[k] = variables[k].value;
      return out;
    };
    me.getCustomPropertyDefaultValue = function (name) {
      for (var i = 0; i < customProps.length; i++) {
        var p = customProps[i];
        if (p.name === name) return typedValue(p.variableType, p.defaultValue);
      }
      var v = variables[name];
      if (v && v.customProperty) return v.customProperty.defaultValue;
      return undefined;
    };
    function typedValue(type, s) {
      if (type === 1) return s === '' ? 0 : +s;
      if (type === 2) return s === 'true' || s === '1';
      return s;
    }
    function propType(name) {
      for (var i = 0; i < customProps.length; i++) if (customProps[i].name === name) return customProps[i].variableType;
      return 0;
    }
    me.getNodeUserdataPropValue = function (node, name) {
      var cp = me.userdata.customProperties || {};
      if (Object.prototype.hasOwnProperty.call(cp, name)) return typedValue(propType(name), cp[name]);
      return me.getCustomPropertyDefaultValue(name);
    };
    me.setNodeUserdataPropValue = function (node, name, value) {
      if (!me.userdata.customProperties) me.userdata.customProperties = {};
      me.userdata.customProperties[name] = String(value);
    };
    me.getHotspotPropValue = function (node, id, name) {
      var hs = me.getHotspot(id);
      if (hs && Object.prototype.hasOwnProperty.call(hs.customProperties, name)) return typedValue(propType(name), hs.customProperties[name]);
      return me.getCustomPropertyDefaultValue(name);
    };
    me.setHotspotPropValue = function (node, id, name, value) {
      var hs = me.getHotspot(id);
      if (!hs) return;
      var old = hs.customProperties[name];
      hs.customProperties[name] = String(value);
      if (old !== String(value)) me.triggerEvent('varchanged_' + name, value);
    };

    /* ---------- API: user data and nodes (an object movie is one node) ---------- */
    me.getNodeUserdata = function (id) {
      if (id === undefined || id === '' || id === '_first' || id === me.getCurrentNode()) return me.userdata;
      return { title: '', description: '', author: '', datetime: '', copyright: '', source: '', information: '', comment: '', nodeid: String(id), tags: [] };
    };
    me.getCurrentNode = function () { return ''; };
    me.getNodeIds = function () { return []; };
    me.getNodesCount = function () { return 0; };
    me.getIsTour = function () { return false; };
    me.nodeVisited = function () { return false; };
    me.getNodeDistance = function () { return 0; };
    me.getNodeLatLng = function () { return []; };
    me.getNodeTitle = function () { return ''; };
    me.getPrevNode = function () { return ''; };
    me.getMapDetails = function () { return {}; };
    me.getMapIDs = function () { return []; };
    me.getMapsContainingNode = function () { return []; };
    me.hasMap = function () { return false; };
    me.getFloorplanIDs = function () { return []; };
    me.hasFloorplan = function () { return false; };
    me.getProjection = function () { return 4; };
    me.changeProjection = function () {};
    me.changeProjectionEx = function () {};
    me.changeLensflares = function () {};
    me.getVideoPanoTime = function () { return 0; };
    me.setVideoPanoTime = function () {};
    me.videoPanoPlay = function () {};
    me.videoPanoPause = function () {};
    me.videoPanoStop = function () {};
    me.getGyroAvailable = function () { return false; };
    me.getUseGyro = function () { return false; };
    me.setUseGyro = function () {};
    me.getSkinGroup = function () { return null; };
    me.hasVR = function () { return false; };
    me.isInVR = function () { return false; };
    me.enterVR = function () {};
    me.exitVR = function () {};
    me.toggleVR = function () {};
    me.setVRSkinVisibility = function () {};
    me.startAnimation = function () {};
    me.resumeAnimation = function () {};
    me.stopAnimation = function () {};
    var transitionSetting = null;
    me.setTransition = function (t) { transitionSetting = t; };
    me.getTransition = function () { return transitionSetting; };
    me.setApiVersion = function (v) { apiVersion = +v || 0; };
    me.getApiVersion = function () { return apiVersion; };
    me.getBasePath = function () { return basePath; };
    me.getConfigUrl = function () { return configUrl; };

    /* ---------- API: translations ---------- */
    function mergeTranslations(obj) {
      if (!obj || typeof obj !== 'object') return;
      var langs = Array.isArray(obj.languages) ? obj.languages.map(String) : [];
      var tr = obj.translations && typeof obj.translations === 'object' ? obj.translations : {};
      if (obj.projectLanguage && !translations.projectLanguage) translations.projectLanguage = String(obj.projectLanguage);
      var map = [];
      for (var i = 0; i < langs.length; i++) {
        var idx = translations.languages.indexOf(langs[i]);
        if (idx < 0) {
          idx = translations.languages.length;
          translations.languages.push(langs[i]);
        }
        map.push(idx);
      }
      for (var key in tr) {
        if (!Object.prototype.hasOwnProperty.call(tr, key) || !Array.isArray(tr[key])) continue;
        var target = translations.translations[key] || (translations.translations[key] = []);
        for (var j = 0; j < map.length && j < tr[key].length; j++) {
          var s = tr[key][j];
          /* The project's own translation wins over the skin's. */
          if (s && !target[map[j]]) target[map[j]] = String(s);
        }
      }
    }
    me.addTranslations = function (obj) {
      if (typeof obj === 'string') {
        try {
          obj = JSON.parse(obj);
        } catch (e) {
          return;
        }
      }
      if (!obj || typeof obj !== 'object') return;
      translations.fromSkin = obj;
      mergeTranslations(obj);
    };
    me._ = function (txt, params) {
      var s = txt === undefined || txt === null ? '' : String(txt);
      var idx = language ? translations.languages.indexOf(language) : -1;
      if (idx < 0 && language) idx = translations.languages.indexOf(language.split('-')[0]);
      if (idx >= 0) {
        var t = translations.translations[s];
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
      var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
      var own = c.translationsJson && Array.isArray(c.translationsJson.languages) ? c.translationsJson.languages.map(String) : [];
      c.projectTranslations.forEach(function (t) { if (t.langCode && own.indexOf(t.langCode) < 0) own.push(t.langCode); });
      var source = translations.projectLanguage ? [translations.projectLanguage] : [];
      for (var i = 0; i < wanted.length; i++) {
        /* The project's source language shows its texts as written. */
        if (findLanguage(wanted[i], source)) return '';
        var pick = findLanguage(wanted[i], own);
        if (pick) return pick;
      }
      return '';
    }
    me.setLanguage = function (lang) {
      lang = String(lang || '');
      var pick = findLanguage(lang, translations.languages) || lang;
      me.languageSet = true;
      if (pick === language) return;
      language = pick;
      for (var k = 0; k < pointHs.length; k++) {
        var ph = pointHs[k];
        if (ph.label) ph.label.textContent = me._(ph.hs.title);
        if (ph.div && ph.div.hasAttribute('aria-label')) ph.div.setAttribute('aria-label', me._(ph.hs.title) || ph.hs.id || me._('Hotspot'));
      }
      for (var q = 0; q < polyHs.length; q++) {
        for (var m = 0; m < polyHs[q].els.length; m++) polyHs[q].els[m].setAttribute('aria-label', me._(polyHs[q].hs.title) || polyHs[q].hs.id || me._('Hotspot'));
      }
      nameView();
      me.triggerEvent('languagechanged');
      me.triggerEvent('playerstatechanged');
    };
    me.getLanguage = function () {
      return language || translations.projectLanguage || '';
    };
    me.getProjectTranslations = function () {
      return projectTranslations.slice();
    };
    me.getTranslations = function () { return translations; };

    /* ---------- API: media registry and sounds ---------- */
    me.registerVideoElement = function (name, node) {
      if (!node) return;
      media.push({ name: String(name), node: node });
      if (node.addEventListener) {
        node.addEventListener('play', function () { me.triggerEvent('videostarted', name); });
        node.addEventListener('pause', function () { me.triggerEvent('videopaused', name); });
        node.addEventListener('ended', function () { me.triggerEvent('videoended', name); });
      }
    };
    me.registerMediaElement = me.registerVideoElement;
    function nameMatcher(name) {
      name = String(name === undefined || name === null ? '' : name);
      var src = name.charAt(0) === '#' ? name.substr(1) : '^(?:' + name + ')$';
      try {
        return new RegExp(src);
      } catch (e) {
        return { test: function (n) { return n === name; } };
      }
    }
    function mediaNodes(name) {
      var out = [];
      if (name === '_all' || name === '_main') {
        for (var j = 0; j < media.length; j++) out.push(media[j].node);
        return out;
      }
      var re = nameMatcher(name);
      for (var i = 0; i < media.length; i++) if (re.test(media[i].name)) out.push(media[i].node);
      return out;
    }
    me.getMediaObject = function (name) {
      var n = mediaNodes(name);
      return n.length ? n[0] : null;
    };
    me.getMediaBufferSourceObject = function () { return null; };
    function playNode(n, loop) {
      if (!n || !n.play) return;
      var l = +loop;
      n.loop = l === 0 || l === -1;
      if (!n.loop && l > 1) {
        var left = l - 1;
        var again = function () {
          if (left-- > 0) { n.currentTime = 0; safePlay(n); } else n.removeEventListener('ended', again);
        };
        n.addEventListener('ended', again);
      }
      safePlay(n);
    }
    function safePlay(n) {
      try {
        var p = n.play();
        if (p && p.catch) p.catch(function () {});
      } catch (e) { /* the browser may refuse without a gesture */ }
    }
    me.playSound = function (id, loop) { mediaNodes(id).forEach(function (n) { playNode(n, loop); }); };
    me.stopSound = function (id) {
      mediaNodes(id).forEach(function (n) {
        if (n.pause) n.pause();
        try { n.currentTime = 0; } catch (e) { /* not seekable yet */ }
      });
    };
    me.pauseSound = function (id) { mediaNodes(id).forEach(function (n) { if (n.pause) n.pause(); }); };
    me.playPauseSound = function (id, loop) {
      mediaNodes(id).forEach(function (n) { if (n.paused) playNode(n, loop); else n.pause(); });
    };
    me.playStopSound = function (id, loop) {
      mediaNodes(id).forEach(function (n) {
        if (n.paused) playNode(n, loop);
        else {
          n.pause();
          try { n.currentTime = 0; } catch (e) { /* not seekable yet */ }
        }
      });
    };
    me.activateSound = function (id, value) {
      mediaNodes(id).forEach(function (n) {
        if (value === true || value === 1 || value === '1' || value === 'true') playNode(n, 1);
        else if (n.pause) n.pause();
      });
    };
    me.soundGetTime = function (id) {
      var n = me.getMediaObject(id);
      return n && isFinite(n.currentTime) ? n.currentTime : 0;
    };
    me.soundSetTime = function (id, t) {
      mediaNodes(id).forEach(function (n) {
        try { n.currentTime = Math.max(0, +t || 0); } catch (e) { /* not seekable yet */ }
      });
    };
    me.soundSetPlaybackRate = function (id, rate) {
      mediaNodes(id).forEach(function (n) { if (+rate > 0) n.playbackRate = +rate; });
    };
    me.setMediaVisibility = function (id, visible, ms) {
      var show = visible === true || visible === 1 || visible === '1' || visible === 'true';
      mediaNodes(id).forEach(function (n) {
        n.style.transition = ms > 0 ? 'opacity ' + (ms / 1000) + 's' : '';
        n.style.opacity = show ? '1' : '0';
        n.style.visibility = show ? 'inherit' : 'hidden';
      });
    };
    me.setVolume = function (id, v) {
      v = clamp(+v || 0, 0, 1);
      mediaNodes(id).forEach(function (n) { n.volume = v; });
      mediaVolume[id] = v;
    };
    me.changeVolume = function (id, delta) {
      mediaNodes(id).forEach(function (n) { n.volume = clamp((isFinite(n.volume) ? n.volume : 1) + (+delta || 0), 0, 1); });
    };
    me.mute = function (id) { mediaNodes(id).forEach(function (n) { n.muted = true; }); };
    me.unmute = function (id) { mediaNodes(id).forEach(function (n) { n.muted = false; }); };
    me.toggleMuted = function (id) { mediaNodes(id).forEach(function (n) { n.muted = !n.muted; }); };
    me.isPlaying = function (id) {
      return mediaNodes(id).some(function (n) { return n.paused === false && !n.ended; });
    };
    me.getHasSounds = function () { return media.length > 0; };
    me.getSoundsPermitted = function () {
      if (navigator.userActivation) return navigator.userActivation.hasBeenActive;
      return true;
    };
    me.startAutoplayMedia = function () {
      media.forEach(function (m) { if (m.node.autoplay && m.node.paused) safePlay(m.node); });
    };

    /* ---------- API: loading and environment ---------- */
    me.getIsLoading = function () { return inflight > 0 || decoding > 0 || !me.isLoaded; };
    me.getIsTileLoading = function () { return tilesPending; };
    me.getPercentLoaded = function () {
      if (!preloadTotal) return me.isLoaded ? 1 : 0;
      return preloadDone / preloadTotal;
    };
    me.getLastActivity = function () { return lastActivity; };
    me.getIsMobile = function () { return /Mobi|Android|iPhone|iPad|iPod/i.test(navigator.userAgent); };
    me.getHasTouch = function () { return isTouchDevice(); };
    me.getOS = function () {
      var ua = navigator.userAgent;
      if (/Windows/i.test(ua)) return 1;
      if (/iPhone|iPad|iPod/i.test(ua)) return 3;
      if (/Mac OS X/i.test(ua)) return 2;
      if (/Android/i.test(ua)) return 4;
      if (/Linux/i.test(ua)) return 6;
      return 0;
    };
    me.getBrowser = function () {
      var ua = navigator.userAgent;
      if (/Edg\//.test(ua)) return 4;
      if (/Firefox\//.test(ua)) return 2;
      if (/Chrome\//.test(ua)) return 1;
      if (/Safari\//.test(ua)) return 3;
      return 0;
    };
    me.getBrowserTheme = function () {
      return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
    };
    me.getLockedKeyboard = function () { return !!(cfg && cfg.control.lockedkeyboard); };
    me.getLockedMouse = function () { return !!(cfg && cfg.control.lockedmouse); };
    me.getLockedWheel = function () { return !!(cfg && cfg.control.lockedwheel); };
    me.getVersion = function () { return VERSION; };
    me.getContainer = function () { return container; };
    me.isAboutHidden = aboutHidden;

    /* ---------- API: player state ---------- */
    me.getPlayerState = function () {
      var vars = {};
      for (var k in variables) {
        if (!variables[k].ignoreInState) vars[k] = variables[k].value;
      }
      return { column: column, row: row, state: vstate, zoom: zoom, centerX: centerX, centerY: centerY, viewMode: viewMode,
        polygonMode: polyMode, language: language, autorotate: autorotate.active, variables: vars };
    };
    me.setPlayerState = function (st) {
      if (typeof st === 'string') {
        try { st = JSON.parse(st); } catch (e) { return; }
      }
      if (!st || typeof st !== 'object') return;
      if (!cfg) {
        pendingState = st;
        return;
      }
      if (st.variables && typeof st.variables === 'object') {
        for (var k in st.variables) if (Object.prototype.hasOwnProperty.call(st.variables, k)) me.setVariableValue(k, st.variables[k]);
      }
      if (typeof st.language === 'string' && st.language) me.setLanguage(st.language);
      if (isFinite(st.state)) me.changeViewState(st.state, 0);
      me.setView(st.column, st.row);
      if (isFinite(st.zoom)) {
        zoom = clamp(+st.zoom, zoomMin, zoomMax);
        if (isFinite(st.centerX)) centerX = +st.centerX;
        if (isFinite(st.centerY)) centerY = +st.centerY;
        clampCenter();
      }
      if (isFinite(st.viewMode)) me.changeViewMode(st.viewMode ? 1 : 0);
      if (isFinite(st.polygonMode)) me.changePolygonMode(st.polygonMode);
      dirty = scheduleNeeded = hotspotsDirty = true;
      viewDiv.style.touchAction = touchActionFor();
      me.triggerEvent('positionchanged');
      requestFrame();
    };

    me.destroy = function () {
      destroyed = true;
      if (nearObserver) nearObserver.disconnect();
      if (rafId) cancelAnimationFrame(rafId);
      stopAnimation();
      releaseImages();
      document.removeEventListener('fullscreenchange', onFsChange);
      document.removeEventListener('webkitfullscreenchange', onFsChange);
    };

    if (isTouchDevice()) setTimeout(function () { me.triggerEvent('hastouch'); }, 0);
    updateGeometry();
    requestFrame();
  }

  return Player;
})();
