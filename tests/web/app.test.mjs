// app.test.mjs -- the page as an app: the game's files failing to load say
// so in one sentence with a way to try again, and no button then throws;
// loading shows its progress on a slow link; the page installs, plays
// offline once visited, and takes a new build on the next visit.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync, renameSync, rmSync, statSync, symlinkSync, truncateSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { framecount, open, scratch, settle, site, source, start, statustext, waitstatus } from './harness.mjs';

let dir;
before(() => { dir = scratch(); });
after(() => rmSync(dir, { recursive: true, force: true }));

// A copy of the built site to spoil or rebuild.
function copy(name) {
  const folder = join(dir, name);
  rmSync(folder, { recursive: true, force: true });
  cpSync(site, folder, { recursive: true });
  return folder;
}

const NOLOAD = 'The game could not be loaded from this server; check the connection and try again.';
// What a host's catch-all rewrite or a captive portal sends for any name.
const PORTAL = '<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><p>Sign in to use this network.</p></body></html>\n';
// A file cut short, at a byte or just before a statement that starts where
// `before` last stands (so what is left parses, and runs without its end):
// a string, or for the runtime, whose compiler shortens its names, a
// pattern of its compiled text or a function that finds the place.
const cut = (f, name, before) => {
  const text = readFileSync(join(f, name), 'utf8');
  let at = text.length >> 1;
  if (typeof before === 'string') at = text.lastIndexOf(before);
  else if (typeof before === 'function') at = before(text);
  else if (before) at = [...text.matchAll(before)].at(-1)?.index ?? -1;
  assert.ok(at > 0, `${name} has no ${before}`);
  writeFileSync(join(f, name), text.slice(0, at));
};
// A name the runtime's compiler gave, such as e or $d.
const NAME = '[\\w$]+';
const compiled = (pattern) => new RegExp(pattern.replaceAll('NAME', NAME), 'g');
// Where the runtime defines the function that the page knows as
// Module[exported]: the function keeps a short name of the compiler's, and
// the name the page calls stands beside it.
const defining = (exported) => (text) => {
  const short = text.match(new RegExp(`\\.${exported}=(${NAME});`));
  return short ? text.indexOf(`function ${short[1]}(`) : -1;
};
const failures = [
  ['no pagoda.data', (f) => rmSync(join(f, 'pagoda.data')), NOLOAD],
  ['pagoda.data cut short', (f) => truncateSync(join(f, 'pagoda.data'), statSync(join(f, 'pagoda.data')).size >> 1),
    'The game\'s pictures arrived incomplete; try again.'],
  ['no pagoda.wasm', (f) => rmSync(join(f, 'pagoda.wasm')), NOLOAD],
  ['pagoda.wasm not WebAssembly', (f) => writeFileSync(join(f, 'pagoda.wasm'), 'not found'), NOLOAD],
  ['no pagoda.js', (f) => rmSync(join(f, 'pagoda.js')), NOLOAD],
  ['pagoda.js cut short', (f) => cut(f, 'pagoda.js'), NOLOAD],
  // Before the statement that makes the game's code from what the page
  // fetched, and before the one that starts the game once every file is
  // there (dependenciesFulfilled = function () { if (!calledRun) run(); ... }).
  ['pagoda.js cut before it makes the game\'s code',
    (f) => cut(f, 'pagoda.js', compiled('\\(function\\(\\)\\{function NAME\\(NAME\\)\\{NAME=NAME\\.exports;')), NOLOAD],
  ['pagoda.js cut before it can start the game',
    (f) => cut(f, 'pagoda.js', compiled('NAME=function NAME\\(\\)\\{NAME\\|\\|NAME\\(\\);')), NOLOAD],
  ['pagoda.js cut so that it throws as it runs', (f) => cut(f, 'pagoda.js', defining('callMain')), NOLOAD],
  ['pagoda.js cut so that it throws as it starts the game', (f) => cut(f, 'pagoda.js', defining('run')), NOLOAD],
  ['pagoda.js a page of HTML', (f) => writeFileSync(join(f, 'pagoda.js'), PORTAL), NOLOAD],
  ['no page.js', (f) => rmSync(join(f, 'page.js')), NOLOAD],
  ['page.js cut short', (f) => cut(f, 'page.js'), NOLOAD],
  ['page.js cut before its last statement', (f) => cut(f, 'page.js', '\nwindow.'), NOLOAD],
  ['page.js a page of HTML', (f) => writeFileSync(join(f, 'page.js'), PORTAL), NOLOAD],
];

