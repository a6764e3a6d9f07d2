// SPDX-License-Identifier: MIT
// What the page tests share: the built site served on 127.0.0.1, Debian's Chromium driven headless,
// photos made for the test, and a watch on every request the pages make.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium } from '../tools/chromium.mjs';
import { serveFolder } from '../tools/static_server.mjs';

export const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const root = resolve(webDir, '..');
export const built = resolve(process.env.JPEG_TO_PDF_WEB_BUILD || join(root, 'build', 'web'));
export const site = join(built, 'site');
export const onePage = join(built, 'jpeg-to-pdf.html');
export const cli = process.env.JPEG_TO_PDF_CLI || '';

// The engine is the library as WebAssembly once its build is in the site; before, a stand-in
// that makes no real document, and the tests that compare documents say why they skip.
export const realEngine = existsSync(join(site, 'src', 'engine')) && readdirSync(join(site, 'src', 'engine')).some((n) => n.endsWith('.wasm'));
const required = process.env.JPEG_TO_PDF_WEB_REQUIRE_ENGINE === '1';
export function needsEngine() {
  if (realEngine) return false;
  if (required) throw new Error('the site has no WebAssembly engine, and JPEG_TO_PDF_WEB_REQUIRE_ENGINE=1');
  return 'the site has the engine\'s stand-in, not the WebAssembly library';
}
export function needsCli() {
  return needsEngine() || (cli && existsSync(cli) ? false : 'JPEG_TO_PDF_CLI names no command-line program');
}

