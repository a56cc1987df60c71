// serve.test.mjs -- the local web server: the site's files with the types
// and validators a static host sends, and nothing from outside the folder
// for any path a hostile client may send.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../tools/webserve.mjs';

// A folder "site" beside a sibling "site2" and a file in their parent, each
// holding a secret the server must never send.
let top, server;
before(async () => {
  top = mkdtempSync(join(tmpdir(), 'pagoda-serve-'));
  mkdirSync(join(top, 'site', 'sub'), { recursive: true });
  mkdirSync(join(top, 'site2'));
  writeFileSync(join(top, 'site', 'index.html'), '<p>page</p>');
  writeFileSync(join(top, 'site', 'sub', 'a.js'), 'a');
  writeFileSync(join(top, 'site2', 'secret.txt'), 'secret');
  writeFileSync(join(top, 'secret.txt'), 'secret');
  server = await serve(join(top, 'site'));
});
after(() => {
  server.close();
  rmSync(top, { recursive: true, force: true });
});

// The raw request, path as given (no client tidies it), and the answer.
function get(path, headers = {}) {
  return new Promise((done, fail) => {
    const r = request({ host: '127.0.0.1', port: server.address().port, path, headers }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body }));
    });
    r.on('error', fail);
    r.end();
  });
}

test('paths out of the folder, hidden or mangled, are refused', async () => {
  const hostile = [
    '/../secret.txt',
    '/..%2Fsecret.txt',
    '/..%2fsite2%2Fsecret.txt',
    '/%2E%2E/secret.txt',
    '/%2e%2e%2fsite2/secret.txt',
    '/sub/../../secret.txt',
    '/sub/%2E%2E%2F%2E%2E%2Fsecret.txt',
    '/..\\secret.txt',
    '/..%5Csite2%5Csecret.txt',
    '/index.html%00.png',
    '/%00',
    '/%E0%A4%A',
    '/' + 'a/'.repeat(2000) + 'index.html',
    '/%2e%2e',
  ];
  for (const path of hostile) {
    const got = await get(path);
    // Refused, or (where the address's own rules fold the dots away) the page.
    const ok = got.status === 403 || got.status === 404 || (got.status === 200 && got.body === '<p>page</p>');
    assert.ok(ok, `${path.slice(0, 60)}: status ${got.status}, ${got.body.slice(0, 20)}`);
  }
});

test('the site\'s files come with their types and validators, and a known one is not sent again', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8', '<p>page</p>'],
    ['/index.html', 200, 'text/html; charset=utf-8', '<p>page</p>'],
    ['/sub/a.js', 200, 'text/javascript; charset=utf-8', 'a'],
    ['/sub/%61.js', 200, 'text/javascript; charset=utf-8', 'a'],
    ['/missing.js', 404, 'text/plain', 'not found\n'],
  ];
  for (const [path, status, type, body] of cases) {
    const got = await get(path);
    assert.equal(got.status, status, path);
    assert.equal(got.headers['content-type'], type, path);
    assert.equal(got.body, body, path);
    if (status !== 200) continue;
    assert.equal(got.headers['cache-control'], 'no-cache', path);
    assert.ok(got.headers['last-modified'], path);
    const again = await get(path, { 'If-None-Match': got.headers.etag });
    assert.equal(again.status, 304, `${path} with its ETag`);
    assert.equal(again.body, '', path);
  }
});
