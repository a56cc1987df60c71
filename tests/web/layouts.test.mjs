// layouts.test.mjs -- the page on the shipped layouts: a layout asked for
// with ?layout= plays the desktop game's deal of that number and its frames
// byte for byte; the picker deals the layout chosen (asking first once a pair
// is gone) and the choice and each board's game survive a reload; a tall
// layout on a phone held upright gets a screen of its own shape, with the
// upright layouts offered first; a layout the page does not have is told.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  desktopdeal, device, faces, firstdifference, frames, layout, listed, native, open, overflow, plan, play, session, settle,
  statustext, waitstatus,
} from './harness.mjs';

const run = session();

const teacup = { PAGODA_LAYOUT: 'teacup', PAGODA_DEAL: '3' };

test('?layout=teacup&deal=3 is the desktop\'s deal 3 of Teacup, its frames byte for byte, named as the title names it', async () => {
  const { page, errors } = await open(run.browser, `${run.server.url}?layout=teacup&deal=3`);
  await settle(page, 1);
  const deal = await faces(page);
  assert.deepEqual(deal, desktopdeal(3, teacup), 'the faces of deal 3 of Teacup');
  const named = await page.evaluate(() => [document.title, document.getElementById('dealno').textContent,
                                           document.getElementById('layout').value]);
  assert.deepEqual(named, ['Pagoda - Teacup - deal 3', 'Teacup - deal 3', 'teacup']);
  const script = plan(deal, 3, run.dir, teacup);
  const full = [];
  for (const line of script) {
    await play(page, line);
    await settle(page);
    full.push(line);
    if (line.trim() === '13') full.push('faces ' + (await faces(page)).join(' '));
  }
  await waitstatus(page, 'The game has ended.');
  const want = native(deal, full, run.dir, undefined, teacup).frames;
  const got = await frames(page);
  assert.equal(got.length, want.length, 'frames presented by the page and by the desktop game');
  got.forEach((frame, i) => assert.equal(firstdifference(frame, want[i]), '', `frame ${i}`));
  assert.equal(await page.evaluate(() => window.pagodabad), 0, 'pixels not shown as their 5-6-5 value widened');
  assert.deepEqual(errors, []);
  await page.close();
});

// What the page shows of its board: the layout played, its tiles and pairs
// gone, the faces dealt.
const board = (page) => page.evaluate(() => ({
  layout: document.getElementById('layout').value,
  tiles: Module._webtiles(),
  removed: Module._webremoved(),
  faces: Array.from({ length: Module._webtiles() }, (_, i) => Module._webface(i)).join(' '),
}));

// The plan's clicks that remove one pair, up to its click beside the board.
async function removepair(page) {
  const file = await page.$eval('#layout', (s) => s.value);
  const script = plan(await faces(page), 1, run.dir, file ? { PAGODA_LAYOUT: file } : {});
  for (const line of script.slice(0, script.findIndex((l) => / 2 2$/.test(l)))) {
    await play(page, line);
    await settle(page);
  }
}

