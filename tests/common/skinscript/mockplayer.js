// A recording stand-in for the player that skin scripts talk to: every call is logged in order,
// return values are set per method, player events are fired on demand, and media nodes are kept
// by name as the player keeps them.
(function () {
  function createMockPlayer(divSkin) {
    const state = {
      log: [],
      returns: {
        getCurrentNode: '',
        getLockedKeyboard: false,
        getPanN: 0,
        getTilt: 0,
        getFov: 45,
        getZoom: 1,
        getX: 0,
        getY: 0,
        getState: 0,
        getPercentLoaded: 1,
        getBasePath: '',
        getVariableValue: '',
        getHotspotPropValue: '',
        getNodeUserdataPropValue: '',
        getLanguage: 'en',
        getNodeDistance: 0,
        getViewerSize: { width: 640, height: 480 },
        getPointHotspotIds: [],
        getProjectTranslations: [],
        getMapsContainingNode: [],
      },
      listeners: {},
    };
    const target = {
      divSkin: divSkin,
      userdata: { title: '', description: '', author: '', datetime: '', copyright: '', source: '',
        information: '', comment: '', tags: [], nodeid: '' },
      hotspot: { id: '', title: '', description: '', url: '', target: '' },
      languageSet: false,
      // Images the player counts in its loading progress.
      checkLoaded: [],
      mock: state,
      addListener(name, fn) {
        state.log.push(['addListener', name]);
        (state.listeners[name] = state.listeners[name] || []).push(fn);
      },
      removeEventListener(name, fn) {
        state.log.push(['removeEventListener', name]);
        state.listeners[name] = (state.listeners[name] || []).filter((f) => f !== fn);
      },
      _(text, params) {
        state.log.push(['_', text]);
        if (!params) return text;
        return String(text).replace(/%(\d+)/g, (m, n) => (params[n - 1] !== undefined ? params[n - 1] : m));
      },
      // Media the skin registers, by name; getMediaObject answers from here unless a test set
      // a value for it (a stub media object, for instance).
      media: {},
      registerVideoElement(name, node) {
        state.log.push(['registerVideoElement', name]);
        target.media[name] = node;
        return node;
      },
      getMediaObject(name) {
        state.log.push(['getMediaObject', name]);
        if ('getMediaObject' in state.returns) return state.returns.getMediaObject;
        return target.media[name] || null;
      },
      getMediaBufferSourceObject(name) {
        state.log.push(['getMediaBufferSourceObject', name]);
        return 'getMediaBufferSourceObject' in state.returns ? state.returns.getMediaBufferSourceObject : null;
      },
      isPlaying(name) {
        state.log.push(['isPlaying', name]);
        return false;
      },
      // Fires a player event at every listener, in the order they were added.
      fire(name, event) {
        for (const fn of state.listeners[name] || []) fn(event);
      },
      // The tour as cloners read it: nodes with their tags and titles, point hotspots with skin
      // ids, the project's translations and floor plans. Tests fill these.
      tour: { nodes: {}, hotspots: {}, translations: [], floorplans: {} },
      variables: {},
      getNodeIds() {
        state.log.push(['getNodeIds']);
        return Object.keys(target.tour.nodes);
      },
      getNodeUserdata(id) {
        state.log.push(['getNodeUserdata', id]);
        const node = target.tour.nodes[id] || {};
        return { title: node.title || '', description: '', tags: (node.tags || []).slice(), nodeid: id };
      },
      getPointHotspotIds() {
        state.log.push(['getPointHotspotIds']);
        return Object.keys(target.tour.hotspots);
      },
      getHotspot(id) {
        state.log.push(['getHotspot', id]);
        const hotspot = target.tour.hotspots[id];
        return hotspot ? { id, title: '', description: '', url: '', ...hotspot } : undefined;
      },
      getProjectTranslations() {
        state.log.push(['getProjectTranslations']);
        return target.tour.translations.slice();
      },
      getFloorplanIDs() {
        state.log.push(['getFloorplanIDs']);
        return Object.keys(target.tour.floorplans);
      },
      getMapDetails(id) {
        state.log.push(['getMapDetails', id]);
        return { title: '', ...target.tour.floorplans[id] };
      },
      setVariableValue(name, value) {
        state.log.push(['setVariableValue', name, value]);
        target.variables[name] = value;
      },
      // Player events raised by the skin reach the listeners, as in the player.
      triggerEvent(name, event) {
        state.log.push(['triggerEvent', name, event]);
        target.fire(name, event);
      },
    };
    return new Proxy(target, {
      get(t, prop) {
        if (prop in t || typeof prop === 'symbol') return t[prop];
        // Any other method: recorded, answered with the value set for it.
        return function (...args) {
          state.log.push([prop, ...args]);
          return state.returns[prop];
        };
      },
    });
  }
  window.createMockPlayer = createMockPlayer;
  // Pages with Lottie elements load lottie-web; without it a recording stand-in answers.
  if (!window.lottie) {
    window.lottie = {
      loadAnimation(params) {
        const calls = [];
        const record = (name) => (...args) => { calls.push([name, ...args]); };
        return { params, calls, setSpeed: record('setSpeed'), setDirection: record('setDirection'),
          addEventListener: record('addEventListener'), goToAndStop: record('goToAndStop'), play: record('play'),
          stop: record('stop'), getDuration: () => 0, currentFrame: 0 };
      },
    };
  }
})();
