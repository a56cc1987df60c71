// page.test.mjs -- the web page in headless Chromium: the same deal and input
// give the desktop game's frames byte for byte; the buttons, clicks on a
// scaled screen, touch taps, keys left to the browser, a large background,
// a tile set that does not load, and a browser without WebAssembly. The key
// repeat and the idle page are clock.test.mjs's.
import assert from 'node:assert/strict';
import { cpSync, readFileSync, rmSync, writeFileSync, mkdirSync, symlinkSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  canvasbox, codes, faces, firstdifference, framecount, freebox, frames, native, open, plan, play, queue,
  recordline, session, settle, site, source, start, statustext, tables, waitstatus,
} from './harness.mjs';

const run = session();

function sameframes(got, want) {
  assert.equal(got.length, want.length, 'frames presented by the page and by the desktop game');
  got.forEach((frame, i) => assert.equal(firstdifference(frame, want[i]), '', `frame ${i}`));
}

// Plays each step of the script with `give`, waiting for its frames; after a
// new deal the deal's faces join the script for the desktop game.
async function playscript(page, script, give) {
  const full = [];
  for (const line of script) {
    await give(line);
    await settle(page);
    full.push(line);
    if (line.trim() === '13') full.push('faces ' + (await faces(page)).join(' '));
  }
  return full;
}

test('a whole game, played with the mouse and the keys, shows the desktop game\'s frames', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const deal = await faces(page);
  const [darker, lighter] = await tables(page);
  const script = plan(deal, 3, run.dir);
  const full = await playscript(page, script, (line) => play(page, line));
  await waitstatus(page, 'The game has ended.');
  assert.equal(await statustext(page), 'The game has ended.');
  const want = native(deal, full, run.dir);
  sameframes(await frames(page), want.frames);
  assert.equal(await page.evaluate(() => window.pagodabad), 0, 'pixels not shown as their 5-6-5 value widened');
  assert.ok(darker.equals(want.darker), 'darker');
  assert.ok(lighter.equals(want.lighter), 'lighter');
  assert.ok(await page.$eval('#over', (b) => !b.classList.contains('hidden')), 'the game resumed or a new deal offered');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the five buttons give what their keys give', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const deal = await faces(page);
  const code = await codes(page);
  const beside = `${code.press} 2 2`;
  // The plan's clicks that remove one pair, then each button; the second
  // Undo finds nothing to undo.
  const clicks = plan(deal, 1, run.dir).filter((line) => line.startsWith(`${code.press} `) && line !== beside);
  const names = ['undo', 'undo', 'redo', 'tiles', 'background', 'deal'];
  const script = [...clicks, ...names.map((name) => String(code[name]))];
  let pressed = 0;
  const full = await playscript(page, script, async (line) => {
    if (line.startsWith(`${code.press} `)) return play(page, line);
    await page.click(`#buttons button[data-input="${names[pressed++]}"]`);
    // New deal asks first once a pair is gone.
    if (names[pressed - 1] === 'deal') {
      await page.waitForSelector('#confirm[open]');
      await page.click('#confirmyes');
    }
  });
  const got = await frames(page);
  assert.equal(got.length, 1 + clicks.length + 5, 'a frame for the start, each click and each button but the second Undo');
  sameframes(got, native(deal, full, run.dir).frames);
  // The focus goes back to the game, so the keys still work after a button.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.deepEqual(errors, []);
  await page.close();
});

