// SPDX-License-Identifier: MIT
// Serves a folder on 127.0.0.1 only, as a static host would, and prints its
// address: the built page for scripts/web.sh.
//   node scripts/web_serve.mjs FOLDER [PORT]
// PORT 0, or one in use, takes any free port.

import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.zip': 'application/zip',
};

const folder = resolve(process.argv[2] || '.');
const wanted = Number(process.argv[3] ?? 8080);

function fileFor(urlPath) {
  const path = normalize(decodeURIComponent(urlPath));
  let file = join(folder, path);
  if (file !== folder && !file.startsWith(folder + sep)) return null;
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

const server = createServer((request, response) => {
  const file = fileFor(new URL(request.url, 'http://127.0.0.1').pathname);
  if (!file || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(file ? 405 : 404, { 'content-type': 'text/plain' }).end(file ? 'GET only\n' : 'not found\n');
    return;
  }
  response.writeHead(200, {
    'content-type': kTypes[extname(file)] || 'application/octet-stream',
    'cache-control': 'no-cache',
    'x-content-type-options': 'nosniff',
  });
  if (request.method === 'HEAD') response.end();
  else createReadStream(file).pipe(response);
});

function listen(port) {
  server.once('error', (error) => {
    if (error.code === 'EADDRINUSE' && port !== 0) listen(0);
    else throw error;
  });
  server.listen(port, '127.0.0.1', () => {
    console.log(`The page: http://127.0.0.1:${server.address().port}/  (Ctrl-C stops it)`);
  });
}
listen(wanted);
