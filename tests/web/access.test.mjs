// access.test.mjs -- the board told in words: the free tiles as a list that
// the keyboard alone plays a whole deal with, each tile named by face, level
// and place and outlined over the board while the keyboard is on it; the
// live region saying what happened, a dead end among it; the hinted tiles
// outlined apart from the selection; the prompt in the page's words on a
// touch screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { open, recordline, session, settle } from './harness.mjs';

const run = session();

const NAME = /^(?:(?:Circle|Bamboo|Character) [1-9]|(?:East|South|West|North) wind|(?:Red|Green|White) dragon|Plum|Orchid|Chrysanthemum|Bamboo flower|Spring|Summer|Autumn|Winter), level [1-9], (?:top |bottom )?(?:left|middle|right)(?: side)?, free(?:, selected|, hinted)?$/;

const told = (page) => page.$eval('#told', (e) => e.textContent.trim());
const waittold = (page, pattern) =>
  page.waitForFunction((source) => new RegExp(source).test(document.getElementById('told').textContent), { timeout: 20000 }, pattern.source);

// The list as the page shows it: tile, name, and the tile's face, click
// box, level and place on the board in half-tile steps.
const listing = (page) => page.$$eval('#freetiles button', (bs) => bs.map((b) => {
  const t = Number(b.dataset.tile), p = Module._webfreebox(t), g = Module._webtileplace(t);
  return { tile: t, name: b.textContent, face: Module._webface(t), x: p >> 16, y: p & 0xffff, tabindex: b.tabIndex,
           level: Module._webtilelevel(t), gx: g >> 8, gy: g & 255 };
}));
const focusedtile = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e && e.closest('#freetiles') ? Number(e.dataset.tile) : null;
});

// One key that changes level, from tile on of the list: it must go to the
// next level up or down that has a free tile, and there to the free tile
// nearest the same place on the board. Gives the tile it went to.
async function changelevel(page, list, on, key) {
  const up = key === 'PageUp' || key === ']';
  await page.keyboard.press(key);
  const tile = await focusedtile(page), there = list.find((t) => t.tile === tile);
  const [lo, hi] = up ? [on.level, there.level] : [there.level, on.level];
  assert.ok(lo < hi && !list.some((t) => t.level > lo && t.level < hi), `${key} from level ${on.level + 1} to ${there.level + 1}`);
  const far = (a) => (a.gx - on.gx) ** 2 + (a.gy - on.gy) ** 2;
  const nearer = list.find((t) => t.level === there.level && far(t) < far(there));
  assert.ok(!nearer, `${key} from tile ${on.tile} to ${there.tile}, though ${nearer?.tile} is nearer`);
  return there;
}

