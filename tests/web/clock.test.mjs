// clock.test.mjs -- the web page's tests that count against the clock: a
// held key repeats as on the desktop, an idle page sleeps, and the aids'
// work goes on with no input to wake the page. CTest runs them alone
// (web.clock), since other tests working beside them would slow the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { codes, faces, framecount, freebox, open, plan, queue, session, settle } from './harness.mjs';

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

// Waits up to `most` ms, without a word of input to the page, until `ok`
// holds of what `read` gives; the last reading and the milliseconds taken.
async function waitfor(read, ok, most) {
  const t0 = Date.now();
  let got = await read();
  while (!ok(got) && Date.now() - t0 < most) {
    await new Promise((done) => setTimeout(done, 50));
    got = await read();
  }
  return { got, ms: Date.now() - t0 };
}

test('with the aids the page works on without input: a dead end warned, a hint put out, then sleep', async () => {
  const { page, errors } = await open(run.browser, run.server.url + '?aids=1&deal=1233');
  await settle(page, 1);
  const code = await codes(page);
  const prompt = () => page.$eval('#prompt', (e) => e.textContent);
  const removed = () => page.evaluate(() => Module._webremoved());
  // On deal 1233 these pairs, by table order, leave a board that only a
  // search of some 200 ms finds lost: the last click is the last input.
  const pairs = [[12, 98], [14, 72], [13, 99], [24, 41], [25, 32], [38, 117], [78, 131], [50, 53], [64, 115]];
  for (const [k, pair] of pairs.entries()) {
    for (const tile of pair) {
      const [x, y] = await freebox(page, tile);
      assert.ok(x >= 0, `tile ${tile} is not free for pair ${k + 1}`);
      await queue(page, `${code.press} ${x + 20} ${y + 20}`);
    }
    const { got } = await waitfor(removed, (n) => n === 2 * (k + 1), 5000);
    assert.equal(got, 2 * (k + 1), `pair ${k + 1} was not taken`);
  }
  const warned = await waitfor(prompt, (t) => t.startsWith('Dead end'), 5000);
  assert.match(warned.got, /^Dead end/, 'no warning without input');
  console.log(`dead end warned ${warned.ms} ms after the last click`);
  // Left makes the deal winnable again; the hint then lights a pair, and
  // goes out after its 1.5 s with no input.
  await queue(page, String(code.undo));
  await waitfor(prompt, (t) => t === 'Click on a tile', 5000);
  const lit = await settle(page);
  await queue(page, String(await page.evaluate(() => window.pagodacode('hint'))));
  const t0 = Date.now();
  await waitfor(() => framecount(page), (n) => n > lit, 5000);
  const out = await waitfor(() => framecount(page), (n) => n > lit + 1, 5000);
  const ms = Date.now() - t0;
  assert.ok(out.got > lit + 1 && ms >= 1400, `the hint went out ${ms} ms after H, ${out.got - lit} frames`);
  // With nothing left to do the page sleeps again.
  await settle(page);
  const busy = async () => (await page.metrics()).TaskDuration;
  const t1 = Date.now(), b0 = await busy();
  await new Promise((done) => setTimeout(done, 5000));
  const share = (await busy() - b0) / ((Date.now() - t1) / 1000);
  assert.ok(share <= 0.005, `busy ${(100 * share).toFixed(2)} % of the time with the aids idle`);
  console.log(`idle page with the aids: main thread busy ${(100 * share).toFixed(3)} % of 5 s`);
  assert.deepEqual(errors, []);
  await page.close();
});
