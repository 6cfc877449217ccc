// A stand-in for a player's VR mode, for VR skin scripts: the recording mock player of the skin
// script tests plus what a VR skin script calls on a player, with its skin group a THREE.Group.
// VR entry and exit, node changes and timer ticks fire on demand; clicks and pointer moves at a
// skin pixel go through a ray from an orthographic camera to the userData handlers of the first
// mesh hit and then of its ancestors. Needs mockplayer.js and three.js (global THREE) first.
(function () {
  const CANVAS = { width: 800, height: 600 };

  function createVrPlayer(divSkin) {
    const player = createMockPlayer(divSkin || document.createElement('div'));
    const log = player.mock.log;
    // The view and sound readings of VR actions and modifiers; every other call is recorded.
    Object.assign(player.mock.returns, { getPan: 0, getPanNorth: 0, getRoll: 0, soundGetTime: 0 });
    const scene = new THREE.Scene();
    let skinGroup = new THREE.Group();
    skinGroup.name = 'skinGroup';
    scene.add(skinGroup);
    let inVR = false;
    let node = '';
    let lastActivity = new Date().getTime();
    const nodes = {};

    // The skin canvas seen straight on: one skin pixel is 0.01 units, y up, centre at 0.
    const camera = new THREE.OrthographicCamera(-CANVAS.width / 200, CANVAS.width / 200, CANVAS.height / 200,
      -CANVAS.height / 200, 0.01, 100);
    camera.position.set(0, 0, 10);
    camera.lookAt(0, 0, 0);
    camera.updateMatrixWorld();

    Object.assign(player, {
      scene,
      camera,
      getSkinGroup() {
        log.push(['getSkinGroup']);
        return skinGroup;
      },
      // Hands the next entry another group, as a player that rebuilt its scene would.
      replaceSkinGroup() {
        scene.remove(skinGroup);
        skinGroup = new THREE.Group();
        skinGroup.name = 'skinGroup';
        scene.add(skinGroup);
        return skinGroup;
      },
      hasVR() { return true; },
      isInVR() { return inVR; },
      enterVR() {
        inVR = true;
        player.triggerEvent('entervr');
      },
      exitVR() {
        inVR = false;
        player.triggerEvent('exitvr');
      },
      tick() { player.fire('timer'); },
      getCurrentNode() {
        log.push(['getCurrentNode']);
        return node;
      },
      // Makes a node current: its id and tags become the player's user data.
      changeNode(id, tags) {
        node = id;
        nodes[id] = { tags: (tags || []).slice() };
        const data = player.userdata;
        data.nodeid = id;
        data.tags = (tags || []).slice();
        player.triggerEvent('changenode');
      },
      getNodeUserdata(id) {
        log.push(['getNodeUserdata', id]);
        const n = nodes[id] || {};
        return { title: '', description: '', tags: (n.tags || []).slice(), nodeid: id };
      },
      openNext(id) { log.push(['openNext', id]); },
      getLastActivity() { return lastActivity; },
      setLastActivity(t) { lastActivity = t; },
      addTranslations(text) { log.push(['addTranslations', text]); },
      setLanguage(code) {
        log.push(['setLanguage', code]);
        player.languageSet = true;
        player.fire('languagechanged');
      },
      // What an object's handler calls can be found from: the first mesh under the skin pixel.
      hitAt(x, y) {
        scene.updateMatrixWorld(true);
        const ray = new THREE.Raycaster();
        ray.setFromCamera(new THREE.Vector2((x / CANVAS.width) * 2 - 1, -(y / CANVAS.height) * 2 + 1), camera);
        const hits = ray.intersectObject(skinGroup, true);
        for (const hit of hits) {
          if (!hit.object.isMesh) continue;
          if (!isShown(hit.object) && !hit.object.userData.clickInvisible) continue;
          return hit.object;
        }
        return null;
      },
      // Calls the handler on the first mesh hit and then on its ancestors, until one stops it.
      dispatchAt(x, y, handler) {
        let o = player.hitAt(x, y);
        const called = [];
        while (o && o !== skinGroup) {
          const fn = o.userData && o.userData[handler];
          if (typeof fn === 'function') {
            called.push(o.userData.zvId || o.name);
            fn.call(o.userData, {});
          }
          if (o.userData && o.userData.stopPropagation) break;
          o = o.parent;
        }
        return called;
      },
      clickAt(x, y) {
        lastActivity = new Date().getTime();
        const called = [];
        called.push(...player.dispatchAt(x, y, 'onmousedown'));
        called.push(...player.dispatchAt(x, y, 'onmouseup'));
        called.push(...player.dispatchAt(x, y, 'onclick'));
        called.push(...player.dispatchAt(x, y, 'ontouchend'));
        return called;
      },
      // Pointer moves: enter and leave follow the mesh under the pointer and its ancestors, up to
      // one that stops propagation. (Not "moveTo": that is the player's view call.)
      hovered: null,
      pointerAt(x, y) {
        const hit = player.hitAt(x, y);
        if (hit === player.hovered) return;
        const chain = (o) => {
          const list = [];
          for (; o && o !== skinGroup; o = o.parent) {
            list.push(o);
            if (o.userData.stopPropagation) break;
          }
          return list;
        };
        const before = chain(player.hovered);
        const after = chain(hit);
        for (const o of before) if (!after.includes(o) && o.userData.onmouseleave) o.userData.onmouseleave({});
        for (const o of after) if (!before.includes(o) && o.userData.onmouseenter) o.userData.onmouseenter({});
        player.hovered = hit;
      },
      // The player's hotspots: each gets the object the skin makes for its template, or null.
      addHotspots(list) {
        const skin = player.vrSkinObj;
        return list.map((h) => (skin && skin.addSkinHotspot ? skin.addSkinHotspot(h) : null));
      },
      removeHotspots() {
        const skin = player.vrSkinObj;
        if (skin && skin.removeSkinHotspots) skin.removeSkinHotspots();
      },
    });
    return player;
  }

  // Shown when the object and every ancestor are visible.
  function isShown(o) {
    for (; o; o = o.parent) if (!o.visible) return false;
    return true;
  }

  window.createVrPlayer = createVrPlayer;
})();
