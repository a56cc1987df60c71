// harness.mjs -- what the page's tests share: the built page served on
// 127.0.0.1, headless Chromium, every frame the page presents caught as 5-6-5
// words, the game's input given as real mouse clicks and key presses, and the
// desktop game's frames for the same deal and script (webframes).
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/webserve.mjs';

// The pinned packages live in the build tree (tools/webpackages puts them there).
export const packages = process.env.PAGODA_WEB_PACKAGES || fileURLToPath(new URL('../../build/webpackages', import.meta.url));
const puppeteer = createRequire(join(packages, 'package.json'))('puppeteer-core');

// Set by CTest (tests/web/run.sh): the built page, webframes, the source tree.
export const site = process.env.PAGODA_WEB_SITE;
export const webframes = process.env.PAGODA_WEBFRAMES;
export const source = process.env.PAGODA_SOURCE_DIR;
const chromium = process.env.PAGODA_CHROMIUM || '/usr/bin/chromium';
if (!site || !webframes || !source) throw new Error('run the page\'s tests through CTest (tests/web/run.sh)');

// Where free tile i's click box starts in game pixels, [x, y], as the game
// on the page lays the board out.
export const freebox = (page, i) =>
  page.evaluate((i) => { const p = Module._webfreebox(i); return [p >> 16, p & 0xffff]; }, i);

export function scratch() {
  return mkdtempSync(join(tmpdir(), 'pagoda-web-'));
}

export async function start(folder = site) {
  const server = await serve(folder);
  const profile = scratch();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
    protocolTimeout: 120000 });
  return {
    server, browser,
    async stop() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Every putImageData onto the game's canvas is one presented frame. The
// canvas holds a whole number of its pixels per game pixel: each frame is
// kept as one 5-6-5 word per game pixel, and a block whose pixels are not
// all alike, or a pixel whose RGBA is not exactly the widening of its 5-6-5
// value (each component shifted up, alpha 255), is counted as bad.
function catchframes() {
  window.pagodaframes = [];
  window.pagodabad = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    // The game's page only: a benchmark's page has no measures to read.
    if (this.canvas.id !== 'screen' || !window.Module || !Module._webscreenw) return;
    const w = image.width, gw = Module._webscreenw(), gh = Module._webscreenh();
    const rgba = new Uint32Array(image.data.buffer, image.data.byteOffset, w * image.height);
    const s = w / gw;
    if (s !== Math.floor(s) || image.height !== gh * s) window.pagodabad++;
    const words = new Uint16Array(gw * gh);
    let bad = 0;
    for (let y = 0, i = 0; y < gh; y++) {
      // The block's first row: each game pixel s alike canvas pixels...
      const first = y * s * w;
      for (let x = 0, at = first; x < gw; x++, i++) {
        const v = rgba[at];
        const r = v & 255, g = (v >> 8) & 255, b = (v >> 16) & 255;
        words[i] = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        if ((r & 7) || (g & 3) || (b & 7) || v >>> 24 !== 255) bad++;
        for (const end = at + s; at < end; at++) if (rgba[at] !== v) bad++;
      }
      // ...and its other rows the same as the first.
      for (let k = first + w, end = first + s * w; k < end; k++) if (rgba[k] !== rgba[k - w]) bad++;
    }
    window.pagodabad += bad;
    window.pagodaframes.push(words);
  };
}

// A page with the game, its frames caught, its errors collected.
// Each in a browser context of its own, so that no page finds the game
// another one stored.
// The browser and the page's server that every test of a file shares, as
// `run`: started before the first test, stopped after the last, with a
// scratch folder of their own (run.dir).
export function session() {
  const run = {};
  before(async () => {
    Object.assign(run, await start());
    run.dir = scratch();
  });
  after(async () => {
    await run.stop();
    rmSync(run.dir, { recursive: true, force: true });
  });
  return run;
}

// `context` opens it beside another page, sharing its storage as a
// second tab does.
export async function open(browser, url, { width = 800, height = 600, touch = false, before, context } = {}) {
  const page = context ? await context.newPage() : await (await browser.createBrowserContext()).newPage();
  if (!context) page.on('close', () => page.browserContext().close().catch(() => {}));
  const errors = [], warnings = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text());
  });
  await page.setViewport({ width, height, hasTouch: touch });
  await page.evaluateOnNewDocument(catchframes);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  return { page, errors, warnings };
}

export const framecount = (page) => page.evaluate(() => window.pagodaframes.length);

