// webserve.mjs -- a small static web server for the built page: the files of
// one folder on 127.0.0.1, with the types a browser needs for WebAssembly
// and a web app, gzip-compressed for a browser that takes it, and with the
// validators and caching headers a static host sends: every response may be
// kept but is checked again before use (ETag, Last-Modified, 304), so a new
// build is seen at once. Nothing outside the folder is ever served, a
// request that names no address is answered 400, and a client that asks
// much and reads nothing holds little.
// tools/web runs it; the page's tests start and stop it from their code.
// Usage: node tools/webserve.mjs FOLDER [PORT]   (PORT 0 or none: any free one)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// What is served of a file: its bytes, their validator and, once asked
// for, their gzip, read once for each version of the file (its size, times
// and inode) and shared by every answer that sends it.
const contents = new Map();
function content(file) {
  const info = statSync(file);
  const version = [info.size, info.mtimeMs, info.ctimeMs, info.ino].join();
  let known = contents.get(file);
  if (!known || known.version !== version) {
    const raw = readFileSync(file);
    known = { version, raw, modified: info.mtime.toUTCString(),
              tag: 'W/"' + createHash('sha256').update(raw).digest('base64url').slice(0, 22) + '"' };
    contents.set(file, known);
  }
  return known;
}
const gzipped = (known) => (known.gz ??= gzipSync(known.raw, { level: 9 }));

// The file a request path names inside root, or null when it names none
// there: paths that do not decode, or lead out of the folder (to it, a
// parent, or a sibling whose name starts with the folder's). Names the
// file system refuses (a NUL, too long) fail to read, as a missing file.
export function filefor(root, urlpath) {
  let path;
  try {
    path = decodeURIComponent(urlpath);
  } catch {
    return null;
  }
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  return file.startsWith(root + sep) ? file : null;
}

// Resolves to the running server; its address is server.url.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  // Each request is answered within its own turn, with bytes already held:
  // then node's server stops reading a connection whose answers wait unsent
  // (once they pass the socket's high-water mark), so a client that sends
  // many requests and reads nothing holds a few answers, each the file's
  // one copy.
  const server = createServer((request, response) => {
    let path;
    try {
      path = new URL(request.url, 'http://x').pathname;
    } catch {
      // A target that is no address at all ('//', 'http://[').
      response.writeHead(400).end();
      return;
    }
    const file = filefor(root, path);
    if (!file) {
      response.writeHead(403).end();
      return;
    }
    let known;
    try {
      known = content(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': known.tag,
      'Last-Modified': known.modified,
      'Vary': 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === known.tag) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = known.raw;
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipped(known);
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((done, fail) => {
    server.on('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      done(server);
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (!process.argv[2]) {
    console.error('usage: node tools/webserve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(process.argv[2], Number(process.argv[3] || 0));
  console.log(`Pagoda is at ${server.url} (Ctrl+C stops the server)`);
}
