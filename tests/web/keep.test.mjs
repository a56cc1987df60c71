// keep.test.mjs -- the game kept in the browser's storage: a reload shows
// the very screen it left and undo and redo go on as if nothing had
// happened; Escape ends the game for good; a stored game that is damaged,
// cut, from another version or edited by hand gives way to a fresh deal.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  codes, faces, firstdifference, frames, native, open, plan, play, session, settle, statustext, waitstatus,
} from './harness.mjs';

const run = session();

const stored = (page) => page.evaluate(() => localStorage.getItem('pagoda-game'));
const history = (page) => page.evaluate(() => Module._webhistory());

test('a reload after every kind of step shows the same screen and plays on as if none had happened', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const deal = await faces(page);
  const code = await codes(page);
  // Two pairs removed (a tile let go and a mismatch on the way), then undo,
  // undo, redo, next tiles, next background, and a tile selected.
  const clicks = plan(deal, 2, run.dir).filter((line) => line.startsWith(`${code.press} `) && line !== `${code.press} 2 2`);
  const keys = ['undo', 'undo', 'redo', 'tiles', 'background'].map((name) => String(code[name]));
  const script = [...clicks, ...keys, clicks[0], String(code.redo)];
  let shown = await frames(page);
  const seen = [...shown];
  for (const [n, line] of script.entries()) {
    await play(page, line);
    await settle(page, 1);
    const got = (await frames(page)).slice(1);
    seen.push(...got.slice(shown.length - 1));
    shown = [shown[0], ...got];
    // After each step, a reload: its first frame is the last one before it.
    const last = seen[seen.length - 1];
    await page.reload();
    await settle(page, 1);
    shown = await frames(page);
    assert.equal(shown.length, 1, `after step ${n + 1}, one frame on reload`);
    assert.equal(firstdifference(shown[0], last), '', `after step ${n + 1} (${line}), the reload's first frame`);
  }
  // What the reloads saw, in order, is what the desktop game shows for the
  // whole script played without them.
  const want = native(deal, script, run.dir).frames;
  assert.equal(seen.length, want.length, 'frames over the reloads');
  seen.forEach((frame, i) => assert.equal(firstdifference(frame, want[i]), '', `frame ${i}`));
  // Escape ends the game; the next load deals afresh.
  await play(page, String(code.end));
  await waitstatus(page, 'The game has ended.');
  assert.equal(await stored(page), null, 'nothing kept after Escape');
  await page.reload();
  await settle(page, 1);
  assert.equal(await history(page), 0);
  assert.notDeepEqual(await faces(page), deal, 'a new deal');
  assert.deepEqual(errors, []);
  await page.close();
});

// How a stored game may have gone wrong.
const spoilt = [
  ['not a record at all', () => '{"board": [1, 2, 3]}'],
  ['cut short', (r) => r.slice(0, r.length >> 1)],
  ['from another version', (r) => r.replace(/^pagoda-game 1\n/, 'pagoda-game 7\n')],
  ['edited by hand', (r) => r.replace(/\nremoved \d+\n/, '\nremoved 3\n')],
  ['a tile selected that is gone', (r) => r.replace(/\nselected -?\d+\n/, `\nselected ${r.split('\n')[2].split(' ')[1]}\n`)],
];

test('a stored game that is damaged, cut, foreign or edited gives a fresh deal and one line in the console', async () => {
  const { page, errors, warnings } = await open(run.browser, run.server.url);
  await settle(page, 1);
  const code = await codes(page);
  const clicks = plan(await faces(page), 1, run.dir).filter((line) => line.startsWith(`${code.press} `) && line !== `${code.press} 2 2`);
  for (const line of clicks) await play(page, line);
  await settle(page);
  const good = await stored(page);
  assert.match(good, /\nremoved 2\n/);
  for (const [name, spoil] of spoilt) {
    const deal = good.split('\n')[1];
    await page.evaluate((text) => localStorage.setItem('pagoda-game', text), spoil(good));
    warnings.length = 0;
    await page.reload();
    await settle(page, 1);
    assert.equal(await history(page), 0, `${name}: nothing played`);
    assert.notEqual((await stored(page)).split('\n')[1], deal, `${name}: a fresh deal stored`);
    assert.equal(warnings.filter((w) => w.includes('stored game')).length, 1, `${name}: ${warnings.join(' | ')}`);
    assert.equal(await statustext(page), '', name);
    // The good record still takes, so each refusal is the spoiling's doing.
    await page.evaluate((text) => localStorage.setItem('pagoda-game', text), good);
    await page.reload();
    await settle(page, 1);
    assert.equal(await history(page), 2, `${name}: the good record restored`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