// Waits until the page has presented at least `least` frames in all and then
// none for `quiet` ms: every step paints within two passes of the main loop.
export async function settle(page, least = 0, quiet = 150) {
  let count = -1;
  for (let waited = 0; waited < 20000; waited += quiet) {
    const now = await framecount(page);
    if (now === count && now >= least) return now;
    count = now;
    await new Promise((done) => setTimeout(done, quiet));
  }
  throw new Error(`the page stopped at ${count} frames`);
}

// The picker's layouts are read once the game runs: waits until it lists them.
export const listed = (page) => page.waitForFunction(() => document.getElementById('layout').dataset.listed !== undefined);

export const faces = (page) =>
  page.evaluate(() => Array.from({ length: Module._webtiles() }, (_, i) => Module._webface(i)));

// The frames from `from` on, as 5-6-5 bytes (little-endian words).
export async function frames(page, from = 0) {
  const encoded = await page.evaluate((from) => window.pagodaframes.slice(from).map((words) => {
    const bytes = new Uint8Array(words.buffer);
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(s);
  }), from);
  return encoded.map((s) => Buffer.from(s, 'base64'));
}

export async function tables(page) {
  const encoded = await page.evaluate(() => [0, 1].map((which) => {
    const at = Module._webtable(which) >> 1;
    const bytes = new Uint8Array(Module.HEAPU16.slice(at, at + 65536).buffer);
    let s = '';
    for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(s);
  }));
  return encoded.map((s) => Buffer.from(s, 'base64'));
}

// The canvas's top left corner in page pixels and its scale.
export const canvasbox = (page) => page.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return { x: r.left, y: r.top, scale: r.width / Module._webscreenw() };
});

// The keys a player presses for the game's codes, which the page gives.
const keynames = { undo: 'ArrowLeft', redo: 'ArrowRight', deal: 'Enter', tiles: 'F1', background: 'F2', end: 'Escape' };
export const codes = (page) => page.evaluate(() => window.pagodacodes());
async function keyof(page, code) {
  const known = await codes(page);
  const name = Object.keys(keynames).find((n) => known[n] === code);
  return name && keynames[name];
}

// One step of a script as the player gives it: a click on the canvas
// (1024 x y, at the middle of game pixel x, y) or a key press. `tap` makes
// clicks touch taps.
export async function play(page, line, { tap = false } = {}) {
  const step = line.trim().split(/\s+/).map(Number);
  const key = await keyof(page, step[0]);
  if (step[0] === (await codes(page)).press) {
    const box = await canvasbox(page);
    const x = box.x + (step[1] + 0.5) * box.scale, y = box.y + (step[2] + 0.5) * box.scale;
    if (tap) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  } else if (key) {
    await page.keyboard.press(key);
  } else {
    throw new Error(`no player's input gives ${line}`);
  }
}

// Puts a step's codes straight into the game's queue, as the buttons do.
export const queue = (page, line) =>
  page.evaluate((codes) => codes.forEach((c) => Module._webcode(c)), line.trim().split(/\s+/).map(Number));

// The desktop game's script for a deal (webframes plan), one step a line,
// with `env` added to its environment (PAGODA_LAYOUT for another board).
export function plan(deal, pairs, dir, env = {}) {
  writeFileSync(join(dir, 'faces'), deal.join(' ') + '\n');
  return execFileSync(webframes, ['plan', join(dir, 'faces'), String(pairs)],
    { cwd: source, encoding: 'utf8', env: { ...process.env, ...env } }).trim().split('\n');
}

// The faces of deal `number` as the desktop game deals it, with `env` as for plan.
export const desktopdeal = (number, env = {}) =>
  execFileSync(webframes, ['deal', String(number)], { cwd: source, encoding: 'utf8', env: { ...process.env, ...env } })
    .trim().split(' ').map(Number);

// The desktop game's frames and tables for the deal and script, read from
// the data/ of `datadir` (the source tree unless told), with `env` added to
// the desktop game's environment (PAGODA_AIDS, PAGODA_DEAL).
export function native(deal, script, dir, datadir = source, env = {}) {
  writeFileSync(join(dir, 'faces'), deal.join(' ') + '\n');
  writeFileSync(join(dir, 'script'), script.join('\n') + '\n');
  const out = join(dir, 'frames');
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out);
  execFileSync(webframes, ['frames', join(dir, 'faces'), join(dir, 'script'), out],
    { cwd: datadir, env: { ...process.env, ...env } });
  const names = readdirSync(out).filter((n) => n.startsWith('frame-')).sort();
  return {
    frames: names.map((n) => readFileSync(join(out, n))),
    darker: readFileSync(join(out, 'darker.565')),
    lighter: readFileSync(join(out, 'lighter.565')),
  };
}

