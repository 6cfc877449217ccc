// Reads CPU profiles that compare_peers.mjs kept (ZV_BENCH_PROFILE: the page's main thread from
// navigation to ready, sampled every 0.1 ms) and prints where the JavaScript time went: each
// function's own time and its time with what it called, largest first. Names are readable when the
// bench wrote the player from the joined parts (ZV_PLAYER_SOURCE). The profile runs a little past
// ready (the bench sees ready by polling): with function names as "until", samples count up to the
// first one that has one of them on its stack (say drawStartNow,draw: the start view's first draw).
// Usage:
//   node bench/player/profile_summary.mjs [--rows=40] [--until=name,...] <file.cpuprofile>...
import fs from 'node:fs';

const args = process.argv.slice(2);
const option = (name, def) => (args.find((a) => a.startsWith(`--${name}=`)) || `=${def}`).split('=')[1];
const rows = Number(option('rows', 40));
const until = option('until', '').split(',').filter(Boolean);
let cut = 0;
const files = args.filter((a) => !a.startsWith('--'));
if (!files.length) throw new Error('give one or more .cpuprofile files');
const self = new Map(), total = new Map();
let sampled = 0;
for (const file of files) read(JSON.parse(fs.readFileSync(file, 'utf8')));

function read(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const label = (n) => {
    const f = n.callFrame;
    const where = f.url ? `${f.url.replace(/^https?:\/\/[^/]+\//, '').replace(/\?.*$/, '')}:${f.lineNumber + 1}` : '';
    return `${f.functionName || '(anonymous)'}${where ? ' ' + where : ''}`;
  };
  // Each sample's interval is the time to the next sample.
  for (let i = 0; i < profile.samples.length; i++) {
    const ms = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const leaf = byId.get(profile.samples[i]);
    if (!leaf) continue;
    if (until.length) {
      let hit = false;
      for (let id = leaf.id; id !== undefined && !hit; id = parent.get(id)) hit = until.includes(byId.get(id).callFrame.functionName);
      if (hit) {
        cut++;
        break;
      }
    }
    if (/^\((idle|program)\)$/.test(leaf.callFrame.functionName)) continue;
    sampled += ms;
    const name = label(leaf);
    self.set(name, (self.get(name) || 0) + ms);
    const seen = new Set();
    for (let id = leaf.id; id !== undefined; id = parent.get(id)) {
      const n = label(byId.get(id));
      if (seen.has(n)) continue;
      seen.add(n);
      total.set(n, (total.get(n) || 0) + ms);
    }
  }
}
const top = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, rows);
const mean = (ms) => (ms / files.length).toFixed(1).padStart(8);
console.log(`busy ${mean(sampled).trim()} ms per profile (samples other than idle and program), ${files.length} profiles` +
  (until.length ? `, ${cut} of them cut at ${until.join(' or ')}` : ''));
console.log('\nown time:');
for (const [n, ms] of top(self)) console.log(`${mean(ms)}  ${n}`);
console.log('\nwith callees:');
for (const [n, ms] of top(total)) console.log(`${mean(ms)}  ${n}`);