test('a game file that fails to load gives one sentence and Try again, which loads the game once it is back', async () => {
  const folder = copy('spoilt');
  const run = await start(folder);
  try {
    for (const [name, spoil, sentence] of failures) {
      spoil(folder);
      const { page, errors } = await open(run.browser, run.server.url);
      await waitstatus(page, sentence).catch(async (e) => { throw new Error(`${name}: ${e.message}, status '${await statustext(page)}'`); });
      assert.equal(await statustext(page), sentence, name);
      assert.equal(await page.$eval('#again', (b) => [b.textContent, b.classList.contains('hidden')].join()), 'Try again,false', name);
      // Every button is off and does nothing, without a page error.
      assert.deepEqual(await page.$$eval('#buttons button', (all) => all.filter((b) => !b.disabled).map((b) => b.textContent)), [], name);
      for (const button of await page.$$('#buttons button')) await button.evaluate((b) => b.click());
      await page.focus('#screen');
      await page.keyboard.press('Enter');
      assert.equal(await framecount(page), 0, name);
      // The files back in place, Try again plays.
      cpSync(site, folder, { recursive: true });
      await Promise.all([page.waitForNavigation(), page.click('#again')]);
      await settle(page, 1);
      assert.equal(await statustext(page), '', name);
      assert.deepEqual(errors.filter((e) => !e.startsWith('Failed to load resource')), [], name);
      await page.close();
    }
  } finally {
    await run.stop();
  }
});

// A later picture that is not the one this build lists (a newer build put
// on the server meanwhile, or a file spoilt on the way) is not taken: the
// key that asked for it finds no such tile set, as the game does with any
// missing file, and the page says once how to have them all.
const foreign = [
  ['of another size', (bytes) => bytes.subarray(0, bytes.length - 1)],
  ['of the same size', (bytes) => { const b = Buffer.from(bytes); b[b.length >> 1] ^= 1; return b; }],
];
test('a later picture of another build is refused, and the page says so', async () => {
  const folder = copy('foreign');
  const run = await start(folder);
  const original = readFileSync(join(site, 'data', 'tiles1.pcx'));
  try {
    for (const [how, change] of foreign) {
      writeFileSync(join(folder, 'data', 'tiles1.pcx'), change(original));
      const { page, errors, warnings } = await open(run.browser, run.server.url);
      await settle(page, 1);
      await page.click('#buttons button[data-input="tiles"]');
      await page.waitForFunction(() => /\ntiles 0\n/.test(localStorage.getItem('pagoda-game')));
      assert.equal(await statustext(page), 'Some of the game\'s pictures could not be loaded; reload the page to have them all.', how);
      assert.ok(warnings.includes('Pagoda: data/tiles1.pcx is not this build\'s picture'), `${how}: ${warnings.join(' | ')}`);
      assert.deepEqual(errors, [], how);
      await page.close();
    }
  } finally {
    await run.stop();
  }
});

test('on a slow link the page shows how far loading has come', async () => {
  const run = await start();
  try {
    const { page, errors } = await open(run.browser, 'about:blank');
    await page.emulateNetworkConditions({ download: 150 * 1024, upload: 150 * 1024, latency: 40 });
    await page.evaluateOnNewDocument(() => {
      window.pagodaseen = [];
      setInterval(() => {
        const s = document.getElementById('loadingtext');
        const bar = document.getElementById('progress');
        const text = s && bar && !bar.classList.contains('hidden') ? s.textContent : '';
        if (text && !window.pagodaseen.includes(text)) window.pagodaseen.push(text);
      }, 50);
    });
    await page.goto(run.server.url);
    // A button pressed while the game loads does nothing.
    await page.click('#buttons button[data-input="undo"]');
    await settle(page, 1);
    const seen = await page.evaluate(() => window.pagodaseen);
    assert.ok(seen.length >= 3, `progress shown: ${JSON.stringify(seen)}`);
    for (const text of seen) assert.match(text, /^Loading the game: \d+ KB$/);
    assert.equal(await page.$eval('#progress', (p) => p.classList.contains('hidden')), true, 'the bar gone once loaded');
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await run.stop();
  }
});

// The worker written again for the files of the folder, as the build does.
function reworker(folder) {
  const files = readFileSync(join(folder, 'sw.js'), 'utf8').match(/const FILES = \[(.*)\];/)[1]
    .split(', ').map((f) => f.slice(1, -1)).filter((f) => f !== './');
  execFileSync('cmake', [`-DSOURCE=${join(source, 'web')}`, `-DSITE=${folder}`, `-DFILES=${files.join(',')}`,
    '-P', join(source, 'web', 'worker.cmake')]);
}

// The build marked in the page's head, or null for the first.
const build = (page) => page.evaluate(() => document.querySelector('meta[name=build]')?.content ?? null);

// The worker controls the page and its cache holds every file it lists.
async function kept(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || !navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.length === 1;
  }, { timeout: 20000, polling: 200 });
  return page.evaluate(async () => (await caches.keys())[0]);
}

