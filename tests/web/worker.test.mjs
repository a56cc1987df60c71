// worker.test.mjs -- the offline worker (web/sw.js.in) of two builds at
// once, in node, over a cache storage, a client list and the site's locks of
// the test's own, so that the one order of events that a browser seldom
// gives can be given every time: a newer build's worker tidying while an
// older one answers a page no other page of its build is open beside.
// Whichever comes first, the page's files all come from one build, kept:
// the server is out of reach.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

import { source } from './harness.mjs';

const BASE = 'http://127.0.0.1/';
// The page itself is kept as './', as the build lists it first.
const FILES = ['./', 'pagoda.js'];

// Cache storage as a browser keeps it: a dropped cache stays usable by whoever
// holds it, but is no longer kept.
const href = (request) => new URL(typeof request === 'string' ? request : request.url, BASE).href;
class Cache {
  constructor() { this.entries = new Map(); }
  async put(request, response) { this.entries.set(href(request), await response.text()); }
  async match(request) {
    const url = new URL(href(request));
    url.search = '';
    const text = this.entries.get(url.href);
    return text === undefined ? undefined : new Response(text);
  }
  async keys() { return [...this.entries.keys()].map((url) => ({ url })); }
  async delete(request) { return this.entries.delete(href(request)); }
}
function storage() {
  const kept = new Map();
  const storage = {
    async open(name) {
      if (!kept.has(name)) kept.set(name, new Cache());
      return kept.get(name);
    },
    async has(name) { return kept.has(name); },
    async keys() { return [...kept.keys()]; },
    async delete(name) { return kept.delete(name); },
  };
  return storage;
}
// The site's locks, shared by its workers: one holder of a name at a time.
function sitelocks() {
  const queues = new Map();
  return {
    request(name, work) {
      const before = queues.get(name) || Promise.resolve();
      const run = before.then(() => work());
      queues.set(name, run.catch(() => {}));
      return run;
    },
  };
}

// Build `name`'s worker, made at `time`, its files in its cache as its
// install leaves them, over the shared storage, clients and locks; its own
// cache takes `slow` turns of node's event loop to open for it.
async function worker(name, time, shared, slow = 0) {
  const text = readFileSync(join(source, 'web', 'sw.js.in'), 'utf8')
    .replace('@CONTENT@', name).replace('@FILES@', FILES.map((f) => `'${f}'`).join(', '));
  const handlers = {};
  const self = {
    addEventListener: (type, handler) => { handlers[type] = handler; },
    skipWaiting: async () => {},
    clients: { get: async (id) => ((shared.ask ? await shared.ask(id) : shared.open.has(id)) ? { id } : undefined), claim: async () => {} },
    navigator: { locks: shared.locks },
  };
  class Request { constructor(url) { this.url = new URL(url, BASE).href; } }
  const caches = { ...shared.caches, async open(cache) {
    const opened = await shared.caches.open(cache);
    for (let k = cache === `pagoda-${name}` ? slow : 0; k > 0; k--) await new Promise((done) => setImmediate(done));
    return opened;
  } };
  const context = vm.createContext({ self, caches, Request, Response, URL, fetch: async () => { throw new TypeError('offline'); },
                                     encodeURIComponent, decodeURIComponent, Date, Number, String, Promise });
  vm.runInContext(text, context);
  const cache = await shared.caches.open(`pagoda-${name}`);
  await cache.put({ url: 'pagoda-made' }, new Response(String(time)));
  for (const file of FILES) await cache.put({ url: file }, new Response(`${file === './' ? 'index.html' : file} of ${name}`));
  // An event's answer, and everything it asked to be waited for.
  const dispatch = async (type, fields) => {
    const waits = [];
    let answer;
    handlers[type]({ ...fields, waitUntil: (p) => waits.push(p), respondWith: (p) => { answer = p; } });
    const text = answer && await (await answer).text();
    await Promise.all(waits);
    return text;
  };
  return {
    activate: () => dispatch('activate', {}),
    navigate: (id) => dispatch('fetch', { request: { method: 'GET', mode: 'navigate', url: BASE }, resultingClientId: id }),
    get: (id, file) => dispatch('fetch', { request: { method: 'GET', mode: 'no-cors', url: BASE + file }, clientId: id }),
  };
}

// Build a's worker answers a page while build b's takes over and tidies,
// and no page of a is open: a's cache is slow to open, so that b's tidying
// comes in between unless the two are kept apart.
test('a page answered by an older build\'s worker while a newer one tidies gets all its files from one build', async () => {
  for (const [order, slow] of [['a first', 0], ['a first', 2], ['a first', 8], ['b first', 0], ['b first', 2], ['b first', 8]]) {
    const shared = { caches: storage(), locks: sitelocks(), open: new Set() };
    const a = await worker('a', 1, shared, slow), b = await worker('b', 2, shared);
    shared.open.add('page');
    const page = order === 'a first' ? (await Promise.all([a.navigate('page'), b.activate()]))[0]
                                     : (await Promise.all([b.activate(), a.navigate('page')]))[1];
    // The page's other files come from b's worker, which controls it now.
    const script = await b.get('page', 'pagoda.js');
    assert.equal(script.replace('pagoda.js', 'index.html'), page, `${order}, a's cache opening in ${slow} turns: ${page}, then ${script}`);
    // And a later tidying keeps that build while the page is open.
    await b.activate();
    assert.equal(await b.get('page', 'pagoda.js'), script, `${order}, a's cache opening in ${slow} turns: after another tidying`);
  }
});

// A reload: build b's page replaces build a's last page. The tidying its
// navigation starts looks at a's page while it is still open, then waits for
// the new page to open; the old page closes meanwhile, and the new page's
// script asks for a tidying while that one still runs. a's cache must go all
// the same, by a tidying after it.
test('a tidying asked for while another runs is run once more, so the build of a page closed meanwhile goes', async () => {
  const shared = { caches: storage(), locks: sitelocks(), open: new Set(['old']) };
  const a = await worker('a', 1, shared), b = await worker('b', 2, shared);
  await a.navigate('old');
  shared.ask = async (id) => {
    const open = shared.open.has(id);
    if (id === 'old') shared.open.delete('old');  // it closes right after it was seen
    if (id === 'new') for (let k = 0; k < 20; k++) await new Promise((done) => setImmediate(done));
    return open || id === 'new';
  };
  const [page, script] = await Promise.all([b.navigate('new'), b.get('new', 'pagoda.js')]);
  assert.deepEqual([page, script], ['index.html of b', 'pagoda.js of b']);
  assert.deepEqual(await shared.caches.keys(), ['pagoda-b']);
});