export function temporaryFolder(t) {
  const dir = mkdtempSync(join(tmpdir(), 'jpeg-to-pdf-web-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// A JPEG of width x height: the left half one colour, the right half another, so that a turn shows.
export function makeJpeg(path, { width = 64, height = 32, left = 'red', right = 'blue', orientation = 0, thumbnail = false, args = [] } = {}) {
  execFileSync('convert', ['-size', `${width / 2}x${height}`, `xc:${left}`, '-size', `${width / 2}x${height}`, `xc:${right}`, '+append', ...args, '-quality', '90', path]);
  if (thumbnail) {
    const small = `${path}.thumb.jpg`;
    execFileSync('convert', [path, '-resize', '32x32', small]);
    execFileSync('exiftool', ['-q', '-overwrite_original', `-ThumbnailImage<=${small}`, path]);
    rmSync(small);
  }
  if (orientation) execFileSync('exiftool', ['-q', '-overwrite_original', '-n', `-Orientation=${orientation}`, path]);
  return path;
}

// A browser with an empty profile, and a server of the built site; both end with the test.
export async function openBrowser(t, { language = 'en-US' } = {}) {
  const { browser, close } = await launchChromium({
    args: [`--lang=${language}`, `--accept-lang=${language}`],
    env: { LANGUAGE: language.replace('-', '_') },
  });
  const server = await serveFolder(site);
  const origin = new URL(server.url).origin;
  // Every request any page or worker makes, to check none leaves the page's origin.
  const foreign = [];
  const watch = (target) => {
    target.page?.().then((page) => page && page.on('request', (r) => noteRequest(r.url())));
  };
  const noteRequest = (url) => {
    if (!url.startsWith(origin) && !/^(blob|data|file|about|chrome-error):/.test(url)) foreign.push(url);
  };
  browser.on('targetcreated', watch);
  const session = await browser.target().createCDPSession();
  t.after(async () => {
    await close();
    await server.close();
    if (foreign.length) throw new Error(`requests left the page's origin: ${foreign.join(' ')}`);
    if (server.missing.length) throw new Error(`the page asked for files the site does not hold: ${server.missing.join(' ')}`);
  });
  return { browser, server, session, foreign, noteRequest };
}

// A page of the site (or url), its errors failing the test, ready once the page says so.
export async function openPage(t, opened, { url = opened.server.url, viewport = { width: 1200, height: 900 }, bypassCsp = false, savePicker = 'none', clock } = {}) {
  const page = await opened.browser.newPage();
  if (bypassCsp) await page.setBypassCSP(true);
  await page.setViewport(viewport);
  // Headless Chromium has the save picker but shows none: a page either lacks it (and downloads, as
  // a browser without one) or is handed the test's own, which keeps what is written to it.
  await page.evaluateOnNewDocument((picker) => {
    if (picker === 'none') {
      Object.defineProperty(window, 'showSaveFilePicker', { value: undefined });
      return;
    }
    window.savedByPicker = [];
    window.showSaveFilePicker = async ({ suggestedName }) => ({
      name: suggestedName,
      createWritable: async () => {
        const chunks = [];
        return new WritableStream({
          write(chunk) {
            if (picker === 'failing') throw new DOMException('The disk is full.', 'QuotaExceededError');
            chunks.push(chunk);
          },
          close() {
            window.savedByPicker.push(new Blob(chunks));
          },
        });
      },
    });
  }, savePicker);
  if (clock !== undefined) await stopClock(page, clock);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('request', (request) => opened.noteRequest(request.url()));
  t.after(() => {
    if (errors.length) throw new Error(`the page threw: ${errors.join('; ')}`);
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return page;
}

// The pages in the grid as their names with their turns ("a.jpg", "b.jpg@90").
export async function pagesOf(page) {
  return page.$$eval('#grid .tile', (tiles) =>
    tiles.map((tile) => {
      const turned = /(\d+)°/.exec(tile.textContent);
      return tile.querySelector('.name').textContent + (turned ? `@${turned[1]}` : '');
    }),
  );
}

export async function addByInput(page, paths, count) {
  const input = await page.$('#photo-input');
  const before = (await pagesOf(page)).length;
  await input.uploadFile(...paths);
  await page.waitForFunction((n) => document.querySelectorAll('#grid .tile').length >= n && !document.querySelector('#add-photos').disabled, {}, before + count);
}

// Drops files or folders on the page at (x, y), as a person dragging them from a file manager.
export async function drop(page, paths, at = { x: 600, y: 400 }) {
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  await page.mouse.dragEnter(at, data);
  await page.mouse.dragOver(at, data);
  await page.mouse.drop(at, data);
}

// The bytes the test's save picker was given, the nth time.
export async function savedByPicker(page, n = 0) {
  const text = await page.evaluate(async (i) => {
    const bytes = new Uint8Array(await window.savedByPicker[i].arrayBuffer());
    let binary = '';
    for (let j = 0; j < bytes.length; j += 0x8000) binary += String.fromCharCode(...bytes.subarray(j, j + 0x8000));
    return btoa(binary);
  }, n);
  return Buffer.from(text, 'base64');
}

// The next finished download into dir: its path.
export async function downloadsTo(opened, dir) {
  await opened.session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
  return () =>
    new Promise((resolvePromise, reject) => {
      const seen = (event) => {
        if (event.state === 'completed') {
          opened.session.off('Browser.downloadProgress', seen);
          resolvePromise(join(dir, event.guid));
        } else if (event.state === 'canceled') reject(new Error('the download was cancelled'));
      };
      opened.session.on('Browser.downloadProgress', seen);
    });
}

// The command line's document for the same photos, in the same order, with the same options.
// With epoch (seconds), the document's creation time where it records one (SOURCE_DATE_EPOCH).
export function cliDocument(dir, photos, options = [], { epoch } = {}) {
  const out = join(dir, `cli-${Date.now()}-${Math.random().toString(16).slice(2)}.pdf`);
  const env = { ...process.env };
  delete env.SOURCE_DATE_EPOCH;
  if (epoch !== undefined) env.SOURCE_DATE_EPOCH = String(epoch);
  execFileSync(cli, [...options, '-o', out, ...photos], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  return out;
}

// What the server has sent since its request number from: the files, as asked for (a file asked for
// twice counts twice), and their bytes gzipped as a static host sends them.
export function transferred(server, from = 0) {
  const names = server.requests.slice(from).map((url) => decodeURIComponent(new URL(url, 'http://x').pathname));
  let gzipped = 0;
  for (const name of names) {
    let file = join(site, name);
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (existsSync(file)) gzipped += gzipSync(readFileSync(file)).length;
  }
  return { names, gzipped };
}

// The page's clock stopped at epoch (seconds), for the creation time a document with a title records.
export async function stopClock(page, epoch) {
  await page.evaluateOnNewDocument((ms) => {
    Date.now = () => ms;
  }, epoch * 1000);
}
