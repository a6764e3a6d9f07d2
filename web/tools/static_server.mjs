// SPDX-License-Identifier: MIT
// A static file server on 127.0.0.1 only, as a static host serves the site: for trying it
// (scripts/web.sh) and for its tests; it remembers every path asked for. Run alone,
//   node web/tools/static_server.mjs DIR [PORT]
// serves DIR and prints its address; PORT 0, or one in use, takes any free port.

import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.zip': 'application/zip',
};

// The file of dir a request's path names, or null when there is none (or it is outside dir).
function fileFor(base, urlPath) {
  let file = normalize(join(base, decodeURIComponent(urlPath)));
  if (file !== base && !file.startsWith(base + sep)) return null;
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Serves dir on port (0: any free one; one in use falls back to any); answers
// { url, requests, missing, close() } once listening.
export function serveFolder(dir, port = 0) {
  const base = resolve(dir);
  const requests = [];
  const missing = []; // paths asked for that the folder does not hold
  const server = createServer((request, response) => {
    requests.push(request.url);
    const file = fileFor(base, new URL(request.url, 'http://x').pathname);
    if (!file) {
      missing.push(request.url);
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { 'Content-Type': 'text/plain', Allow: 'GET, HEAD' }).end('GET only\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': statSync(file).size,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', (error) => {
      if (error.code === 'EADDRINUSE' && port !== 0) serveFolder(dir, 0).then(resolvePromise, reject);
      else reject(error);
    });
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolvePromise({
        url,
        requests,
        missing,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
      });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const served = await serveFolder(process.argv[2] || '.', Number(process.argv[3] ?? 0));
  console.log(`The page: ${served.url}  (Ctrl-C stops it)`);
}
