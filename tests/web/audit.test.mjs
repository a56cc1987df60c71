// audit.test.mjs -- the page as the browser's audits judge it: axe-core finds
// no accessibility fault on the screens people play on, with the aids on and
// off, while the game runs and once it has ended; Lighthouse scores its
// accessibility 100 and its best practices at least 95, on a phone and on a
// desktop. The scores are printed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { device, packages, session, settle } from './harness.mjs';

const run = session();
const axe = readFileSync(join(packages, 'node_modules/axe-core/axe.min.js'), 'utf8');

const screens = [
  ['phone upright', 390, 844, 3, true],
  ['phone on its side', 844, 390, 3, true],
  ['laptop', 1366, 768, 1, false],
];

async function violations(page) {
  await page.evaluate(axe);
  return page.evaluate(async () => (await window.axe.run(document)).violations.map((v) =>
    `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

test('axe-core finds no accessibility fault, the aids on or off, playing or ended', async () => {
  for (const [name, width, height, ratio, touch] of screens) {
    for (const query of ['', '?aids=1']) {
      const { page, errors } = await device(run.browser, run.server.url + query, { width, height, ratio, touch });
      await settle(page, 1);
      assert.deepEqual(await violations(page), [], `${name}${query}`);
      // The keyboard in the free tiles' list, a tile selected.
      await page.focus('#screen');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /^Selected/.test(document.getElementById('told').textContent));
      assert.deepEqual(await violations(page), [], `${name}${query}, a tile selected from the list`);
      await page.focus('#screen');
      await page.keyboard.press('Escape');
      await page.waitForSelector('#over:not(.hidden)');
      assert.deepEqual(await violations(page), [], `${name}${query}, ended`);
      assert.deepEqual(errors, [], name);
      await page.close();
    }
  }
});

test('Lighthouse: accessibility 100 and best practices at least 95, on a phone and on a desktop', async () => {
  const lighthouse = (await import(pathToFileURL(join(packages, 'node_modules/lighthouse/core/index.js')))).default;
  const desktop = (await import(pathToFileURL(join(packages, 'node_modules/lighthouse/core/config/desktop-config.js')))).default;
  const port = Number(new URL(run.browser.wsEndpoint()).port);
  const rows = [];
  for (const [form, config] of [['mobile', undefined], ['desktop', desktop]]) {
    const result = await lighthouse(run.server.url, { port, onlyCategories: ['accessibility', 'best-practices'], logLevel: 'error' },
      config && { ...config, settings: { ...config.settings, onlyCategories: ['accessibility', 'best-practices'] } });
    const { categories, audits } = result.lhr;
    const failing = Object.values(audits).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
      a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable').map((a) => a.id);
    const a11y = Math.round(categories.accessibility.score * 100), best = Math.round(categories['best-practices'].score * 100);
    rows.push(`Lighthouse ${form}: accessibility ${a11y}, best practices ${best}${failing.length ? ', short of full marks: ' + failing.join(' ') : ''}`);
    assert.equal(a11y, 100, `${form}: ${failing.join(' ')}`);
    assert.ok(best >= 95, `${form}: best practices ${best}: ${failing.join(' ')}`);
  }
  console.log(rows.join('\n'));
});
