// clock.test.mjs -- the web page's tests that count against the clock: a
// held key repeats as on the desktop, and an idle page sleeps. CTest runs
// them alone (web.clock), since other tests working beside them would slow
// the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { codes, faces, open, plan, queue, session, settle } from './harness.mjs';

const run = session();

// The game's own repeat: the press, then after 250 ms and every 33 ms.
function desktopsteps(held) {
  let n = 1;
  for (let due = 251; due < held; due += 33) n++;
  return n;
}

test('a held Left undoes as many pairs as on the desktop, the browser\'s own repeats left out', async () => {
  // A numbered deal on which the plan's first free pair each time goes 30
  // pairs deep; on some deals (deal 4 is one) it runs out before.
  const { page, errors } = await open(run.browser, run.server.url + '?deal=2');
  await settle(page, 1);
  const deal = await faces(page);
  const press = (await codes(page)).press;
  for (const line of plan(deal, 30, run.dir).filter((l) => l.startsWith(`${press} `))) await queue(page, line);
  const before = await settle(page);
  await page.focus('#screen');
  // The hold is timed where the game sees it, by the page's own clock: on a
  // busy machine the test's keys reach the page late, and not equally late
  // at both ends.
  await page.evaluate(() => {
    window.pagodahold = {};
    addEventListener('keydown', (e) => { window.pagodahold.down ??= e.timeStamp; }, { capture: true });
    addEventListener('keyup', (e) => { window.pagodahold.up = e.timeStamp; }, { capture: true });
  });
  // The browser repeats a held key every 30 ms or so, each keydown marked as a repeat.
  const t0 = Date.now();
  await page.keyboard.down('ArrowLeft');
  while (Date.now() - t0 < 600) {
    await new Promise((done) => setTimeout(done, 30));
    await page.keyboard.down('ArrowLeft');
  }
  await page.keyboard.up('ArrowLeft');
  const held = Math.round(await page.evaluate(() => window.pagodahold.up - window.pagodahold.down));
  const steps = (await settle(page)) - before;
  const want = desktopsteps(held);
  assert.ok(Math.abs(steps - want) <= 1, `${steps} undo steps for a ${held} ms hold; the desktop game takes ${want}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('an idle page sleeps: its main thread busy at most 0.5 % of 10 s', async () => {
  const { page, errors } = await open(run.browser, run.server.url);
  await settle(page, 1);
  await new Promise((done) => setTimeout(done, 1000));
  const busy = async () => (await page.metrics()).TaskDuration;
  const t0 = Date.now(), b0 = await busy();
  await new Promise((done) => setTimeout(done, 10000));
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  assert.ok(share <= 0.005, `busy ${(100 * share).toFixed(2)} % of the time`);
  console.log(`idle page: main thread busy ${(100 * share).toFixed(3)} % of 10 s`);
  assert.deepEqual(errors, []);
  await page.close();
});
