// keep.test.mjs -- the game kept in the browser's storage: a reload shows
// the very screen it left and undo and redo go on as if nothing had
// happened; Escape ends the game and keeps it until the player deals
// another; a stored game that is damaged, cut, from another version or
// edited by hand gives way to a fresh deal.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import {
  codes, faces, firstdifference, framecount, frames, native, open, plan, play, session, settle, statustext,
  recordline, source, waitstatus, webframes,
} from './harness.mjs';

const run = session();

// The desktop game's clicks for the first n pairs of the deal (the plan's
// own let-go and mismatch on the way), as the page plays them.
async function pairclicks(page, n, dir) {
  const press = (await codes(page)).press;
  return plan(await faces(page), n, dir).filter((line) => line.startsWith(`${press} `) && line !== `${press} 2 2`);
}
async function click(page, lines) {
  for (const line of lines) {
    await play(page, line);
    await settle(page);
  }
}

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
  // Escape ends the game and keeps it: a reload, or Resume, goes on with
  // it; New deal deals another.
  const kept = await stored(page);
  const steps = await history(page);
  for (const way of ['reload', 'resume', 'fresh']) {
    await play(page, String(code.end));
    await waitstatus(page, 'The game has ended.');
    assert.equal(await page.$eval('#over', (e) => [...e.querySelectorAll('button')].filter((b) => b.offsetParent)
      .map((b) => b.textContent).join()), 'Resume,New deal', `${way}: what the page offers`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'resume');
    assert.equal(await stored(page), kept, `${way}: the game kept after Escape`);
    if (way === 'reload') await page.reload();
    else await Promise.all([page.waitForNavigation(), page.click(`#${way}`)]);
    await settle(page, 1);
    if (way === 'fresh') break;
    assert.equal(await history(page), steps, `${way}: the game goes on`);
    assert.equal(firstdifference((await frames(page))[0], seen[seen.length - 1]), '', `${way}: the screen left`);
  }
  assert.equal(await history(page), 0);
  assert.notDeepEqual(await faces(page), deal, 'a new deal');
  assert.notEqual(await stored(page), kept, 'the new deal kept in its place');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a tab whose game another tab plays on says so, loses nothing, and goes on with the other\'s moves', async () => {
  const first = await open(run.browser, run.server.url);
  await settle(first.page, 1);
  const second = await open(run.browser, run.server.url, { context: first.page.browserContext() });
  await settle(second.page, 1);
  assert.deepEqual(await faces(second.page), await faces(first.page), 'both tabs on the kept game');
  const one = await pairclicks(first.page, 1, run.dir), two = await pairclicks(first.page, 2, run.dir);
  const told = (tab) => tab.page.waitForFunction(() => document.getElementById('status').textContent ===
    'This game has been played on in another tab.', { timeout: 10000 });
  // A pair taken in the first tab: the second is told, and its board and
  // buttons then change nothing. A player plays in the tab in front.
  await first.page.bringToFront();
  await click(first.page, one);
  await told(second);
  await second.page.bringToFront();
  const kept = await stored(first.page);
  const shown = await framecount(second.page);
  // A click, a button (put away, but there), and a larger window, which
  // would repaint.
  await play(second.page, one[0]);
  await second.page.$eval('#buttons button[data-input="background"]', (b) => b.click());
  await second.page.setViewport({ width: 1300, height: 900 });
  assert.equal(await settle(second.page), shown, 'the second tab played on');
  assert.equal(await stored(second.page), kept, 'the first tab\'s game stored over');
  assert.equal(await second.page.$eval('#over', (e) => e.classList.contains('hidden')), false, 'Resume and New deal offered');
  // Resume there: the first tab's game, played on, and now the first is told.
  await Promise.all([second.page.waitForNavigation(), second.page.click('#resume')]);
  await settle(second.page, 1);
  assert.equal(await history(second.page), 2, 'the first tab\'s pair');
  await click(second.page, two.slice(one.length));
  await told(first);
  assert.match(await stored(first.page), /\nremoved 4\n/, 'both tabs\' pairs kept');
  assert.deepEqual([...first.errors, ...second.errors], []);
  await second.page.close();
  await first.page.close();
});

