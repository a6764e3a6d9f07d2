// SPDX-License-Identifier: MIT
// What the engine's tests share: the engine's sources and built files served
// on 127.0.0.1, Debian's Chromium driven headless, a page that holds the
// engine, and the command line's documents to compare with.

import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../tools/chromium.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const engineSources = join(root, 'web', 'src', 'engine');
export const engineBuild = resolve(process.env.JPEG_TO_PDF_WEB_ENGINE_DIR || join(root, 'build', 'web-engine'));
export const cli = process.env.JPEG_TO_PDF_CLI || join(root, 'build', 'cli', 'cli', 'jpeg-to-pdf-cli');

const kTypes = { '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html' };

// The test page: an input to hand files in, and the engine on globalThis.
const kPage = `<!doctype html><meta charset="utf-8"><title>engine</title>
<input type="file" id="files" multiple>
<script type="module">
import * as engine from "./engine/engine.js";
globalThis.engineModule = engine;
globalThis.engine = await engine.createEngine();
document.body.dataset.ready = "true";
</script>`;

// The same page with the engine's built files inlined, as the one-file page
// has them, and a policy that lets it fetch nothing: the worker must start
// from a blob: URL and take the WebAssembly it is handed.
function inlinedPage() {
  const files = {};
  for (const name of ['engine-worker.js', 'engine-core.wasm']) files[name] = readFileSync(join(engineBuild, name)).toString('base64');
  return kPage
    .replace('<meta charset="utf-8">', `<meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; worker-src blob:; connect-src 'none'">`)
    .replace('await engine.createEngine()', `await engine.createEngine({ inlinedFiles: ${JSON.stringify(files)} })`);
}

// Serves the page, the engine's sources and its built files, on 127.0.0.1 only.
function serve() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    if (path === '/' || path === '/index.html') {
      response.writeHead(200, { 'content-type': 'text/html' }).end(kPage);
      return;
    }
    if (path === '/inlined.html') {
      response.writeHead(200, { 'content-type': 'text/html' }).end(inlinedPage());
      return;
    }
    // The inlined page may fetch only the engine's own modules.
    if (request.headers.referer?.endsWith('/inlined.html') && /^\/engine\/engine-(worker\.js|core\.wasm)$/.test(path)) {
      response.writeHead(403).end();
      return;
    }
    if (path === '/favicon.ico') {
      response.writeHead(204).end();
      return;
    }
    const name = normalize(path).replace(/^\/engine\//, '');
    const file = [join(engineBuild, name), join(engineSources, name)].find(
      (candidate) => path.startsWith('/engine/') && !name.includes('..') && existsSync(candidate) && statSync(candidate).isFile());
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': kTypes[extname(file)] || 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolvePromise) => {
    server.listen(0, '127.0.0.1', () => resolvePromise(server));
  });
}

// Why the engine's tests cannot run here, or false; with
// JPEG_TO_PDF_WEB_REQUIRE_ENGINE=1 (scripts/web_test.sh) nothing may be missing.
export function missing() {
  let why = false;
  if (!existsSync(join(engineBuild, 'engine-worker.js'))) why = `no engine built in ${engineBuild} (cmake --preset web)`;
  else if (!existsSync(cli)) why = `no command-line program at ${cli}`;
  if (why && process.env.JPEG_TO_PDF_WEB_REQUIRE_ENGINE === '1') throw new Error(why);
  return why;
}

export function temporaryFolder(t) {
  const dir = mkdtempSync(join(tmpdir(), 'jpeg-to-pdf-engine-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// A browser with an empty profile on the engine's test page (inlined: the
// one with the engine's files inlined); ends with the test.
export async function openEngine(t, { inlined = false } = {}) {
  const { browser, close } = await launchChromium();
  const server = await serve();
  t.after(async () => {
    await close();
    await new Promise((done) => server.close(done));
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  t.after(() => {
    if (errors.length) throw new Error(`the page threw: ${errors.join('; ')}`);
  });
  page.on('request', (request) => {
    if (inlined && /engine-(worker\.js|core\.wasm)$/.test(request.url())) errors.push(`fetched ${request.url()}`);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/${inlined ? 'inlined.html' : ''}`);
  await page.waitForSelector('body[data-ready="true"]');
  return page;
}

// Hands files to the page's input, as a person picking them: the page's
// globalThis.picked holds the Files, in order.
export async function pick(page, paths) {
  const input = await page.$('#files');
  await page.evaluate(() => { document.querySelector('#files').value = ''; });
  await input.uploadFile(...paths);
  await page.evaluate(() => { globalThis.picked = [...document.querySelector('#files').files]; });
}

// The engine's document for the picked files: {ok, bytes (Buffer)} or the engine's failure.
export async function engineDocument(page, { layout = {}, info = {}, turns = [] } = {}) {
  const answer = await page.evaluate(async (layout, info, turns) => {
    const pages = globalThis.picked.map((file, k) => ({ file, turn: turns[k] || 0 }));
    const made = await globalThis.engine.makePdf(pages, layout, info);
    if (!made.ok) return made;
    const bytes = new Uint8Array(await made.blob.arrayBuffer());
    let text = '';
    for (let k = 0; k < bytes.length; k += 0x8000) text += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
    return { ok: true, pages: made.pages, base64: btoa(text) };
  }, layout, info, turns);
  if (answer.ok) answer.bytes = Buffer.from(answer.base64, 'base64');
  return answer;
}

// The SHA-256 of the engine's document for the picked files, for documents
// too large to hand over whole: {ok, sha256, size} or the engine's failure.
export async function engineDigest(page, { layout = {}, info = {}, turns = [] } = {}) {
  return page.evaluate(async (layout, info, turns) => {
    const pages = globalThis.picked.map((file, k) => ({ file, turn: turns[k] || 0 }));
    const made = await globalThis.engine.makePdf(pages, layout, info);
    if (!made.ok) return made;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await made.blob.arrayBuffer()));
    return { ok: true, size: made.blob.size, sha256: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('') };
  }, layout, info, turns);
}

export function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// The command line's document and report: {status, bytes|null, problems: [{index, reason}]}.
export function cliDocument(dir, photos, options = [], env = {}) {
  const out = join(dir, `cli-${process.hrtime.bigint()}.pdf`);
  const run = spawnSync(cli, ['--json', ...options, '-o', out, '--', ...photos], { env: { ...process.env, ...env }, encoding: 'utf8', maxBuffer: 1 << 28 });
  const report = JSON.parse(run.stdout || '{}');
  const bytes = existsSync(out) ? readFileSync(out) : null;
  return { status: run.status, bytes, report, path: out };
}
