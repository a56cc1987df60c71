// budget.test.mjs -- the page's download budgets, in the bytes a static host
// sends compressed (gzip -9, as bench/web/measure.mjs counts them, 1 KB
// being 1024 bytes): the same files give the same bytes, so the budget is
// a fixed line, not a timing. The game's code, pagoda.js and pagoda.wasm,
// at most 64 KB together; every file a first visit fetches until the game
// presents its first frame, at most 150 KB. The first frame's time against
// the bare page is a ratio that a busy machine of two cores moves about,
// so the benchmark (tools/webmeasure) prints it instead.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { session, site } from './harness.mjs';

const run = session();
const KB = 1024;
const gz = (bytes) => gzipSync(bytes, { level: 9 }).length;
const gzip = (name) => gz(readFileSync(join(site, name)));
const kb = (n) => (n / KB).toFixed(1);

test('pagoda.js and pagoda.wasm come to at most 64 KB compressed', () => {
  const js = gzip('pagoda.js'), wasm = gzip('pagoda.wasm');
  const line = `pagoda.js + pagoda.wasm: ${js} + ${wasm} = ${js + wasm} bytes gzip, ${((js + wasm) / KB).toFixed(1)} KB`;
  console.log(line);
  assert.ok(js + wasm <= 64 * KB, `${line}, over the 64 KB budget`);
});

// The responses a fresh visit gets before the first frame lands on the
// canvas, by path, with their bodies.
async function beforefirstframe() {
  const context = await run.browser.createBrowserContext();
  const page = await context.newPage();
  const bodies = new Map();
  const pending = [];
  page.on('response', (r) => {
    pending.push(r.buffer().then((body) => bodies.set(r.url(), body), () => {}));
  });
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      if (window.firstframe === undefined) window.firstframe = performance.now();
    };
  });
  await page.goto(run.server.url);
  await page.waitForFunction(() => window.firstframe !== undefined, { timeout: 60000 });
  const before = await page.evaluate(() => [location.href, ...performance.getEntriesByType('resource')
    .filter((e) => e.responseEnd <= window.firstframe).map((e) => e.name)]);
  await Promise.all(pending);
  await context.close();
  return before.map((url) => {
    assert.ok(bodies.has(url), `the body of ${url}`);
    return { path: new URL(url).pathname.slice(1) || 'index.html', body: bodies.get(url) };
  });
}

test('a first visit fetches at most 150 KB compressed before the first frame', async () => {
  const files = await beforefirstframe();
  const paths = files.map((f) => f.path);
  for (const needed of ['index.html', 'page.js', 'pagoda.js', 'pagoda.wasm', 'pagoda.data']) {
    assert.ok(paths.includes(needed), `${needed} before the first frame: ${paths.join(', ')}`);
  }
  const total = files.reduce((n, f) => n + gz(f.body), 0);
  console.log(files.map((f) => `  ${f.path} ${kb(f.body.length)} KB, gzip ${kb(gz(f.body))} KB`).join('\n'));
  console.log(`before the first frame: ${total} bytes gzip, ${kb(total)} KB`);
  assert.ok(total <= 150 * KB, `${kb(total)} KB gzip before the first frame, over the 150 KB budget`);
});
