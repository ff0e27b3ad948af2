// SPDX-License-Identifier: GPL-3.0-or-later
// A static file server on localhost, as any static host serves the site: the files as
// they are, with their types, gzip when the browser asks for it (with gzip: true), and
// an ETag from the file's size and time, so that a copy the browser holds is
// revalidated ("304 Not Modified") rather than sent again.
//   node serve.mjs DIR [PORT]
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PassThrough } from 'node:stream';
import { createGzip } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.ics': 'text/calendar; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.jpg': 'image/jpeg',
  '.gz': 'application/gzip',
};

// sent(path, bytes): called for each response with the bytes of its body as sent.
export function serve(dir, { port = 0, gzip = false, sent = null } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    let file = path.join(root, pathname.endsWith('/') ? `${pathname}index.html` : pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let info;
    try {
      if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
      info = await stat(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache',
      ETag: etag };
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers).end();
      return;
    }
    const zipped = gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
    if (zipped) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    const body = createReadStream(file);
    let bytes = 0;
    const counted = new PassThrough();
    counted.on('data', (chunk) => { bytes += chunk.length; });
    counted.on('end', () => sent?.(pathname, bytes));
    (zipped ? body.pipe(createGzip({ level: 9 })) : body).pipe(counted).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir = '.', port = '8000'] = process.argv.slice(2);
  const { url } = await serve(dir, { port: Number(port), gzip: true });
  console.log(`serving ${path.resolve(dir)} at ${url}`);
}
