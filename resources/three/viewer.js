// Shows the project's 3D model. The application offers the object "callback" over the
// web channel: its modelUrl (served by the model scheme) and its transform (scale,
// translation, rotation in degrees) change with the project.
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { OBJLoader } from 'three/addons/loaders/OBJLoader.js';
import { STLLoader } from 'three/addons/loaders/STLLoader.js';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';

const MODEL_SCHEME = 'rundivo-model:';
// What the page is doing; read by the application's tests.
const state = window.zvModelView = { status: 'starting', webgl: false, meshes: 0, vertices: 0, error: '', url: '',
                                    drawn: false };
const BACKGROUND = 0x3a3a3a;

const message = document.getElementById('message');
function showMessage(text) {
    message.textContent = text;
}

// The engine's fetch does not reach the model scheme, XMLHttpRequest does: the loaders'
// requests for the model and its buffers and textures go through it.
const nativeFetch = window.fetch.bind(window);
window.fetch = (input, init) => {
    const url = typeof input === 'string' ? input : input.url;
    if (!String(url).startsWith(MODEL_SCHEME))
        return nativeFetch(input, init);
    return new Promise((resolve, reject) => {
        const xhr = new XMLHttpRequest();
        xhr.open('GET', url);
        xhr.responseType = 'arraybuffer';
        xhr.onload = () => resolve(new Response(xhr.response, {
            status: xhr.status || 200,
            headers: { 'Content-Type': xhr.getResponseHeader('Content-Type') || 'application/octet-stream' }
        }));
        xhr.onerror = () => reject(new TypeError('Could not read ' + url));
        xhr.send();
    });
};

function webglAvailable() {
    try {
        const canvas = document.createElement('canvas');
        return !!canvas.getContext('webgl2');
    } catch (e) {
        return false;
    }
}

let renderer = null;
let camera = null;
let controls = null;
const scene = new THREE.Scene();
const placement = new THREE.Group(); // the project's 3D transform
scene.add(placement);
scene.add(new THREE.HemisphereLight(0xffffff, 0x444444, 2.0));
const sun = new THREE.DirectionalLight(0xffffff, 1.5);
sun.position.set(1, 2, 3);
scene.add(sun);
let model = null;
let loadCount = 0;

function render() {
    if (!renderer)
        return;
    renderer.render(scene, camera);
    state.drawn = model ? anythingDrawn() : false;
}

// Whether the last picture holds any pixel other than the background.
function anythingDrawn() {
    const gl = renderer.getContext();
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const pixels = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    const r = (BACKGROUND >> 16) & 255, g = (BACKGROUND >> 8) & 255, b = BACKGROUND & 255;
    for (let i = 0; i < pixels.length; i += 4) {
        if (Math.abs(pixels[i] - r) > 8 || Math.abs(pixels[i + 1] - g) > 8 || Math.abs(pixels[i + 2] - b) > 8)
            return true;
    }
    return false;
}

function resize() {
    if (!renderer)
        return;
    renderer.setSize(window.innerWidth, window.innerHeight);
    camera.aspect = window.innerWidth / Math.max(1, window.innerHeight);
    camera.updateProjectionMatrix();
    render();
}

function applyTransform(t) {
    const scale = t && Number.isFinite(t.scale) && t.scale !== 0 ? t.scale : 1;
    const tr = (t && t.translation) || [0, 0, 0];
    const rot = (t && t.rotation) || [0, 0, 0];
    placement.scale.setScalar(scale);
    placement.position.set(tr[0] || 0, tr[1] || 0, tr[2] || 0);
    placement.rotation.set(THREE.MathUtils.degToRad(rot[0] || 0), THREE.MathUtils.degToRad(rot[1] || 0),
                           THREE.MathUtils.degToRad(rot[2] || 0));
    state.transform = { scale, translation: tr.slice(0, 3), rotation: rot.slice(0, 3) };
    frame();
}

// Points the camera at the whole placed model.
function frame() {
    if (!camera || !model)
        return render();
    placement.updateMatrixWorld(true);
    const box = new THREE.Box3().setFromObject(placement);
    if (box.isEmpty())
        return render();
    const size = box.getSize(new THREE.Vector3()).length() || 1;
    const centre = box.getCenter(new THREE.Vector3());
    camera.near = size / 100;
    camera.far = size * 100;
    camera.position.copy(centre).add(new THREE.Vector3(0, size * 0.3, size * 1.2));
    camera.lookAt(centre);
    camera.updateProjectionMatrix();
    if (controls) {
        controls.target.copy(centre);
        controls.update();
    }
    render();
}

function countGeometry(object) {
    let meshes = 0;
    let vertices = 0;
    object.traverse((child) => {
        if (child.isMesh && child.geometry && child.geometry.attributes.position) {
            meshes += 1;
            vertices += child.geometry.attributes.position.count;
        }
    });
    return { meshes, vertices };
}

function loaderFor(url) {
    const path = url.split(/[?#]/)[0].toLowerCase();
    if (path.endsWith('.gltf') || path.endsWith('.glb'))
        return (u) => new GLTFLoader().loadAsync(u).then((gltf) => gltf.scene);
    if (path.endsWith('.obj'))
        return (u) => new OBJLoader().loadAsync(u);
    if (path.endsWith('.stl'))
        return (u) => new STLLoader().loadAsync(u).then((geometry) => {
            geometry.computeVertexNormals();
            return new THREE.Mesh(geometry, new THREE.MeshStandardMaterial({ color: 0xb0b0b0 }));
        });
    return null;
}

function setModel(url) {
    const load = ++loadCount;
    if (model) {
        placement.remove(model);
        model = null;
    }
    state.url = url || '';
    state.meshes = 0;
    state.vertices = 0;
    state.error = '';
    if (!url) {
        state.status = 'empty';
        if (state.webgl)
            showMessage('No model');
        return render();
    }
    const loader = loaderFor(url);
    if (!loader) {
        state.status = 'error';
        state.error = 'unsupported';
        showMessage('This kind of model file cannot be shown.');
        return render();
    }
    state.status = 'loading';
    loader(url).then((object) => {
        if (load !== loadCount)
            return;
        model = object;
        placement.add(model);
        Object.assign(state, countGeometry(model));
        state.status = 'loaded';
        if (state.webgl)
            showMessage('');
        frame();
    }).catch((e) => {
        if (load !== loadCount)
            return;
        state.status = 'error';
        state.error = String(e && e.message ? e.message : e);
        showMessage('The model could not be read.');
    });
}

state.webgl = webglAvailable();
if (state.webgl) {
    renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
    renderer.setPixelRatio(window.devicePixelRatio || 1);
    renderer.setClearColor(BACKGROUND);
    document.body.appendChild(renderer.domElement);
    camera = new THREE.PerspectiveCamera(45, 1, 0.01, 1000);
    camera.position.set(0, 0, 5);
    controls = new OrbitControls(camera, renderer.domElement);
    controls.addEventListener('change', render);
    window.addEventListener('resize', resize);
    resize();
} else {
    showMessage('The 3D view needs WebGL, which is not available here.');
}

new QWebChannel(qt.webChannelTransport, (channel) => {
    const callback = channel.objects.callback;
    window.zvCallback = callback;
    applyTransform(callback.transform);
    setModel(callback.modelUrl);
    callback.modelChanged.connect(() => setModel(callback.modelUrl));
    callback.transformChanged.connect(() => applyTransform(callback.transform));
});