// The line of a kept game's record that starts with key, and its values.
export const recordline = (record, key) => record.split('\n').find((l) => l.startsWith(key + ' '));

// Where two frames differ first, for a failure message; '' when they are equal.
export function firstdifference(a, b) {
  if (a.length !== b.length) return `sizes ${a.length} and ${b.length}`;
  for (let i = 0; i < a.length; i += 2) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1]) {
      const p = i / 2;
      return `pixel (${p % 640}, ${Math.floor(p / 640)}): ${a.readUInt16LE(i).toString(16)} against ${b.readUInt16LE(i).toString(16)}`;
    }
  }
  return '';
}

export const statustext = (page) => page.$eval('#status', (e) => e.textContent);

export async function waitstatus(page, text) {
  await page.waitForFunction((t) => document.getElementById('status').textContent.includes(t), { timeout: 20000 }, text);
}

// The page's layout shifts as the browser scores them (those a player's
// input did not cause), summed in window.pagodashift.
function watchshifts() {
  window.pagodashift = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (!e.hadRecentInput) window.pagodashift += e.value;
  }).observe({ type: 'layout-shift', buffered: true });
}

// A page as a device shows it: its size in CSS pixels, its pixel ratio, and
// for a phone or tablet a touch screen with the viewport a phone gives;
// `slow` loads it over a slow link (200 KB/s, 150 ms), so that loading takes
// a second or so, as it does on a phone.
export async function device(browser, url, { width, height, ratio = 1, touch = false, slow = false }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('close', () => context.close().catch(() => {}));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
  await page.evaluateOnNewDocument(catchframes);
  await page.evaluateOnNewDocument(watchshifts);
  if (slow) await page.emulateNetworkConditions({ download: 200000, upload: 200000, latency: 150 });
  await page.goto(url);
  if (slow) await page.emulateNetworkConditions(null);
  return { page, errors };
}

// How the page lays itself out: the screen's box and the canvas's pixels,
// the viewport, how far the page reaches beyond it, and its buttons' boxes
// and the layout picker's (not the free tiles' list, which shows nothing
// itself).
export const layout = (page) => page.evaluate(() => {
  const screen = document.getElementById('screen');
  const r = screen.getBoundingClientRect();
  const root = document.documentElement;
  const visible = (e) => e.offsetParent !== null && !e.closest('#freetiles');
  // A list shows its longest choice whole: its text in the list's font, with
  // room left for the list's arrow (about 24 CSS pixels).
  const widest = (select) => {
    const probe = document.createElement('span');
    probe.style.cssText = `position: absolute; visibility: hidden; white-space: nowrap; font: ${getComputedStyle(select).font}`;
    document.body.appendChild(probe);
    let most = 0;
    for (const o of select.options) { probe.textContent = o.textContent; most = Math.max(most, probe.getBoundingClientRect().width); }
    probe.remove();
    return most + 24 <= select.clientWidth;
  };
  return {
    left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
    canvas: [screen.width, screen.height],
    viewport: [root.clientWidth, root.clientHeight],
    reach: [root.scrollWidth, root.scrollHeight],
    buttons: [...document.querySelectorAll('button, select')].filter(visible).map((b) => {
      const box = b.getBoundingClientRect();
      return { name: b.tagName === 'SELECT' ? 'the layout picker' : b.textContent, left: box.left, top: box.top, right: box.right, bottom: box.bottom, height: box.height,
               cut: b.tagName === 'SELECT' ? !widest(b) : b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight };
    }),
    prompt: parseFloat(getComputedStyle(document.getElementById('prompt')).fontSize),
    shift: window.pagodashift,
  };
});

// The board's share of the viewport's binding dimension: of its width when
// the board's shape makes the width the limit, else of its height.
export function share(l) {
  const [w, h] = l.viewport;
  return w / 640 < h / 400 ? l.width / w : l.height / h;
}

// What spills out of the viewport: the page scrolling, the screen or a
// button reaching past an edge, or a button's text cut; '' when nothing does.
export function overflow(l) {
  const [w, h] = l.viewport;
  const out = [];
  if (l.reach[0] > w || l.reach[1] > h) out.push(`the page reaches ${l.reach.join(' x ')}`);
  for (const box of [{ name: 'the screen', ...l }, ...l.buttons]) {
    if (box.left < -0.5 || box.top < -0.5 || box.right > w + 0.5 || box.bottom > h + 0.5) out.push(`${box.name} past the edge`);
    if (box.cut) out.push(`${box.name} cut`);
  }
  return out.join(', ');
}
