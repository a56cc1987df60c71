// webserve.mjs -- a small static web server for the built page: the files of
// one folder on 127.0.0.1, with the types a browser needs for WebAssembly,
// gzip-compressed for a browser that takes it, as static hosts send them.
// tools/web runs it; the page's tests start and stop it from their code.
// Usage: node tools/webserve.mjs FOLDER [PORT]   (PORT 0 or none: any free one)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Compressed once for each content of a file, as a host compresses ahead.
const gzipped = new Map();
function compressed(file, body) {
  const known = gzipped.get(file);
  if (known && known.raw.equals(body)) return known.gz;
  const gz = gzipSync(body, { level: 9 });
  gzipped.set(file, { raw: body, gz });
  return gz;
}

// Resolves to the running server; its address is server.url.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      let body = await readFile(file);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = compressed(file, body);
        headers['Content-Encoding'] = 'gzip';
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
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
