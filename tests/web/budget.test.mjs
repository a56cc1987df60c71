// budget.test.mjs -- the page's download budgets, in the bytes a static host
// sends compressed (gzip -9, as bench/web/measure.mjs counts them, 1 KB
// being 1024 bytes): the same files give the same bytes, so the budget is
// a fixed line, not a timing. The game's code, pagoda.js and pagoda.wasm,
// at most 64 KB together.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

const site = process.env.PAGODA_WEB_SITE;
if (!site) throw new Error('run the page\'s tests through CTest (tests/web/run.sh)');
const KB = 1024;
const gzip = (name) => gzipSync(readFileSync(join(site, name)), { level: 9 }).length;

test('pagoda.js and pagoda.wasm come to at most 64 KB compressed', () => {
  const js = gzip('pagoda.js'), wasm = gzip('pagoda.wasm');
  const line = `pagoda.js + pagoda.wasm: ${js} + ${wasm} = ${js + wasm} bytes gzip, ${((js + wasm) / KB).toFixed(1)} KB`;
  console.log(line);
  assert.ok(js + wasm <= 64 * KB, `${line}, over the 64 KB budget`);
});
