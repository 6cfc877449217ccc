import { MIB } from './util.js';
import { autorotateDelay, levelBias, memBmpMib, memRawMib, queueBmp, queueRaw, tileSize } from './outputdefaults.json';

/* The state the parts share, one record per concern; each part takes the records it uses from P. */
export function createState(me) {
  return {
    me: me,
    dom: {
      container: null,
      viewDiv: null,
      canvas: null,
      ctx: null,
      polyLayer: null,
      hotspotLayer: null,
      menuDiv: null,
      previewImg: null,
      liveDiv: null
    },
    page: {
      variables: {},
      customProps: [],
      cfg: null,
      configUrl: '',
      basePath: '',
      loadSerial: 0,
      apiVersion: 0,
      destroyed: false,
      skinObj: null,
      defaultView: null,
      language: '',
      translations: { languages: [], translations: {}, projectLanguage: '' },
      projectTranslations: [],
      media: [], /* registry: [{name, node}] */
      mediaVolume: {},
      pendingState: null,
      pointHs: [], /* {hs, div, inst, label} */
      polyHs: [] /* {hs, els: [svg polygons], forced: null|bool} */
    },
    view: {
      grid: { columns: 1, rows: 1, states: 1 },
      posX: 0, /* column and row (posX, posY) as reals: drag accumulates fractions */
      posY: 0,
      column: 0,
      row: 0,
      vstate: 0,
      imgW: 0, /* largest image size (imgW, imgH) */
      imgH: 0,
      natW: 0, /* display size of scaling "no" (natW, natH) */
      natH: 0,
      viewW: 0, /* picture size in CSS pixels (viewW, viewH) */
      viewH: 0,
      contW: 0, /* container size (contW, contH) */
      contH: 0,
      dpr: window.devicePixelRatio || 1,
      margins: { left: 0, top: 0, right: 0, bottom: 0 },
      viewMode: 0,
      polyMode: 0,
      viewShownAt: 0,
      fade: null, /* cross-fade between states */
      isFullscreen: false,
      fullWindow: false,
      savedStyle: null,
      geo: { scale: 1, x: 0, y: 0, w: 0, h: 0 },
      onFsChange: null
    },
    zoom: {
      level: 1,
      min: 1,
      max: 1,
      centerX: 0, /* view centre in pixels of the largest image (centerX, centerY) */
      centerY: 0
    },
    paint: {
      canvasUsed: false,
      dirty: true,
      geometryDirty: true,
      scheduleNeeded: true,
      frameStamp: 0,
      imagesReadyFired: false,
      startDrawn: false, /* the start view was drawn whole: other views may load */
      rafId: 0,
      hotspotsDirty: true
    },
    load: {
      levels: [], /* [{w, h, tileW, tileH, cols, rows, single, preload}] */
      views: [], /* per flat view index: {levels: [[entry]]} made on demand */
      aliases: {},
      tileSize: tileSize,
      overlap: 0,
      bias: levelBias,
      opaqueTiles: false,
      budgetRaw: memRawMib * MIB,
      budgetBmp: memBmpMib * MIB,
      queueRaw: queueRaw,
      queueBmp: queueBmp,
      rawTotal: 0,
      bmpTotal: 0,
      inflight: 0,
      decoding: 0,
      useFetch: !!(window.fetch && window.createImageBitmap) && location.protocol !== 'file:',
      wanted: [],
      wantedDisplay: [],
      preloadList: [],
      preloadDone: 0,
      preloadTotal: 0,
      tilesPending: false,
      requestedUrls: 0,
      preloadRest: null,
      quietSchedule: false /* requests only: their events come with the next schedule */
    },
    input: {
      lastActivity: Date.now(),
      dragging: false,
      lastMoveAt: 0,
      nearView: true,
      nearObserver: null,
      autorotate: { active: false, paused: false, speed: 1, delay: autorotateDelay, pingpong: false, once: false, dir: 1, turned: 0, resumeAt: 0 },
      tappedHotspot: null
    }
  };
}
