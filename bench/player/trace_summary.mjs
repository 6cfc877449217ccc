// Reads one Chromium trace that compare_peers.mjs kept (ZV_BENCH_TRACE) and prints, in milliseconds
// from navigation start, what the page's main thread did and when each resource was asked for and
// arrived: where the time to the first view and to ready goes. Usage:
//   node bench/player/trace_summary.mjs <trace.json> [minTaskMs=1]
import fs from 'node:fs';

const file = process.argv[2];
if (!file) throw new Error('give a trace file');
const minTask = Number(process.argv[3] || 1);
const raw = JSON.parse(fs.readFileSync(file, 'utf8'));
const events = raw.traceEvents || raw;
let marks = {};
try {
  marks = JSON.parse(fs.readFileSync(file.replace(/\.json$/, '.frame.json'), 'utf8'));
} catch {
  // A trace without the bench's figures beside it.
}

const nav = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame && /^http/.test(e.args.data.documentLoaderURL || ''));
if (!nav) throw new Error('no navigation start of a page in the trace');
const { pid } = nav;
const main = nav.tid;
// The page's time origin, from the bench's ready mark where there is one (the trace's navigation
// start event can lie well before it on a loaded machine).
const readyMark = events.find((e) => e.pid === pid && e.name === 'bench-ready' && (e.ph === 'R' || e.ph === 'I' || e.ph === 'n' || e.ph === 'b'));
const origin = readyMark && Number.isFinite(marks.readyMs) ? readyMark.ts - marks.readyMs * 1000 : nav.ts;
const t = (ts) => ((ts - origin) / 1000).toFixed(1);
const base = (u) => String(u || '').replace(/^https?:\/\/[^/]+\//, '').replace(/\?.*$/, '');

const lines = [];
const add = (ts, text) => lines.push({ ts, text });
// Requests: asked for, first byte, last byte (network service events carry the renderer's id).
const byId = {};
for (const e of events) {
  const d = e.args?.data;
  if (!d || !d.requestId) continue;
  if (e.name === 'ResourceSendRequest' && d.url) byId[d.requestId] = base(d.url);
}
for (const e of events) {
  const d = e.args?.data;
  if (!d || !d.requestId || !byId[d.requestId]) continue;
  if (e.name === 'ResourceSendRequest') add(e.ts, `net  ask   ${byId[d.requestId]} (${d.priority || ''})`);
  if (e.name === 'ResourceReceiveResponse') add(e.ts, `net  head  ${byId[d.requestId]}`);
  if (e.name === 'ResourceFinish') add(d.finishTime ? d.finishTime * 1e6 : e.ts, `net  done  ${byId[d.requestId]} ${d.encodedDataLength || ''} B`);
}
// Main-thread tasks with what ran inside them.
const onMain = events.filter((e) => e.pid === pid && e.tid === main && e.ph === 'X' && e.ts >= origin);
const inner = ['ParseHTML', 'EvaluateScript', 'v8.compile', 'v8.compileModule', 'FunctionCall', 'XHRLoad', 'XHRReadyStateChange',
  'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Commit', 'Decode Image', 'ImageDecodeTask', 'FireAnimationFrame', 'TimerFire',
  'ResourceReceivedData', 'v8.run', 'V8.GCScavenger', 'MajorGC', 'MinorGC', 'HitTest', 'EventDispatch', 'CompositeLayers',
  'UpdateLayer', 'UpdateLayerTree', 'ScheduleStyleRecalculation', 'v8.produceCache', 'v8.parseOnBackground', 'BeginMainThreadFrame'];
let busy = 0;
// Each task shows as RunTask and, inside it, ThreadControllerImpl::RunTask: count it once.
const taskName = onMain.some((e) => e.name === 'ThreadControllerImpl::RunTask') ? 'ThreadControllerImpl::RunTask' : 'RunTask';
for (const task of onMain.filter((e) => e.name === taskName)) {
  const ms = (task.dur || 0) / 1000;
  busy += ms;
  if (ms < minTask) continue;
  const within = onMain.filter((e) => e !== task && e.ts >= task.ts && e.ts + (e.dur || 0) <= task.ts + task.dur && inner.includes(e.name));
  const parts = within.filter((e) => (e.dur || 0) >= 300).map((e) => {
    const d = e.args?.data || {};
    const what = base(d.url || d.fileName || d.functionName || d.type || '');
    return `${e.name}${what ? '(' + what + ')' : ''} ${(e.dur / 1000).toFixed(1)}`;
  });
  add(task.ts, `main ${ms.toFixed(1).padStart(6)} ms: ${parts.join(', ')}`);
}
// Frames the compositor drew and the user timing marks.
for (const e of events) {
  if (e.pid === pid && e.cat?.includes('blink.user_timing') && /^(rundivo|bench)/.test(e.name)) add(e.ts, `mark ${e.name}`);
  if (e.pid === pid && /^(firstContentfulPaint|firstImagePaint|largestContentfulPaint::Candidate)$/.test(e.name)) add(e.ts, `paint ${e.name}`);
  if (e.pid === pid && e.name === 'Decode Image' && e.dur >= 1000) add(e.ts, `decode ${(e.dur / 1000).toFixed(1)} ms on thread ${e.tid === main ? 'main' : e.tid}`);
  if (e.pid === pid && e.name === 'DrawFrame') add(e.ts, 'frame drawn');
}
lines.sort((a, b) => a.ts - b.ts);
for (const l of lines) console.log(`${t(l.ts).padStart(8)}  ${l.text}`);
console.log(`main-thread task time ${busy.toFixed(1)} ms; bench: first view ${marks.firstViewMs?.toFixed?.(1)} ms, ready ${marks.readyMs?.toFixed?.(1)} ms (page clock)`);