test('a whole deal is cleared by the keyboard list alone, each tile named and outlined as the keyboard reaches it', async () => {
  const { page, errors } = await open(run.browser, run.server.url + '?deal=2');
  await settle(page, 1);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.keyboard.press('Tab');
  assert.notEqual(await focusedtile(page), null, 'Tab from the board reaches the free tiles');

  // Every free tile listed once, named in the list's words; one face one
  // name; a tile named on the left lies left of every one named on the right.
  const first = await listing(page);
  assert.equal(first.filter((t) => t.tabindex === 0).length, 1, 'one stop for Tab in the list');
  const free = await page.evaluate(() => Array.from({ length: Module._webtiles() }, (_, i) => i).filter((i) => Module._webfreebox(i) >= 0));
  assert.deepEqual(first.map((t) => t.tile).sort((a, b) => a - b), free);
  for (const t of first) assert.match(t.name, NAME);
  const byface = new Map();
  for (const t of first) {
    const face = t.name.split(',')[0];
    assert.equal(byface.get(t.face) ?? face, face, `face ${t.face}`);
    byface.set(t.face, face);
  }
  assert.equal(new Set(byface.values()).size, byface.size, 'two faces share a name');
  const lefts = first.filter((t) => / left/.test(t.name)), rights = first.filter((t) => / right/.test(t.name));
  assert.ok(lefts.length && rights.length);
  assert.ok(Math.max(...lefts.map((t) => t.x)) < Math.min(...rights.map((t) => t.x)), 'left and right as the board shows them');

  // A key the browser keeps (Alt+Down) leaves the list as it is. Below
  // level 1 there is nothing, and the live region says so; Page Up climbs
  // to the highest level with a free tile, and above it is nothing either.
  const described = await page.$eval('#freetiles', (e) => document.getElementById(e.getAttribute('aria-describedby'))?.textContent);
  assert.match(described ?? '', /Page Up, Page Down/, 'the list tells its keys');
  const focused = await focusedtile(page), start = first.find((t) => t.tile === focused);
  await page.keyboard.down('Alt');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.up('Alt');
  assert.equal(await focusedtile(page), start.tile, 'Alt+Down is the browser\'s');
  assert.equal(start.level, 0);
  await page.keyboard.press('PageDown');
  await waittold(page, /^No free tile below level 1$/);
  assert.equal(await focusedtile(page), start.tile);
  const top = Math.max(...first.map((t) => t.level));
  let on = start;
  while (on.level < top) on = await changelevel(page, first, on, 'PageUp');
  // ] as a German keyboard types it, with AltGr, which browsers give as Ctrl and Alt.
  await page.keyboard.down('Control');
  await page.keyboard.down('Alt');
  await page.keyboard.press(']');
  await page.keyboard.up('Alt');
  await page.keyboard.up('Control');
  await waittold(page, new RegExp(`^No free tile above level ${top + 1}$`));
  assert.equal(await focusedtile(page), on.tile);

  // The deal's own clearing order, each tile reached with Page Up and Page
  // Down (or ] and [) to its level, then with the arrow keys along the list.
  const kept = await page.evaluate(() => localStorage.getItem('pagoda-game'));
  const order = recordline(kept, 'solution').split(' ').slice(1).map(Number);
  for (let k = 0; k < order.length; k++) {
    const want = order[k];
    const list = await listing(page);
    const to = list.findIndex((t) => t.tile === want);
    assert.ok(to >= 0, `tile ${want} listed`);
    on = list.find((l) => l.tabindex === 0);
    while (on.level !== list[to].level) {
      const up = list[to].level > on.level;
      on = await changelevel(page, list, on, k % 2 ? (up ? ']' : '[') : (up ? 'PageUp' : 'PageDown'));
    }
    let at = list.indexOf(on);
    while (at !== to) {
      await page.keyboard.press(to > at ? 'ArrowDown' : 'ArrowUp');
      at += to > at ? 1 : -1;
    }
    assert.equal(await focusedtile(page), want, `the keyboard on tile ${want}`);
    if (k === 0) {
      // The outline lies around the tile's face as the board shows it.
      const [ring, face] = await page.evaluate((t) => {
        const r = document.querySelector('#rings .ring:not(.hinted)').getBoundingClientRect();
        const c = document.getElementById('screen').getBoundingClientRect(), per = c.width / Module._webscreenw();
        const p = Module._webfreebox(t);
        return [[r.left, r.top, r.width, r.height], [c.left + ((p >> 16) - 2) * per, c.top + ((p & 0xffff) + 2) * per, 40 * per, 46 * per]];
      }, want);
      assert.ok(ring[0] < face[0] && ring[1] < face[1] && ring[0] + ring[2] > face[0] + face[2] && ring[1] + ring[3] > face[1] + face[3] &&
                ring[2] < face[2] + 10, `outline ${ring} around face ${face}`);
    }
    await page.keyboard.press(k % 2 ? 'Space' : 'Enter');
    if (k % 2 === 0) await waittold(page, /^Selected, /);
    else await waittold(page, new RegExp(`^Pair removed, ${144 - k - 1} tiles left`));
  }
  assert.match(await told(page), /^Pair removed, 0 tiles left\. Cleared \d+:\d\d/);
  await page.waitForSelector('#cleared:not(.hidden)');
  assert.deepEqual(await page.evaluate(() => [Module._webremoved(), Module._webhistory()]), [144, 144], 'cleared without taking back');
  assert.deepEqual(errors, []);
  await page.close();
});

// faces a and b may be taken together.
const match = (a, b) => (a < 34 ? a === b : Math.floor((a - 36) / 4) === Math.floor((b - 36) / 4));

test('with the aids the live region says a dead end and the way out in the page\'s words, and a hint is outlined apart from the selection', async () => {
  const { page, errors } = await open(run.browser, run.server.url + '?aids=1&deal=7', { touch: true });
  await settle(page, 1);
  // The hint: outlined over both hinted tiles, which the list calls hinted.
  await page.click('#buttons button[data-input="hint"]');
  await page.waitForFunction(() => document.querySelectorAll('#rings .ring.hinted').length === 2, { timeout: 20000 });
  assert.equal((await listing(page)).filter((t) => t.name.endsWith(', hinted')).length, 2);
  await waittold(page, /^Hint: [^,]+, level \d, [a-z ]+ and [^,]+, level \d, [a-z ]+$/);
  // Taking the first pair the list offers, again and again, runs into a lost board.
  for (let pairs = 0; pairs < 72; pairs++) {
    const list = await listing(page);
    const pair = list.flatMap((a, i) => list.slice(i + 1).filter((b) => match(a.face, b.face)).map((b) => [a, b]))[0];
    if (!pair) break;
    for (const t of pair) await page.$eval(`#freetiles button[data-tile="${t.tile}"]`, (b) => b.click());
    await waittold(page, new RegExp(`^Pair removed, ${144 - 2 * pairs - 2} tiles left`));
    await page.waitForFunction(() => !Module._webprompt || !/^Thinking/.test(document.getElementById('prompt').textContent));
    const prompt = await page.$eval('#prompt', (e) => e.textContent);
    if (/^Dead end|^No free pair/.test(prompt)) break;
  }
  await waittold(page, /Dead end: use (Undo|Back to winnable|Shuffle)$|No free pair: use/);
  console.log('heard:', await told(page));
  assert.match(await page.$eval('#prompt', (e) => e.textContent), /^(Dead end|No free pair): tap (Undo|Back to winnable|Shuffle)$/,
    'on a touch screen the prompt names the buttons');
  assert.ok(await page.$eval('#prompt', (e) => parseFloat(getComputedStyle(e).fontSize) >= 16), 'the prompt readable');
  assert.deepEqual(errors, []);
  await page.close();
});
