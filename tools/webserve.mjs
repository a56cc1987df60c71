// webserve.mjs -- a small static web server for the built page: the files of
// one folder on 127.0.0.1, with the types a browser needs for WebAssembly
// and a web app, gzip-compressed for a browser that takes it, and with the
// validators and caching headers a static host sends: every response may be
// kept but is checked again before use (ETag, Last-Modified, 304), so a new
// build is seen at once. Nothing outside the folder is ever served.
// tools/web runs it; the page's tests start and stop it from their code.
// Usage: node tools/webserve.mjs FOLDER [PORT]   (PORT 0 or none: any free one)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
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

// Compressed once for each content of a file, as a host compresses ahead.
const gzipped = new Map();
function compressed(file, body) {
  const known = gzipped.get(file);
  if (known && known.raw.equals(body)) return known.gz;
  const gz = gzipSync(body, { level: 9 });
  gzipped.set(file, { raw: body, gz });
  return gz;
}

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
  const server = createServer(async (request, response) => {
    const file = filefor(root, new URL(request.url, 'http://x').pathname);
    if (!file) {
      response.writeHead(403).end();
      return;
    }
    try {
      const [raw, info] = await Promise.all([readFile(file), stat(file)]);
      const tag = 'W/"' + createHash('sha256').update(raw).digest('base64url').slice(0, 22) + '"';
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': tag,
        'Last-Modified': info.mtime.toUTCString(),
        'Vary': 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      let body = raw;
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = compressed(file, raw);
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