// The pictures the first frame does not need come after it. A key (or
// button) that asks for one still on its way waits for it and then does
// what it does, the input after it kept in order: tile set 1 and
// background 1 (the second background shown, after 0) are held back until
// after the input that wants them; tile set 2 comes when asked. The game
// takes all input queued in one pass and paints once, so the page shows
// one frame for the five steps, the desktop game's last.
test('a key that asks for a picture still on its way waits for it, then acts, the input after it kept', async () => {
  const { page, errors } = await open(run.browser, 'about:blank');
  const held = new Map();
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const name = r.url().match(/\/data\/(tiles1|bg1)\.pcx$/)?.[1];
    if (name) held.set(name, r);
    else r.continue();
  });
  // No offline worker, whose own fetches this page would not see.
  await page.evaluateOnNewDocument(() => { navigator.serviceWorker.register = () => Promise.reject(new Error('none')); });
  await page.goto(run.server.url);
  await settle(page, 1);
  const deal = await faces(page);
  const code = await codes(page);
  const box = await page.evaluate(() => { for (let i = 0; ; i++) { const p = Module._webfreebox(i); if (p >= 0) return p; } });
  const select = `${code.press} ${(box >> 16) + 5} ${(box & 0xffff) + 5}`;
  const script = [String(code.tiles), String(code.background), String(code.background), select, String(code.tiles)];
  await play(page, script[0]);
  await page.click('#buttons button[data-input="background"]');
  for (const line of script.slice(2)) await play(page, line);
  const quiet = async (what) => {
    await new Promise((done) => setTimeout(done, 400));
    assert.equal(await framecount(page), 1, what);
  };
  await quiet('no frame before tile set 1 has come');
  await held.get('tiles1').continue();
  for (let waited = 0; !held.has('bg1') && waited < 20000; waited += 50) await new Promise((done) => setTimeout(done, 50));
  await quiet('no frame before background 1 has come');
  await held.get('bg1').continue();
  await settle(page, 2);
  const got = await frames(page), want = native(deal, script, run.dir).frames;
  assert.equal(got.length, 2, 'the first frame, then one for the five steps');
  assert.equal(firstdifference(got[1], want[want.length - 1]), '', 'the desktop game\'s frame after the five steps');
  const record = await page.evaluate(() => localStorage.getItem('pagoda-game'));
  assert.deepEqual([recordline(record, 'tiles'), recordline(record, 'background')], ['tiles 2', 'background 1']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('with the aids on a numbered deal, the hint, shuffle and way back buttons show the desktop game\'s frames', async () => {
  const { page, errors } = await open(run.browser, run.server.url + '?aids=1&deal=5');
  await settle(page, 1);
  assert.equal(await page.$eval('#dealno', (e) => e.textContent), 'Deal 5');
  assert.equal(await page.$eval('#aids', (e) => e.checked), true, 'the switch is on');
  const deal = await faces(page);
  const code = await codes(page);
  const aid = await page.evaluate(() => Object.fromEntries(['hint', 'shuffle', 'rewind'].map((n) => [n, window.pagodacode(n)])));
  // The hint lit, then ended by the shuffle; the way back finds the board
  // winnable and says so; Left takes the shuffle back and Right makes it again.
  const names = ['hint', 'shuffle', 'rewind'];
  const script = [...names.map((name) => String(aid[name])), String(code.undo), String(code.redo)];
  let pressed = 0;
  const full = await playscript(page, script, async (line) => {
    if (pressed < names.length) return page.click(`#buttons button[data-input="${names[pressed++]}"]`);
    return play(page, line);
  });
  const got = await frames(page);
  // Left paints twice: the answer gone with the key, then the shuffle taken back.
  assert.equal(got.length, 2 + script.length, 'a frame for the start and for each step');
  sameframes(got, native(deal, full, run.dir, source, { PAGODA_AIDS: '1', PAGODA_DEAL: '5' }).frames);
  // Off, the aids' buttons go and their keys do nothing.
  await page.click('#aids');
  assert.equal(await page.$eval('#buttons button[data-input="hint"]', (b) => b.classList.contains('hidden')), true);
  const before = await settle(page, got.length + 1);
  await page.keyboard.press('s');
  await settle(page);
  assert.equal(await framecount(page), before, 'S changed the game with the aids off');
  assert.deepEqual(errors, []);
  await page.close();
});

test('clicks on a screen at a size between whole scales, and touch taps, land on their tiles', async () => {
  const { page, errors } = await open(run.browser, run.server.url, { width: 1400, height: 1000, touch: true });
  await settle(page, 1);
  const box = await canvasbox(page);
  assert.ok(box.scale > 2 && box.scale < 3, `the screen ${box.scale} times its size`);
  assert.equal(await page.$eval('#screen', (c) => c.width), 3 * 640, 'the canvas at the next whole scale');
  const deal = await faces(page);
  // A pair of the plan: its first tile selected by the mouse, let go and
  // selected again by taps, its second tile tapped; one frame each.
  const [first, , , , second] = plan(deal, 1, run.dir);
  const script = [first, first, first, second];
  let given = 0;
  const full = await playscript(page, script, (line) => play(page, line, { tap: given++ > 0 }));
  sameframes(await frames(page), native(deal, full, run.dir).frames);
  assert.equal(await page.evaluate(() => window.pagodabad), 0, 'every game pixel one block of its colour');
  assert.deepEqual(errors, []);
  await page.close();
});

test('keys reach the game only while it has the focus, and the browser keeps its own', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  await page.evaluate(() => {
    window.pagodakeys = [];
    // Seen first, judged once the event has been through every listener.
    window.addEventListener('keydown', (e) => setTimeout(() => window.pagodakeys.push([e.key, e.defaultPrevented])), true);
  });
  await page.evaluate(() => document.activeElement.blur());
  const before = await framecount(page);
  await page.keyboard.press('Enter');
  await page.keyboard.press('F5');
  assert.equal(await settle(page), before, 'Enter outside the game deals nothing');
  await page.focus('#screen');
  await page.keyboard.press('F2');
  await page.keyboard.down('Control');
  await page.keyboard.press('r');
  await page.keyboard.up('Control');
  assert.equal(await settle(page), before + 1, 'F2 on the game repaints');
  const seen = Object.fromEntries((await page.evaluate(() => window.pagodakeys)).map(([k, p]) => [k, p]));
  assert.equal(seen.Enter, false, 'Enter outside the game is the browser\'s');
  assert.equal(seen.F5, false, 'F5 outside the game reloads');
  assert.equal(seen.F2, true, 'F2 on the game is the game\'s');
  assert.equal(seen.r, false, 'Ctrl+R on the game reloads');
  assert.deepEqual(errors, []);
  await page.close();
});

