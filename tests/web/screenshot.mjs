// screenshot.mjs -- the picture of the page in the README: the built page in
// headless Chromium, a tile selected, the first background picture.
// Usage: node tests/web/screenshot.mjs SITE OUT.png
import { writeFileSync } from 'node:fs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node tests/web/screenshot.mjs SITE OUT.png');
  process.exit(2);
}
process.env.PAGODA_WEB_SITE = site;
process.env.PAGODA_WEBFRAMES ||= '-';
process.env.PAGODA_SOURCE_DIR ||= '-';
const { open, play, settle, start } = await import('./harness.mjs');

const run = await start(site);
try {
  const { page } = await open(run.browser, run.server.url, { width: 760, height: 500 });
  await settle(page, 1);
  await play(page, '385');
  await play(page, '1024 64 33');  // the first tile of the top row, always free
  await settle(page, 3);
  writeFileSync(out, await page.screenshot());
} finally {
  await run.stop();
}
