// screens.test.mjs -- the page on the screens people play on, from phones
// held either way to a full HD desktop: the board as large as the page
// leaves room for, the canvas at the next whole scale of game pixels,
// nothing past the screen's edge nor any button's text cut in repeated
// loads, nothing moving as a cold load over a slow link starts the game, the
// prompt readable beside the board, buttons a finger can hit.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { device, layout, overflow, settle, share, start } from './harness.mjs';

let run;
before(async () => { run = await start(); });
after(async () => { await run.stop(); });

// name, CSS width and height, device pixel ratio, touch screen, loads.
const screens = [
  ['phone upright', 390, 844, 3, true, 50],
  ['phone on its side', 844, 390, 3, true, 50],
  ['large phone upright', 412, 915, 2.625, true, 50],
  ['large phone on its side', 915, 412, 2.625, true, 50],
  ['tablet upright', 820, 1180, 2, true, 1],
  ['laptop', 1366, 768, 1, false, 1],
  ['laptop 1280 x 600 at 150 %', 853, 400, 1.5, false, 1],
  ['desktop', 1920, 1080, 1, false, 1],
];

test('on every screen the board fills its dimension sharply, nothing spills over and nothing moves', async () => {
  const rows = [];
  for (const [name, width, height, ratio, touch, loads] of screens) {
    const { page, errors } = await device(run.browser, run.server.url, { width, height, ratio, touch, slow: true });
    let spilt = 0, shift = 0;
    for (let n = 0; n < loads; n++) {
      if (n > 0) await page.reload();
      await page.waitForFunction(() => window.pagodaframes.length > 0, { timeout: 20000 });
      const l = await layout(page);
      const why = overflow(l);
      if (why) spilt++;
      assert.equal(why, '', `${name}, load ${n + 1}`);
      if (n === 0) {
        // The cold load's shifts, once the page has settled after its first frame.
        await settle(page, 1);
        shift = (await layout(page)).shift;
      }
    }
    await settle(page, 1);
    const l = await layout(page);
    const s = share(l);
    rows.push(`${name}: share ${s.toFixed(2)}, face ${(l.width * 40 / 640).toFixed(1)} x ${(l.height * 46 / 400).toFixed(1)} CSS px, ` +
              `canvas ${l.canvas.join(' x ')}, overflow in ${spilt} of ${loads} loads, layout shift ${shift.toFixed(3)}, prompt ${l.prompt} px`);
    assert.ok(shift <= 0.02, `${name}: the cold load's layout shift is ${shift.toFixed(3)}`);
    assert.ok(l.prompt >= 16, `${name}: the prompt's text is ${l.prompt} px`);
    assert.ok(s >= (touch ? 0.9 : 0.85), `${name}: the board takes ${s.toFixed(3)} of the binding dimension`);
    const scale = Math.min(8, Math.ceil(l.width * ratio / 640 - 1e-6));
    assert.deepEqual(l.canvas, [640 * scale, 400 * scale], `${name}: the canvas at the next whole scale at or above ${(l.width * ratio / 640).toFixed(2)}`);
    if (touch) {
      for (const b of l.buttons) assert.ok(b.height >= 44, `${name}: ${b.name} is ${b.height} px tall`);
      // No double-tap zoom, pull-to-refresh or text selection on the page.
      const styles = await page.evaluate(() => {
        const body = getComputedStyle(document.body), board = getComputedStyle(document.getElementById('screen'));
        return [body.touchAction, body.overscrollBehaviorY, body.userSelect, board.touchAction, board.userSelect];
      });
      assert.deepEqual(styles, ['manipulation', 'none', 'none', 'none', 'none'], name);
    }
    assert.equal(await page.evaluate(() => window.pagodabad), 0, `${name}: every game pixel one block of its colour`);
    assert.deepEqual(errors, [], name);
    await page.close();
  }
  console.log(rows.join('\n'));
});

test('with the aids on, their buttons fit in too', async () => {
  for (const [name, width, height, ratio, touch] of screens) {
    const { page, errors } = await device(run.browser, run.server.url + '?aids=1', { width, height, ratio, touch });
    await settle(page, 1);
    const l = await layout(page);
    assert.equal(overflow(l), '', `${name} with the aids`);
    assert.ok(l.buttons.some((b) => b.name === 'Hint'), `${name}: no Hint button`);
    assert.ok(share(l) >= (touch ? 0.85 : 0.8), `${name}: the board takes ${share(l).toFixed(3)} of the binding dimension`);
    // The longest prompt the page shows fits as well.
    await page.$eval('#prompt', (p) => { p.textContent = 'No free pair: tap Back to winnable'; });
    assert.equal(overflow(await layout(page)), '', `${name} with the aids and the longest prompt`);
    assert.deepEqual(errors, [], name);
    await page.close();
  }
});

// Once the game has ended (Escape), or goes on in another tab (as the
// browser tells a tab when another stores the game): the page's sentence
// and its Resume and New deal, whole, apart and on the screen.
const states = [
  ['ended', (page) => page.focus('#screen').then(() => page.keyboard.press('Escape'))],
  ['behind', (page) => page.evaluate(() => window.dispatchEvent(new StorageEvent('storage', { key: 'pagoda-game', newValue: '' })))],
];

test('once the game has ended or gone on in another tab, what the page says and offers fits', async () => {
  for (const [name, width, height, ratio, touch] of screens) {
    for (const [state, bring] of states) {
      const { page, errors } = await device(run.browser, run.server.url + '?aids=1', { width, height, ratio, touch });
      await settle(page, 1);
      await bring(page);
      await page.waitForSelector('#over:not(.hidden)');
      const l = await layout(page);
      assert.equal(overflow(l), '', `${name}, ${state}`);
      assert.deepEqual(l.buttons.map((b) => b.name), ['Resume', 'New deal'], `${name}, ${state}`);
      const fit = await page.evaluate(() => {
        const box = (e) => e.getBoundingClientRect();
        const said = box(document.getElementById('status')), offered = box(document.getElementById('over'));
        const cut = [...document.querySelectorAll('#over button')].filter((b) => b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight);
        return { apart: said.bottom <= offered.top + 0.5, cut: cut.map((b) => b.textContent) };
      });
      assert.deepEqual(fit, { apart: true, cut: [] }, `${name}, ${state}: the sentence above its buttons, none cut`);
      assert.deepEqual(errors, [], `${name}, ${state}`);
      await page.close();
    }
  }
});
