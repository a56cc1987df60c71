// harness.mjs -- what the page's tests share: the built page served on
// 127.0.0.1, headless Chromium, every frame the page presents caught as 5-6-5
// words, the game's input given as real mouse clicks and key presses, and the
// desktop game's frames for the same deal and script (webframes).
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../tools/webserve.mjs';

// Set by CTest (tests/web/run.sh): the built page, webframes, the source tree.
export const site = process.env.PAGODA_WEB_SITE;
export const webframes = process.env.PAGODA_WEBFRAMES;
export const source = process.env.PAGODA_SOURCE_DIR;
const chromium = process.env.PAGODA_CHROMIUM || '/usr/bin/chromium';
if (!site || !webframes || !source) throw new Error('run the page\'s tests through CTest (tests/web/run.sh)');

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

// Every putImageData onto the game's canvas is one presented frame. Each is
// kept as its 5-6-5 words; a pixel whose RGBA is not exactly the widening of
// its 5-6-5 value (each component shifted up, alpha 255) is counted as bad.
function catchframes() {
  window.pagodaframes = [];
  window.pagodabad = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    if (this.canvas.id !== 'screen') return;
    const rgba = image.data;
    const words = new Uint16Array(rgba.length / 4);
    for (let i = 0, p = 0; i < words.length; i++, p += 4) {
      const r = rgba[p], g = rgba[p + 1], b = rgba[p + 2];
      words[i] = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      if ((r & 7) || (g & 3) || (b & 7) || rgba[p + 3] !== 255) window.pagodabad++;
    }
    window.pagodaframes.push(words);
  };
}

// A page with the game, its frames caught, its errors collected.
export async function open(browser, url, { width = 800, height = 600, touch = false, before } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport({ width, height, hasTouch: touch });
  await page.evaluateOnNewDocument(catchframes);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  return { page, errors };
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

export const faces = (page) =>
  page.evaluate(() => Array.from({ length: 144 }, (_, i) => Module._webface(i)));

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
  return { x: r.left, y: r.top, scale: r.width / 640 };
});

const keys = { 13: 'Enter', 27: 'Escape', 384: 'F1', 385: 'F2', 400: 'ArrowLeft', 401: 'ArrowRight' };

// One step of a script as the player gives it: a click on the canvas
// (1024 x y, at the middle of game pixel x, y) or a key press. `tap` makes
// clicks touch taps.
export async function play(page, line, { tap = false } = {}) {
  const codes = line.trim().split(/\s+/).map(Number);
  if (codes[0] === 1024) {
    const box = await canvasbox(page);
    const x = box.x + (codes[1] + 0.5) * box.scale, y = box.y + (codes[2] + 0.5) * box.scale;
    if (tap) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  } else if (keys[codes[0]]) {
    await page.keyboard.press(keys[codes[0]]);
  } else {
    throw new Error(`no player's input gives ${line}`);
  }
}

// Puts a step's codes straight into the game's queue, as the buttons do.
export const queue = (page, line) =>
  page.evaluate((codes) => codes.forEach((c) => Module._webcode(c)), line.trim().split(/\s+/).map(Number));

// The desktop game's script for a deal (webframes plan), one step a line.
export function plan(deal, pairs, dir) {
  writeFileSync(join(dir, 'faces'), deal.join(' ') + '\n');
  return execFileSync(webframes, ['plan', join(dir, 'faces'), String(pairs)], { cwd: source, encoding: 'utf8' })
    .trim().split('\n');
}

// The desktop game's frames and tables for the deal and script, read from
// the data/ of `datadir` (the source tree unless told).
export function native(deal, script, dir, datadir = source) {
  writeFileSync(join(dir, 'faces'), deal.join(' ') + '\n');
  writeFileSync(join(dir, 'script'), script.join('\n') + '\n');
  const out = join(dir, 'frames');
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out);
  execFileSync(webframes, ['frames', join(dir, 'faces'), join(dir, 'script'), out], { cwd: datadir });
  const names = readdirSync(out).filter((n) => n.startsWith('frame-')).sort();
  return {
    frames: names.map((n) => readFileSync(join(out, n))),
    darker: readFileSync(join(out, 'darker.565')),
    lighter: readFileSync(join(out, 'lighter.565')),
  };
}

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
