// screenshot.mjs -- the pictures of the page in the README: the built page in
// headless Chromium on a laptop or a phone, a tile selected, the first
// background picture.
// Usage: node tools/screenshot.mjs SITE OUT.png [laptop|phone|phone-side]
// (after tools/webpackages, which installs the packages it drives Chromium with)
import { writeFileSync } from 'node:fs';

// CSS width and height, device pixel ratio, touch screen.
const screens = {
  laptop: [1024, 600, 1, false],
  phone: [390, 844, 2, true],
  'phone-side': [844, 390, 2, true],
};
const [site, out, name = 'laptop'] = process.argv.slice(2);
if (!site || !out || !screens[name]) {
  console.error('usage: node tools/screenshot.mjs SITE OUT.png [laptop|phone|phone-side]');
  process.exit(2);
}
process.env.PAGODA_WEB_SITE = site;
process.env.PAGODA_WEBFRAMES ||= '-';
process.env.PAGODA_SOURCE_DIR ||= new URL('..', import.meta.url).pathname;
const { codes, device, play, settle, start } = await import('../tests/web/harness.mjs');

const run = await start(site);
try {
  const [width, height, ratio, touch] = screens[name];
  const { page } = await device(run.browser, run.server.url, { width, height, ratio, touch });
  await settle(page, 1);
  const code = await codes(page);
  await play(page, String(code.background));
  await play(page, `${code.press} 64 33`);  // the first tile of the top row, always free
  await settle(page, 3);
  writeFileSync(out, await page.screenshot());
} finally {
  await run.stop();
}