test('the page installs, plays offline once visited, and takes a new build on the next visit', async () => {
  const folder = copy('app');
  const run = await start(folder);
  let server = run.server;
  try {
    // The browser's own profile, as an installing browser has.
    const page = await run.browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => typeof Module === 'object' && Module._webremoved && Module._webremoved() === 0);
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const first = await kept(page);
    assert.match(first, /^pagoda-[0-9a-f]{16}$/);
    // The server stopped, a reload plays.
    const port = server.address().port;
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await page.reload();
    await page.waitForFunction(() => Module._webremoved && document.getElementById('status').textContent === '');
    const faces = await page.evaluate(() => Module._webface(0));
    assert.ok(faces >= 0, 'a deal offline');
    // Every picture kept, those the page fetches after its first frame too.
    for (const input of ['tiles', 'tiles', 'background', 'background', 'background', 'background']) {
      await page.click(`#buttons button[data-input="${input}"]`);
    }
    await page.waitForFunction(() => /\ntiles 2\n(.*\n)*background 3\n/.test(localStorage.getItem('pagoda-game')));
    // A new build on the server: the next visit still plays the kept one
    // while the new one is fetched, and the visit after plays the new one,
    // the old build's cache gone with the last page loaded from it, and so
    // is one kept by a worker from before builds' caches held their time.
    await page.evaluate(async () => (await caches.open('pagoda-0123456789abcdef')).put('index.html', new Response('old')));
    writeFileSync(join(folder, 'index.html'), readFileSync(join(folder, 'index.html'), 'utf8')
      .replace('<title>Pagoda</title>', '<title>Pagoda</title><meta name="build" content="2">'));
    reworker(folder);
    const { serve } = await import('../../tools/webserve.mjs');
    server = await serve(folder, port);
    await page.reload();
    assert.equal(await build(page), null);
    await page.waitForFunction(async (old) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return (await caches.keys()).join() !== old && !registration.installing && !registration.waiting;
    }, { timeout: 20000, polling: 200 }, first);
    await page.reload();
    assert.equal(await build(page), '2');
    const second = await kept(page);
    assert.notEqual(second, first);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    server.close();
    await run.stop().catch(() => {});
  }
});

// A build marked `name` in the three files a load runs: index.html in its
// head, page.js and pagoda.js each in a global of its own.
function marked(name) {
  const folder = copy(`build-${name}`);
  const add = (file, edit) => writeFileSync(join(folder, file), edit(readFileSync(join(folder, file), 'utf8')));
  add('index.html', (t) => t.replace('<title>Pagoda</title>', `<title>Pagoda</title><meta name="build" content="${name}">`));
  add('page.js', (t) => `${t}\nwindow.pagodapagejs = '${name}';\n`);
  add('pagoda.js', (t) => `${t}\nwindow.pagodagamejs = '${name}';\n`);
  reworker(folder);
  return folder;
}

// The builds the three files of the page's load came from, and those its
// fetches of page.js and pagoda.js get now.
const builds = (page) => page.evaluate(async () => {
  const later = async (file) => (await (await fetch(file)).text()).match(/window\.pagoda\w+js = '(\w+)'/)[1];
  return [document.querySelector('meta[name=build]').content, window.pagodapagejs, window.pagodagamejs,
          await later('page.js'), await later('pagoda.js')].join();
});

test('with a new build put on the server, every file of a load comes from one build, and later fetches too', async () => {
  const a = marked('A'), b = marked('B');
  // The server's folder is a link to one build, put in place at once: a
  // worker that installs while a build is copied file by file would keep
  // some of each.
  const live = join(dir, 'live');
  const put = (folder) => {
    rmSync(live + '.new', { force: true });
    symlinkSync(folder, live + '.new');
    renameSync(live + '.new', live);
  };
  rmSync(live, { recursive: true, force: true });
  put(a);
  const run = await start(live);
  try {
    const page = await run.browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.evaluateOnNewDocument(() => {
      navigator.serviceWorker.addEventListener('controllerchange', () => { window.pagodataken = true; });
    });
    await page.goto(run.server.url);
    await kept(page);
    // Each trial: the other build put on the server while the page plays
    // the one in force, then a load, during which the other build's
    // worker takes over.
    let serving = 'A';
    for (let trial = 1; trial <= 8; trial++) {
      serving = serving === 'A' ? 'B' : 'A';
      put(serving === 'A' ? a : b);
      // A load here also installs the other build's worker, which fetches
      // every file anew: on a machine of two cores busy with the rest of
      // the suite one took more than half a minute, so the waits are long,
      // and one that runs out says what the page showed.
      await page.reload({ timeout: 120000 });
      await page.waitForFunction(() => typeof Module === 'object' && Module._webremoved && Module._webremoved() === 0,
        { timeout: 120000 }).catch(async (e) => {
        const status = await page.evaluate(() => document.getElementById('status')?.textContent);
        throw new Error(`trial ${trial}, ${serving} put on the server: the game did not start (status "${status}"): ${e.message}`);
      });
      const loaded = await page.evaluate(() => document.querySelector('meta[name=build]').content);
      await page.waitForFunction(async () => window.pagodataken &&
        !(await navigator.serviceWorker.getRegistration()).installing, { timeout: 60000, polling: 100 });
      assert.equal(await builds(page), Array(5).fill(loaded).join(), `trial ${trial}, ${serving} put on the server`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await run.stop();
  }
});