test('the picker deals the layout chosen, asking first once a pair is gone; the choice and each board\'s game survive a reload', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const pyramid = await board(page);
  assert.equal(pyramid.layout, '');
  assert.equal(pyramid.tiles, 144);
  await listed(page);
  // No pair gone: the page opens on Teacup at once.
  await Promise.all([page.waitForNavigation(), page.select('#layout', 'teacup')]);
  await settle(page, 1);
  assert.match(page.url(), /\?layout=teacup$/);
  let cup = await board(page);
  assert.deepEqual([cup.layout, cup.tiles, cup.removed], ['teacup', 58, 0]);
  await removepair(page);
  cup = await board(page);
  assert.equal(cup.removed, 2, 'a pair of Teacup removed');
  // The choice is kept, not only the address: the page opened bare goes on
  // with Teacup's game as it stood.
  await page.goto(run.server.url);
  await settle(page, 1);
  assert.deepEqual(await board(page), cup, 'Teacup\'s game after a reload');
  // A pair is gone: the picker asks; Keep playing leaves the board as it is.
  await page.select('#layout', '');
  await page.waitForSelector('#confirm[open]');
  await page.click('#confirmno');
  await page.waitForFunction(() => document.getElementById('layout').value === 'teacup');
  assert.deepEqual(await board(page), cup, 'Teacup kept on Keep playing');
  // Back to the pyramid: its own game, kept apart from Teacup's.
  await page.select('#layout', '');
  await page.waitForSelector('#confirm[open]');
  await Promise.all([page.waitForNavigation(), page.click('#confirmyes')]);
  await settle(page, 1);
  const back = await board(page);
  assert.deepEqual([back.layout, back.tiles, back.removed], ['', 144, 0]);
  assert.equal(new URL(page.url()).search, '', 'no layout asked in the address');
  const kept = await page.evaluate(() => [localStorage.getItem('pagoda-layout'), localStorage.getItem('pagoda-game-Teacup')]);
  assert.equal(kept[0], '', 'the pyramid chosen');
  assert.match(kept[1], /^pagoda-game 1\n(.*\n)*layout Teacup\n/, 'Teacup\'s game kept beside the pyramid\'s');
  assert.match(kept[1], /\nremoved 2\n/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('each board keeps its own game: a layout asked for by address leaves the pyramid\'s game for later', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  await removepair(page);
  const pyramid = await board(page);
  await page.goto(`${run.server.url}?layout=teacup`);
  await settle(page, 1);
  await removepair(page);
  const cup = await board(page);
  assert.deepEqual([cup.layout, cup.removed], ['teacup', 2]);
  await page.goto(`${run.server.url}?layout=`);
  await settle(page, 1);
  assert.deepEqual(await board(page), pyramid, 'the pyramid\'s game as it was left');
  await page.goto(`${run.server.url}?layout=teacup`);
  await settle(page, 1);
  assert.deepEqual(await board(page), cup, 'Teacup\'s game as it was left');
  assert.deepEqual(errors, []);
  await page.close();
});

// What ?layout= asks for, and the board played: a shipped one's name in any
// case, spaces as '-', as --layout takes it; anything else is told.
const asked = [
  ['Lily Pads', 'lily-pads', ''],
  ['TEACUP', 'teacup', ''],
  ['nosuch', '', 'There is no layout named "nosuch" here; the pyramid is played.'],
  ['../teacup', '', 'There is no layout named "../teacup" here; the pyramid is played.'],
];

test('?layout= takes a shipped layout\'s name as --layout does; one the page does not have is told, and the pyramid played', async () => {
  for (const [name, file, said] of asked) {
    const { page, errors } = await open(run.browser, `${run.server.url}?layout=${encodeURIComponent(name)}`);
    await settle(page, 1);
    assert.equal(await statustext(page), said, name);
    const b = await board(page);
    assert.equal(b.layout, file, name);
    if (!file) assert.equal(b.tiles, 144, name);
    assert.deepEqual(errors, [], name);
    await page.close();
  }
});

// name, CSS width and height, device pixel ratio, touch screen, layout.
const screens = [
  ['phone upright, Spire', 390, 844, 3, true, 'spire'],
  ['phone upright, Teacup', 390, 844, 3, true, 'teacup'],
  ['phone on its side, Lantern', 844, 390, 3, true, 'lantern'],
  ['laptop, Lantern', 1366, 768, 1, false, 'lantern'],
  ['laptop, Teacup', 1366, 768, 1, false, 'teacup'],
];

test('a tall or a small layout fills the board at its own screen\'s shape on a phone and a laptop, nothing spilt', async () => {
  const rows = [];
  for (const [name, width, height, ratio, touch, file] of screens) {
    for (const aids of ['', '&aids=1']) {
      const { page, errors } = await device(run.browser, `${run.server.url}?layout=${file}${aids}`, { width, height, ratio, touch });
      await settle(page, 1);
      const l = await layout(page);
      const [w, h] = await page.evaluate(() => [Module._webscreenw(), Module._webscreenh()]);
      assert.equal(overflow(l), '', `${name}${aids}`);
      // The canvas at the screen's own shape, at the next whole scale.
      const scale = Math.min(8, Math.ceil(l.width * ratio / w - 1e-6));
      assert.deepEqual(l.canvas, [w * scale, h * scale], `${name}${aids}: the canvas`);
      assert.ok(Math.abs(l.height / l.width - h / w) < 0.01, `${name}${aids}: the screen's shape`);
      // As large as the board's box allows in one dimension.
      const box = await page.$eval('#board', (b) => b.getBoundingClientRect().toJSON());
      assert.ok(Math.max(l.width / box.width, l.height / box.height) > 0.99, `${name}${aids}: the screen fills its box`);
      if (touch) for (const b of l.buttons) assert.ok(b.height >= 44, `${name}${aids}: ${b.name} is ${b.height} px tall`);
      // The upright layouts lead the picker on a phone held upright only.
      await listed(page);
      const offered = await page.$$eval('#layout option', (os) => os.map((o) => o.value));
      const tall = await page.evaluate(() => Array.from({ length: Module._weblayouts() }, (_, i) => i)
        .filter((i) => { const s = Module._weblayoutscreen(i); return (s & 0xffff) > s >>> 16; })
        .map((i) => readtext(Module._weblayoutfile(i))));
      assert.ok(['diamond', 'lantern', 'spire'].every((f) => tall.includes(f)), `taller than wide: ${tall.join(', ')}`);
      const others = ['', ...(await page.evaluate(() => Array.from({ length: Module._weblayouts() },
        (_, i) => readtext(Module._weblayoutfile(i)))))].filter((f) => !tall.includes(f));
      const want = touch && height > width ? [...tall, ...others] : ['', ...[...tall, ...others].filter((f) => f).sort()];
      assert.deepEqual(offered, want, `${name}: the picker's order`);
      assert.equal(offered.length, 15, 'the pyramid and the fourteen shipped');
      if (!aids) rows.push(`${name}: screen ${w} x ${h}, shown ${l.width.toFixed(0)} x ${l.height.toFixed(0)} CSS px, canvas ${l.canvas.join(' x ')}`);
      assert.deepEqual(errors, [], name);
      await page.close();
    }
  }
  console.log(rows.join('\n'));
});

test('a tap beside a free tile of a tall layout reaches it on a phone held upright', async () => {
  const { page, errors } = await device(run.browser, `${run.server.url}?layout=spire`, { width: 390, height: 844, ratio: 3, touch: true });
  await settle(page, 1);
  const at = await page.evaluate(() => {
    for (let i = 0; i < Module._webtiles(); i++) {
      const p = Module._webfreebox(i);
      if (p >= 0) return { i, x: p >> 16, y: p & 0xffff, w: Module._webfacew(), gw: Module._webscreenw() };
    }
    return null;
  });
  const r = await page.$eval('#screen', (s) => s.getBoundingClientRect().toJSON());
  const per = r.width / at.gw;
  // Two CSS pixels left of the tile's click box.
  await page.touchscreen.tap(r.left + at.x * per - 2, r.top + (at.y + 10) * per);
  await settle(page, 1);
  assert.equal(await page.evaluate((i) => Module._webtilestate(i) & 4, at.i), 4, 'the tile selected');
  assert.deepEqual(errors, []);
  await page.close();
});