// An 8-bit run-length PCX file of w x h pixels: value (x / 16 + y / 12) mod
// 256 in runs, a palette of shades.
function bigpcx(w, h) {
  const header = Buffer.alloc(128);
  header.set([10, 5, 1, 8]);
  header.writeUInt16LE(w - 1, 8);
  header.writeUInt16LE(h - 1, 10);
  header[65] = 1;
  header.writeUInt16LE(w, 66);
  const rows = [];
  for (let y = 0; y < h; y++) {
    const row = [];
    for (let x = 0; x < w; x += 16) {
      const v = (x / 16 + Math.floor(y / 12)) % 256;
      row.push(0xc0 | Math.min(16, w - x), v);
    }
    rows.push(Buffer.from(row));
  }
  const palette = Buffer.alloc(769);
  palette[0] = 12;
  for (let k = 0; k < 256; k++) palette.set([k, 255 - k, (k * 7) & 255], 1 + 3 * k);
  return Buffer.concat([header, ...rows, palette]);
}

test('a background of 4000 x 3000 pixels loads as on the desktop', async () => {
  const picture = bigpcx(4000, 3000);
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const deal = await faces(page);
  const memory = () => page.evaluate(() => Module.HEAPU8.length);
  const before = await memory();
  await page.evaluate((bytes) => {
    const data = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
    Module.FS_unlink('/data/bg0.pcx');
    Module.FS_createDataFile('/data', 'bg0.pcx', data, true, true, true);
  }, picture.toString('base64'));
  const full = await playscript(page, ['385', '385'], (line) => play(page, line));
  // The picture takes more memory than the game started with, so the
  // frames after it are drawn through the grown memory's new views, which
  // SDL's screen on the page must take up as the game's own code does.
  assert.ok(await memory() > before, `memory grew past ${before} bytes`);
  // The desktop game reads the same pictures, the big one in bg0's place.
  const data = join(run.dir, 'big', 'data');
  rmSync(join(run.dir, 'big'), { recursive: true, force: true });
  mkdirSync(data, { recursive: true });
  for (const name of readdirSync(join(source, 'data'))) symlinkSync(join(source, 'data', name), join(data, name));
  rmSync(join(data, 'bg0.pcx'));
  writeFileSync(join(data, 'bg0.pcx'), picture);
  sameframes(await frames(page), native(deal, full, run.dir, join(run.dir, 'big')).frames);
  assert.deepEqual(errors, []);
  await page.close();
});

