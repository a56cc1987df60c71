// measure.mjs -- the web build's figures, side by side in one run (run by
// tools/webmeasure, which builds everything first):
//   the time from navigation to the first frame on the canvas, the game page
//   against the bare one-frame program on the same page with the same
//   pictures, taking turns, each load in a fresh browser context with
//   nothing cached;
//   the bytes the game page fetches before its first frame, raw and
//   compressed as a static host sends them (gzip -9; brotli for comparison),
//   and those of the pictures it fetches after it; its first frame over two
//   slow links;
//   pagoda.js + pagoda.wasm compressed;
//   doit in the page against the same loop on the desktop;
//   the page's CPU while the game sits idle.
// Usage: node bench/web/measure.mjs BUILD NATIVE-DOITLOOP SOURCE [RUNS]
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';

const [build, nativeloop, source, runsarg] = process.argv.slice(2);
const runs = Number(runsarg || 20);
process.env.PAGODA_WEB_SITE = join(build, 'site');
process.env.PAGODA_WEBFRAMES ||= '-';
process.env.PAGODA_SOURCE_DIR = source;
const { open, start } = await import('../../tests/web/harness.mjs');

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const gz = (b) => gzipSync(b, { level: 9 }).length;
const br = (b) => brotliCompressSync(b).length;
const kb = (n) => (n / 1024).toFixed(1);

// The first frame: the first putImageData onto the canvas, timed from the
// navigation's start, with every response before it.
function firstframe() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (window.firstframe === undefined) window.firstframe = performance.now();
  };
}
async function load(run, path, network) {
  const context = await run.browser.createBrowserContext();
  const page = await context.newPage();
  if (network) await page.emulateNetworkConditions(network);
  const bodies = [];
  page.on('response', async (r) => {
    try { bodies.push({ url: r.url(), body: await r.buffer() }); } catch { /* a redirect or an aborted one */ }
  });
  await page.evaluateOnNewDocument(firstframe);
  await page.goto(run.server.url + path);
  await page.waitForFunction(() => window.firstframe !== undefined, { timeout: 30000 });
  const ms = await page.evaluate(() => window.firstframe);
  const before = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.responseEnd <= window.firstframe).map((e) => e.name));
  await context.close();
  return { ms, bodies: bodies.filter((b) => b.url === run.server.url + path || before.includes(b.url)) };
}

const run = await start(build);
try {
  const game = [], bare = [];
  let sent;
  for (let i = 0; i < runs; i++) {
    bare.push((await load(run, 'bench/bare/index.html')).ms);
    const g = await load(run, 'site/index.html');
    game.push(g.ms);
    sent = g.bodies;
  }
  console.log(`first frame: game ${median(game).toFixed(1)} ms, bare ${median(bare).toFixed(1)} ms, ` +
              `ratio ${(median(game) / median(bare)).toFixed(2)} (medians of ${runs}; goal 1.3 or less)`);

  let raw = 0, gzip = 0, brotli = 0;
  for (const { url, body } of sent) {
    raw += body.length; gzip += gz(body); brotli += br(body);
    console.log(`  before the first frame: ${url.replace(run.server.url, '')} ${kb(body.length)} KB, gzip ${kb(gz(body))} KB`);
  }
  console.log(`bytes before the first frame: ${kb(raw)} KB raw, ${kb(gzip)} KB gzip, ${kb(brotli)} KB brotli (goal 150 KB or less)`);
  const site = join(build, 'site');
  const data = readFileSync(join(site, 'pagoda.data'));
  const later = readdirSync(join(site, 'data')).map((name) => readFileSync(join(site, 'data', name)));
  console.log(`pictures' package: ${kb(gz(data))} KB gzip; the pictures fetched after the first frame ` +
              `${kb(later.reduce((n, b) => n + gz(b), 0))} KB gzip`);
  // The game page over slow links.
  for (const [name, mbit, latency] of [['10 Mbit/s, 40 ms', 10, 40], ['1.6 Mbit/s, 150 ms', 1.6, 150]]) {
    const slow = [];
    for (let i = 0; i < 5; i++) slow.push((await load(run, 'site/index.html', { latency, download: mbit * 125000, upload: mbit * 125000 })).ms);
    console.log(`first frame over ${name}: ${median(slow).toFixed(0)} ms (median of 5)`);
  }
  const js = readFileSync(join(site, 'pagoda.js')), wasm = readFileSync(join(site, 'pagoda.wasm'));
  console.log(`pagoda.js + pagoda.wasm: ${kb(gz(js))} + ${kb(gz(wasm))} = ${kb(gz(js) + gz(wasm))} KB gzip ` +
              `(${kb(br(js) + br(wasm))} KB brotli; goal 64 KB or less)`);

  const inpage = [], native = [];
  for (let i = 0; i < 11; i++) {
    const { page } = await open(run.browser, run.server.url + 'bench/webdoitloop.html');
    const said = await new Promise((done) => page.on('console', (m) => { if (m.text().startsWith('doit')) done(m.text()); }));
    inpage.push(parseFloat(said.split(' ')[1]));
    await page.close();
    native.push(parseFloat(execFileSync(nativeloop, { cwd: source, encoding: 'utf8' }).split(' ')[1]));
  }
  // A process of the desktop loop runs at one of two speeds, as darkenrect
  // does (docs/performance.md), so the spread is printed too.
  const spread = (v) => `${Math.min(...v).toFixed(0)} to ${Math.max(...v).toFixed(0)}`;
  console.log(`doit: page ${median(inpage).toFixed(1)} us (${spread(inpage)}), desktop ${median(native).toFixed(1)} us ` +
              `(${spread(native)}), ratio ${(median(inpage) / median(native)).toFixed(2)} (medians of 11 runs of 21 x 20)`);

  const { page } = await open(run.browser, run.server.url + 'site/index.html');
  await page.waitForFunction(() => window.pagodaframes.length > 0);
  await new Promise((done) => setTimeout(done, 2000));
  const busy = async () => (await page.metrics()).TaskDuration;
  const t0 = Date.now(), b0 = await busy();
  await new Promise((done) => setTimeout(done, 10000));
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  console.log(`idle page: its main thread busy ${(100 * share).toFixed(1)}% of the time over 10 s`);
  await page.close();
} finally {
  await run.stop();
}
