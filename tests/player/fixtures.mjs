// Fixtures of the player tests, made at test time: solid-colour PNG views whose colour encodes
// column, row and state, their tile levels, configurations written as the output writer writes
// them, and the player script written by the writer's own code (zvwriteplayer).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SOURCE_ROOT = process.env.ZV_SOURCE_ROOT || path.resolve(here, '../..');

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (let i = 0; i < buf.length; i++) c = CRC_TABLE[(c ^ buf[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

/** An RGB PNG of w x h; fill(x, y) returns [r, g, b] (default: one colour). */
export function png(w, h, rgb, fill) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    const row = y * (w * 3 + 1);
    raw[row] = 0;
    for (let x = 0; x < w; x++) {
      const c = fill ? fill(x, y) : rgb;
      raw[row + 1 + x * 3] = c[0];
      raw[row + 2 + x * 3] = c[1];
      raw[row + 3 + x * 3] = c[2];
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** The colour of a view: column, row and state can be read back from a screenshot pixel. */
export function viewColor(c, r, s) {
  return [20 + c * 25, 30 + r * 90, 40 + s * 120];
}

/** Reads column, row and state back from a pixel colour (null when it is no view colour). */
export function viewFromColor([r, g, b]) {
  const c = Math.round((r - 20) / 25), row = Math.round((g - 30) / 90), s = Math.round((b - 40) / 120);
  const [er, eg, eb] = viewColor(c, row, s);
  if (Math.abs(er - r) > 6 || Math.abs(eg - g) > 6 || Math.abs(eb - b) > 6) return null;
  return { c, r: row, s };
}

/** Level sizes as the writer computes them: halve until both sides fit the tile size. */
export function tileLevels(w, h, tileSize) {
  const out = [[w, h]];
  while (out[out.length - 1][0] > tileSize || out[out.length - 1][1] > tileSize) {
    const [lw, lh] = out[out.length - 1];
    out.push([Math.round(lw * 0.5), Math.round(lh * 0.5)]);
  }
  return out;
}

/**
 * Writes the images of a grid into dir.
 * tiled: tiles/c<flat>_l<level>_<y>_<x>.png with an overlap of one pixel; else images/img_s_r_c.png.
 * missing: set of "c.r.s" positions left out.
 */
export function writeImages(dir, { columns, rows, states, width, height, tiled, tileSize = 64, overlap = 1, levels, missing = new Set() }) {
  const files = [];
  for (let s = 0; s < states; s++) {
    for (let r = 0; r < rows; r++) {
      for (let c = 0; c < columns; c++) {
        if (missing.has(`${c}.${r}.${s}`)) continue;
        const color = viewColor(c, r, s);
        if (!tiled) {
          const name = `images/img_${s}_${r}_${c}.png`;
          write(dir, name, png(width, height, color));
          files.push(name);
          continue;
        }
        const flat = c + r * columns + s * columns * rows;
        (levels ?? tileLevels(width, height, tileSize)).forEach(([lw, lh], li) => {
          for (let ty = 0; ty * tileSize < lh; ty++) {
            for (let tx = 0; tx * tileSize < lw; tx++) {
              const tw = Math.min(lw - tx * tileSize, tileSize) + 2 * overlap;
              const th = Math.min(lh - ty * tileSize, tileSize) + 2 * overlap;
              const name = `tiles/c${flat}_l${li}_${ty}_${tx}.png`;
              write(dir, name, png(tw, th, color));
              files.push(name);
            }
          }
        });
      }
    }
  }
  return files;
}

function write(dir, name, data) {
  const file = path.join(dir, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, data);
}

const esc = (v) => String(v).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
function attrs(obj) {
  return Object.entries(obj)
    .filter(([, v]) => v !== undefined && v !== null)
    .map(([k, v]) => ` ${k}="${esc(v)}"`)
    .join('');
}

/**
 * A player configuration in the writer's format. Every part can be overridden:
 * input, control, start, zoom, limits, viewer, autorotate, userdata (attribute maps),
 * levels ([[w, h]...]), aliases ([[id, replace]...]), menulinks, customproperties,
 * userdataProps, label, polystyle, hotspots, polyhotspots, translations, extra (raw XML).
 */
export function configXml(o = {}) {
  const columns = o.columns ?? 8, rows = o.rows ?? 2, states = o.states ?? 2;
  const width = o.width ?? 256, height = o.height ?? 192;
  const tiled = o.tiled ?? true;
  const tileSize = o.tileSize ?? 64;
  const levels = o.levels ?? (tiled ? tileLevels(width, height, tileSize) : null);
  let x = '<?xml version="1.0" encoding="UTF-8"?>\n<vrobject>\n';
  for (const p of o.customproperties ?? []) x += `  <customproperty${attrs(p)}/>\n`;
  const input = {
    columns, rows, states, windowwidth: o.windowwidth ?? 400, windowheight: o.windowheight ?? 300,
    fileextension: 'png', imagepath: 'images', preload: o.preload ?? 1, preview: 0,
  };
  if (tiled) {
    Object.assign(input, {
      width: levels[0][0], height: levels[0][1], leveltilesize: tileSize, levelbias: o.levelbias ?? 0.4000000059604645,
      overlap: o.overlap ?? 1, leveltileurl: o.leveltileurl ?? 'tiles/c%c_l%r_%y_%x.png', levelmemraw: 300, levelmembmp: 200,
      levelqueueraw: o.levelqueueraw ?? 20, levelqueuebmp: 5,
    });
  } else {
    Object.assign(input, { width, height });
  }
  Object.assign(input, o.input ?? {});
  x += `  <input${attrs(input)}>\n`;
  if (tiled) levels.forEach(([w, h], i) => (x += `    <level width="${w}" height="${h}" preload="${i === levels.length - 1 ? 1 : 0}"/>\n`));
  if (o.aliases?.length) {
    x += '    <aliases>\n';
    for (const [id, rep] of o.aliases) x += `      <alias id="${id}" replace="${rep}"/>\n`;
    x += '    </aliases>\n';
  }
  x += '  </input>\n';
  const control = {
    wrapx: 1, wrapy: 0, revx: 0, revy: 0, swapxy: 0, controller: 1, sensitivity: 10, simulatemass: 0, lockedmouse: 0,
    lockedkeyboard: 0, lockedwheel: 0, invertwheel: 0, trapwheel: 1, speedwheel: 1, automovemode: 1, dblclickfullscreen: 0,
    contextfullscreen: 0, hideabout: 0, ...(o.control ?? {}),
  };
  x += `  <control${attrs(control)}>\n`;
  for (const m of o.menulinks ?? []) x += `    <menulink${attrs(m)}/>\n`;
  x += '  </control>\n';
  x += '  <view>\n';
  x += `    <start${attrs({ column: 0, row: 0, state: 0, ...(o.start ?? {}) })}/>\n`;
  x += `    <zoom${attrs(o.zoom ?? { min: 1, default: 1, maxpixel: 2, centerx: 0, centery: 0 })}/>\n`;
  x += `    <limits${attrs({ panmin: 0, panmax: 360, tiltmin: 0, tiltmax: 90, ...(o.limits ?? {}) })}/>\n`;
  x += `    <viewer${attrs({ background: 1, backgroundcolor: '0xffffff', imagescaling: 1, ...(o.viewer ?? {}) })}/>\n`;
  x += '  </view>\n';
  x += `  <autorotate${attrs({ speed: 1, start: 0, delay: 5, ...(o.autorotate ?? {}) })}/>\n`;
  const ud = { title: 'Fixture', description: '', author: '', datetime: '', copyright: '', source: '', info: '', comment: '', ...(o.userdata ?? {}) };
  x += `  <userdata${attrs(ud)}>\n`;
  for (const [k, v] of Object.entries(o.userdataProps ?? {})) x += `    <custompropertyvalue variablename="${esc(k)}" value="${esc(v)}"/>\n`;
  x += '  </userdata>\n';
  const label = {
    enabled: 1, width: 180, height: 20, textcolor: '0x000000', background: 1, backgroundcolor: '0xffffff', border: 1,
    bordercolor: '0x000000', borderradius: 1, wordwrap: 1, textalpha: 1, backgroundalpha: 1, borderalpha: 1, ...(o.label ?? {}),
  };
  x += `  <qthotspots>\n    <label${attrs(label)}/>\n  </qthotspots>\n`;
  x += `  <hotspots>\n    <label${attrs(label)}/>\n`;
  x += `    <polystyle${attrs({ mode: 0, backgroundcolor: '0x0000ff', bordercolor: '0x0000ff', backgroundalpha: 0.25, borderalpha: 1, ...(o.polystyle ?? {}) })}/>\n`;
  for (const h of o.hotspots ?? []) {
    const { locations = [], props = {}, ...a } = h;
    x += `    <hotspot${attrs({ id: '', skinid: '', reuse: 0, title: '', description: '', url: '', target: '', ...a, vector: a.vector ?? '0|0|0' })}>\n`;
    for (const l of locations) x += `      <location${attrs(l)}/>\n`;
    for (const [k, v] of Object.entries(props)) x += `      <custompropertyvalue variablename="${esc(k)}" value="${esc(v)}"/>\n`;
    x += '    </hotspot>\n';
  }
  for (const h of o.polyhotspots ?? []) {
    const { polygons = [], props = {}, ...a } = h;
    x += `    <polyhotspot${attrs({ id: '', title: '', description: '', url: '', target: '', reuse: 0, ...a })}>\n`;
    for (const p of polygons) x += `      <polygon${attrs(p)}/>\n`;
    for (const [k, v] of Object.entries(props)) x += `      <custompropertyvalue variablename="${esc(k)}" value="${esc(v)}"/>\n`;
    x += '    </polyhotspot>\n';
  }
  x += '  </hotspots>\n';
  if (o.translations) {
    x += `  <translations>\n    <json>${esc(JSON.stringify(o.translations.json))}</json>\n`;
    for (const t of o.translations.project ?? []) x += `    <projecttranslation langcode="${esc(t.langcode)}" langname="${esc(t.langname)}"/>\n`;
    x += '  </translations>\n';
  }
  x += o.extra ?? '';
  x += '</vrobject>\n';
  return x;
}

/** Writes rundivo_player.js into dir with the output writer's code. */
// preview: { picture, width, height, quality[, webpQuality] } also writes "preview.jpg" (and
// "preview.webp") as a page template does.
export function writePlayer(dir, { hideAbout = false, preview = null } = {}) {
  const tool =
    process.env.ZV_WRITEPLAYER ||
    path.join(process.env.ZV_BUILD_DIR || path.join(SOURCE_ROOT, 'build'), 'tests/player/zvwriteplayer');
  const args = [dir];
  if (hideAbout) args.push('--hide-about');
  // While working on the player: the writer's code on a player file (say the build's joined
  // resources/player/rundivo_player_src.js, the parts as Ninja joins them) instead of the built-in copy.
  if (process.env.ZV_PLAYER_SOURCE) args.push('--source', process.env.ZV_PLAYER_SOURCE);
  if (preview) args.push('--preview', preview.picture, String(preview.width), String(preview.height), String(preview.quality));
  if (preview && preview.webpQuality !== undefined) args.push('--preview-webp', String(preview.webpQuality));
  execFileSync(tool, args, { stdio: ['ignore', 'inherit', 'inherit'] });
  return path.join(dir, 'rundivo_player.js');
}

/** A page with one player of size w x h; config: a URL to read, or { string, base } to embed. */
export function playerPage({ w = 400, h = 300, config, skin = '', extraHead = '', extraBody = '', player = 'rundivo_player.js', id = 'player' } = {}) {
  let load = '';
  if (typeof config === 'string') load = `obj.readConfigUrl(${JSON.stringify(config)});`;
  else if (config) load = `obj.readConfigString(${JSON.stringify(config.string)}${config.base !== undefined ? ', ' + JSON.stringify(config.base) : ''});`;
  return `<!doctype html>
<html><head><meta charset="utf-8"><title>player</title>
<style>html,body{margin:0;padding:0} #${id}{width:${w}px;height:${h}px}</style>
${extraHead}
<script src="${player}"></script>
</head><body>
<div id="${id}"></div>
${extraBody}
<script>
window.events = [];
var obj = new rundivoPlayer('${id}');
['configloaded','viewerinit','changenode','positionchanged','viewstatechanged','imagesready','hotspotsremoved',
 'tilesrequested','tilesready','sizechanged','activehotspotchanged','downloadprogress','autorotatechanged',
 'viewmodechanged','polymodechanged','fullscreenenter','fullscreenexit','languagechanged','playerclick',
 'playerdblclick','playerdown','playerup'].forEach(function (n) {
  obj.addListener(n, function () { window.events.push(n); });
});
${skin}
${load}
</script>
</body></html>
`;
}