test('after Escape, Resume on a deal asked for by number goes on with it, and New deal on the daily deal deals another', async () => {
  const { page, errors } = await open(run.browser, run.server.url + '?deal=5&aids=1');
  await settle(page, 1);
  const deal = await faces(page);
  await click(page, await pairclicks(page, 1, run.dir));
  await play(page, String((await codes(page)).end));
  await waitstatus(page, 'The game has ended.');
  await Promise.all([page.waitForNavigation(), page.click('#resume')]);
  await settle(page, 1);
  assert.equal(new URL(page.url()).search, '?aids=1', 'the page\'s other settings kept');
  assert.equal(await history(page), 2);
  assert.deepEqual(await faces(page), deal);
  // New deal after Escape on the daily deal is another deal, not the daily one again.
  await page.goto(run.server.url + '?daily=1');
  await settle(page, 1);
  const day = await page.evaluate(() => Module._webdaily());
  assert.ok(day > 0, 'the daily deal');
  await play(page, String((await codes(page)).end));
  await waitstatus(page, 'The game has ended.');
  await Promise.all([page.waitForNavigation(), page.click('#fresh')]);
  await settle(page, 1);
  assert.equal(new URL(page.url()).search, '');
  assert.equal(await page.evaluate(() => Module._webdaily()), 0, 'a deal other than the daily deal');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a page left and come back to is kept whole by the browser and plays on, unless another tab has played on', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  const client = await page.createCDPSession();
  await client.send('Page.enable');
  const reasons = [];
  client.on('Page.backForwardCacheNotUsed', (e) => reasons.push(...e.notRestoredExplanations.map((r) => r.reason)));
  await settle(page, 1);
  const deal = await faces(page);
  const one = await pairclicks(page, 1, run.dir), two = await pairclicks(page, 2, run.dir);
  await click(page, one);
  await page.evaluate(() => { window.pagodaleft = true; });
  await page.goto('about:blank');
  await page.goBack();
  assert.equal(await page.evaluate(() => window.pagodaleft), true, `the page loaded again: ${reasons.join(', ')}`);
  await click(page, two.slice(one.length));
  assert.equal(await history(page), 4);
  const want = native(deal, two, run.dir).frames;
  const got = await frames(page);
  assert.equal(got.length, want.length, 'frames before and after');
  got.forEach((frame, i) => assert.equal(firstdifference(frame, want[i]), '', `frame ${i}`));
  assert.equal(await statustext(page), '');
  // Left again, and the game played on in another tab meanwhile: come back
  // to, the page says so.
  await page.goto('about:blank');
  const other = await open(run.browser, run.server.url, { context: page.browserContext() });
  await settle(other.page, 1);
  await other.page.click('#buttons button[data-input="background"]');
  await settle(other.page, 2);
  await other.page.close();
  await page.goBack();
  assert.equal(await page.evaluate(() => window.pagodaleft), true, `the page loaded again: ${reasons.join(', ')}`);
  await page.waitForFunction(() => document.getElementById('status').textContent ===
    'This game has been played on in another tab.', { timeout: 10000 });
  assert.deepEqual([...errors, ...other.errors], []);
  await page.close();
});

// How a stored game may have gone wrong.
const spoilt = [
  ['not a record at all', () => '{"board": [1, 2, 3]}'],
  ['cut short', (r) => r.slice(0, r.length >> 1)],
  ['from another version', (r) => r.replace(/^pagoda-game 1\n/, 'pagoda-game 7\n')],
  ['edited by hand', (r) => r.replace(/\nremoved \d+\n/, '\nremoved 3\n')],
  ['a tile selected that is gone', (r) => r.replace(/\nselected -?\d+\n/, `\nselected ${recordline(r, 'solution').split(' ')[1]}\n`)],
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
    const deal = recordline(good, 'faces');
    await page.evaluate((text) => localStorage.setItem('pagoda-game', text), spoil(good));
    warnings.length = 0;
    await page.reload();
    await settle(page, 1);
    assert.equal(await history(page), 0, `${name}: nothing played`);
    assert.notEqual(recordline(await stored(page), 'faces'), deal, `${name}: a fresh deal stored`);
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

test('the daily deal is the desktop game\'s for the same date, kept as such, and counted in the Records', async () => {
  // The page's clock at noon on 4 January 2027, local time, and going on from there.
  const { page, errors } = await open(run.browser, run.server.url + '?daily=1', {
    before: () => {
      const now = Date.now, from = now(), at = new Date(2027, 0, 4, 12).getTime();
      Date.now = () => at + now() - from;
    },
  });
  await settle(page, 1);
  const [number, desktop] = execFileSync(webframes, ['daily', '2027-01-04'], { cwd: source, encoding: 'utf8' })
    .trim().split('\n');
  assert.equal(await page.evaluate(() => Module._webdeal()), Number(number), 'the desktop\'s daily deal');
  assert.equal((await faces(page)).join(' '), desktop, 'the desktop\'s faces');
  assert.equal(await page.evaluate(() => Module._webdaily()), 20270104);
  assert.equal(await page.$eval('#dealno', (e) => e.textContent), 'Daily 2027-01-04');
  assert.equal(await page.title(), 'Pagoda - daily 2027-01-04');
  assert.match(await stored(page), /^pagoda-game 1\ndeal \d+\ndaily 20270104\n/);
  // A pair taken: the deal is played, and the Records say so.
  await click(page, await pairclicks(page, 1, run.dir));
  await page.click('#showrecords');
  await page.waitForSelector('#records[open]');
  const table = await page.$eval('#recordstable', (e) => e.textContent);
  assert.match(table, /^board +started +cleared/, table);
  assert.match(table, /\ndaily +1 +0 +0 +0 +0 +- +- +- +-\n/, table);
  await page.click('#recordsclose');
  // A reload goes on with the daily deal; New deal leaves it for a fresh one.
  await page.reload();
  await settle(page, 1);
  assert.equal(await history(page), 2, 'the daily deal taken up again');
  assert.equal(await page.evaluate(() => Module._webdaily()), 20270104);
  await play(page, String((await codes(page)).deal));
  await settle(page);
  assert.equal(await page.evaluate(() => Module._webdaily()), 0);
  assert.equal(await page.evaluate(() => location.search), '', 'a reload now goes on with the fresh deal');
  assert.match(await page.$eval('#dealno', (e) => e.textContent), /^Deal \d+$/);
  assert.deepEqual(errors, []);
  await page.close();
});
