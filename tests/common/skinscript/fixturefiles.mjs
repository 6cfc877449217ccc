// Files that fixture skins name, made for the test run: a short clip for media elements and a
// small picture for external content.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// One second of VP8 video, small enough to load at once.
export function writeClip(file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  execFileSync('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=size=64x48:rate=10', '-t', '1',
    '-c:v', 'libvpx', '-b:v', '200k', file]);
}

// A one-pixel PNG.
export function writePicture(file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64'));
}
