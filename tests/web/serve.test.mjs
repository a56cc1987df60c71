// serve.test.mjs -- the local web server: the site's files with the types
// and validators a static host sends, nothing from outside the folder for
// any path a hostile client may send, a 400 for a target that is no
// address, and little held for clients that ask much and read nothing.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execPath } from 'node:process';
import { fileURLToPath } from 'node:url';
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

// The server as tools/web runs it, in a process of its own, on a folder
// holding `big` (bytes that do not compress); stopped by the test.
async function running(folder) {
  const child = spawn(execPath, [fileURLToPath(new URL('../../tools/webserve.mjs', import.meta.url)), folder], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const port = await new Promise((done, fail) => {
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) done(Number(m[1]));
    });
    child.on('exit', (code) => fail(new Error(`the server ended with status ${code}`)));
  });
  return { child, port };
}

// The status line of the answer to a request sent as it is given ('' when
// the connection closes without one). The connection is left open for the
// answer, and closed by the server (Connection: close).
function raw(port, text) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    let got = '';
    socket.on('data', (chunk) => { got += chunk; });
    socket.on('end', () => done(got.split('\r\n')[0]));
    socket.on('error', fail);
    socket.write(text);
  });
}
const ask = (port, target) => raw(port, `GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);

test('a request target that is no address is answered 400, and the server goes on', async () => {
  const { child, port } = await running(join(top, 'site'));
  try {
    for (const target of ['//', '///', 'http://[', 'http://%zz/', 'https://', '//x:y/', 'http://x/index.html']) {
      const status = await ask(port, target);
      assert.equal(status, target === 'http://x/index.html' ? 'HTTP/1.1 200 OK' : 'HTTP/1.1 400 Bad Request', target);
      assert.equal(child.exitCode, null, `the server ended on ${target}`);
    }
    assert.equal(await ask(port, '/index.html'), 'HTTP/1.1 200 OK');
  } finally {
    child.kill();
  }
});

// The server's resident memory, from the kernel's account of the process.
function resident(pid) {
  return Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/)[1]) * 1024;
}

// Clients that send many requests for a large file in one go and read
// nothing: connections, and requests each (half of them taking gzip).
const floods = [
  [40, 20],
  [1, 50000],
];

test('clients that ask for a large file many times and read nothing hold little, and others are answered', async () => {
  const folder = join(top, 'big');
  mkdirSync(folder, { recursive: true });
  // 512 KiB that gzip cannot shrink: an answer with gzip is as large as one without.
  writeFileSync(join(folder, 'big.data'), randomBytes(512 * 1024));
  for (const [connections, each] of floods) {
    const name = `${connections} connection${connections > 1 ? 's' : ''} pipelining ${each} requests`;
    const { child, port } = await running(folder);
    const sockets = [];
    try {
      await ask(port, '/big.data');
      const before = resident(child.pid);
      const requests = 'GET /big.data HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n'.repeat(each / 2) +
                       'GET /big.data HTTP/1.1\r\nHost: x\r\n\r\n'.repeat(each / 2);
      for (let i = 0; i < connections; i++) {
        const socket = connect(port, '127.0.0.1');
        socket.on('error', () => {});
        socket.pause();
        socket.write(requests);
        sockets.push(socket);
      }
      // Until the server has taken all the requests it will take: none of
      // the connections' unsent bytes have changed for 300 ms.
      let unsent = '';
      for (let waited = 0; waited < 10000; waited += 300) {
        const now = sockets.map((socket) => socket.writableLength).join();
        if (now === unsent) break;
        unsent = now;
        await new Promise((done) => setTimeout(done, 300));
      }
      const grown = resident(child.pid) - before;
      assert.equal(await ask(port, '/big.data'), 'HTTP/1.1 200 OK', `${name}: another client is answered`);
      // The answers asked for are 400 MiB and 24 GiB.
      assert.ok(grown < 48 * 1024 * 1024, `${name}: the server grew by ${(grown / 1048576).toFixed(1)} MiB`);
      console.log(`${name}: the server grew by ${(grown / 1048576).toFixed(1)} MiB`);
    } finally {
      for (const socket of sockets) socket.destroy();
      child.kill();
    }
  }
});