// The page's pictures with tiles0.pcx spoilt, each way: its first byte, so
// that it is not a PCX file, or its name in the package, so that there is
// none. The game's line shows, and its advice in the console is a browser
// player's, who can reload the page but not put a file back.
const spoilt = [
  ['not a PCX file', 2, (data, script, tiles0) => { data[tiles0.start] = 0; return script; },
    /^pagoda: data\/tiles0\.pcx in \/ is not a tile set the game can read; reload the page, and if the picture is still spoilt, the site's copy of the game is damaged$/],
  ['missing', 1, (data, script) => script.replace('"/data/tiles0.pcx"', '"/data/tilesx.pcx"'),
    /^pagoda: no data\/tiles0\.pcx in \/; reload the page, and if the picture is still missing, the site's copy of the game is incomplete$/],
];
for (const [how, code, spoil, advice] of spoilt) {
  test(`a tile set 0 ${how} shows the game's message and ends it`, async () => {
    const broken = join(run.dir, `broken-${code}`);
    cpSync(site, broken, { recursive: true });
    const script = readFileSync(join(broken, 'pagoda.js'), 'utf8');
    // The package's table of files, whose names the runtime's compiler leaves
    // unquoted: {filename:"/data/tiles0.pcx",start:0,end:39575}.
    const tiles0 = { start: Number(script.match(/"?filename"?:"\/data\/tiles0\.pcx","?start"?:(\d+)/)[1]) };
    const data = readFileSync(join(broken, 'pagoda.data'));
    writeFileSync(join(broken, 'pagoda.js'), spoil(data, script, tiles0));
    writeFileSync(join(broken, 'pagoda.data'), data);
    const other = await start(broken);
    try {
      const { page, errors, warnings } = await open(other.browser, other.server.url);
      await waitstatus(page, 'status 2');
      assert.equal(await statustext(page), `Failed to load a tile set, code ${code}\nThe game has stopped (status 2).`);
      assert.equal(await framecount(page), 0);
      assert.ok(warnings.some((w) => advice.test(w)), `the advice: ${warnings.join(' | ')}`);
      assert.ok(!warnings.some((w) => /installed pagoda command/.test(w)), 'no desktop advice');
      assert.deepEqual(errors, []);
    } finally {
      await other.stop();
    }
  });
}

test('a browser without WebAssembly is told so', async () => {
  const { page, errors } = await open(run.browser, run.server.url, { before: () => { delete window.WebAssembly; } });
  await waitstatus(page, 'WebAssembly');
  assert.match(await statustext(page), /does not support WebAssembly/);
  assert.ok(await page.$eval('#buttons button', (b) => b.disabled), 'the buttons are off');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a tap beside a free tile takes it, a tap near only blocked tiles or too far does nothing', async () => {
  // A page on which a game pixel is a whole CSS pixel, so that a tap (in
  // whole CSS pixels) can fall exactly on the edge of a click box.
  const { page, errors } = await open(run.browser, run.server.url, { width: 656, height: 700, touch: true });
  await settle(page, 1);
  const deal = await faces(page);
  const code = await codes(page);
  const box = await canvasbox(page);
  // Tile 0 is the free left end of the top row, its click box x 44..83 and
  // y 10..55; tile 1 beside it is shut in between tiles 0 and 2.
  const [x0, y0] = await freebox(page, 0);
  const css = (game) => game / box.scale;  // CSS pixels as game pixels
  assert.equal(box.scale, 1);
  const taps = [
    ['on the first pixel right of tile 0\'s box', x0 + 40, y0 + 20, 1],
    ['on the first pixel below tile 0\'s box', x0 + 20, y0 + 46, 1],
    ['8 px left of tile 0', x0 - css(8), y0 + 20, 1],
    ['14 px left of tile 0', x0 - css(14), y0 + 20, 0],
    ['on blocked tile 1, 5 px from tile 0', x0 + 40 + css(5), y0 + 20, 1],
    ['in the middle of blocked tile 1', x0 + 42 + 20, y0 + 23, 0],
    ['10 px above tile 0', x0 + 10, y0 - css(10), 1],
  ];
  let before = await framecount(page);
  let selected = 0;
  for (const [name, x, y, frames] of taps) {
    await page.touchscreen.tap(box.x + x * box.scale, box.y + y * box.scale);
    const now = await settle(page);
    assert.equal(now - before, frames, name);
    before = now;
    selected += frames;
  }
  // Each tap that took tile 0 did what a click in its box does.
  const script = Array.from({ length: selected }, () => `${code.press} ${x0 + 20} ${y0 + 23}`);
  sameframes(await frames(page), native(deal, script, run.dir).frames);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Tab goes from the board to its free tiles, each button and back with a visible ring, and the board keeps its keys', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  // The free tiles' list shows no ring of its own: the page outlines the
  // tile over the board.
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    if (e.closest('#freetiles')) return ['free tiles', document.querySelectorAll('#rings .ring').length ? 'solid' : 'none'];
    return [e.id || e.textContent, getComputedStyle(e).outlineStyle];
  });
  const order = ['free tiles', 'Undo', 'Redo', 'New deal', 'Next tiles', 'Next background'];
  for (const name of order) {
    await page.keyboard.press('Tab');
    assert.deepEqual(await focused(), [name, 'solid'], `Tab to ${name}`);
  }
  for (const name of [...order.slice(0, -1)].reverse()) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.deepEqual(await focused(), [name, 'solid'], `Shift+Tab to ${name}`);
  }
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.deepEqual(await focused(), ['screen', 'solid'], 'back on the board');
  const before = await framecount(page);
  await page.keyboard.press('F2');
  assert.equal(await settle(page), before + 1, 'F2 on the board still goes to the game');
  // The board has a name, the prompt shows beside it, and what happened is
  // read out.
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const named = (node) => node.name === 'Pagoda board' || (node.children || []).some(named);
  assert.ok(named(tree), 'the board is named');
  const live = () => page.evaluate(() => [document.getElementById('prompt').textContent,
    document.getElementById('told').getAttribute('aria-live'), document.getElementById('told').textContent]);
  assert.deepEqual(await live(), ['Click on a tile', 'polite', '']);
  const [x0, y0] = await freebox(page, 0);
  await play(page, `${(await codes(page)).press} ${x0 + 20} ${y0 + 23}`);
  await settle(page);
  const face = await page.evaluate(() => document.querySelector('#freetiles button[data-tile="0"]').textContent.split(',')[0]);
  assert.deepEqual(await live(), ['Click on another tile', 'polite', `Selected, ${face}`]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the time a board took is counted from its own deal, not from one before it, and is the canvas\'s time', async () => {
  // The page's clock jumps ten minutes on between the first deal and the
  // second, then stands still but for the 7.6 s the second deal takes.
  const { page, errors } = await open(run.browser, run.server.url, { before: () => {
    const now = Date.now;
    window.pagodalater = 0;
    Date.now = () => window.pagodastill ?? now() + window.pagodalater;
  } });
  await settle(page, 1);
  const code = await codes(page);
  await page.evaluate(() => { window.pagodalater = 10 * 60 * 1000; window.pagodastill = Date.now(); });
  await play(page, String(code.deal));
  await settle(page);
  // The new deal cleared in its own clearing order, as the page keeps it.
  const kept = await page.evaluate(() => localStorage.getItem('pagoda-game'));
  const order = recordline(kept, 'solution').split(' ').slice(1).map(Number);
  for (let k = 0; k < order.length; k += 2) {
    if (k + 2 === order.length) await page.evaluate(() => { window.pagodastill += 7600; });
    for (const t of order.slice(k, k + 2)) {
      const [x, y] = await page.evaluate((t) => { const p = Module._webfreebox(t); return [p >> 16, p & 0xffff]; }, t);
      await queue(page, `${code.press} ${x + 20} ${y + 23}`);
    }
    await page.waitForFunction((n) => Module._webremoved() === n, {}, k + 2);
  }
  await page.waitForSelector('#cleared:not(.hidden)');
  const said = await page.$eval('#clearedtext', (p) => p.textContent);
  assert.equal(said, 'Board cleared in 0:07. Well played!');
  // The canvas's prompt gives the same time.
  const canvas = await page.$eval('#prompt', (p) => p.textContent);
  assert.equal(said.match(/\d+:\d\d/)[0], (canvas.match(/\d+:\d\d/) || [canvas])[0], `beside "${canvas}"`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('New deal asks first once a pair is gone, and a cleared board is celebrated with its time and a new deal', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const deal = await faces(page);
  const shown = () => page.$eval('#cleared', (c) => !c.classList.contains('hidden'));
  // No pair gone yet: the button deals at once.
  let before = await framecount(page);
  await page.click('#buttons button[data-input="deal"]');
  assert.equal(await settle(page), before + 1);
  assert.equal(await page.$('#confirm[open]'), null, 'no question on a fresh deal');
  // All but the last pair of the deal's own clearing order taken: a game
  // kept as the page keeps it, then loaded.
  const fresh = await page.evaluate(() => localStorage.getItem('pagoda-game'));
  const order = recordline(fresh, 'solution').split(' ').slice(1).map(Number);
  await page.evaluate((text) => localStorage.setItem('pagoda-game', text), fresh.replace(/\nremoved 0\n/, '\nremoved 142\n'));
  await page.reload();
  await settle(page, 1);
  assert.equal(await shown(), false);
  before = await framecount(page);
  await page.click('#buttons button[data-input="deal"]');
  await page.waitForSelector('#confirm[open]');
  await page.click('#confirmno');
  assert.equal(await settle(page), before, 'Keep playing deals nothing');
  const code = await codes(page);
  const [a, b] = order.slice(142);
  for (const t of [a, b]) {
    const [x, y] = await page.evaluate((t) => { const p = Module._webfreebox(t); return [p >> 16, p & 0xffff]; }, t);
    await play(page, `${code.press} ${x + 20} ${y + 23}`);
  }
  await page.waitForSelector('#cleared:not(.hidden)');
  assert.match(await page.$eval('#clearedtext', (p) => p.textContent), /^Board cleared in \d+:\d\d\. Well played!$/);
  assert.equal(await page.evaluate(() => Module._webremoved()), 144);
  await page.click('#clearednew');
  await settle(page);
  assert.equal(await page.evaluate(() => Module._webhistory()), 0, 'a new deal');
  assert.equal(await shown(), false);
  assert.notDeepEqual(await faces(page), deal);
  assert.deepEqual(errors, []);
  await page.close();
});
