// SPDX-License-Identifier: MIT
// The engine's benchmark, in headless Chromium, side by side in one run on the
// same files: from the photos given to the engine until the document is ready
// to save, against a floor that reads each photo's first 64 KiB and last 2
// bytes with 8 reads in flight in the same page (nothing less can decide the
// pages); the command line's time on the same files; the JS heap when the
// document is ready; the save (the document's Blob streamed) beside cat of the
// same bytes; what a first visit to the site transfers before its first photo and with it, gzipped.
//   node bench/web/bench.mjs [--runs N] [--keep DIR]

import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cli, openEngine, pick } from '../../web/engine-tests/engine_browser.mjs';
import { makeJpeg } from '../../web/engine-tests/fixtures.mjs';
import { addByInput, openBrowser, openPage, transferred } from '../../web/tests/browser.mjs';

const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (seconds) => `${(seconds * 1000).toFixed(1)} ms`;

// A photo of about bytes, by ImageMagick's noise at the size that gives it.
function photoOfAbout(path, bytes) {
  let side = Math.round(Math.sqrt(bytes / 1.1));
  for (let attempt = 0; attempt < 6; ++attempt) {
    makeJpeg(path, { width: side * 2, height: side, args: ['+noise', 'Random'] });
    const size = statSync(path).size;
    if (Math.abs(size - bytes) / bytes < 0.15) return;
    side = Math.round(side * Math.sqrt(bytes / size));
  }
}

function workload(dir, name, count, bytes) {
  const folder = join(dir, name);
  mkdirSync(folder);
  const one = join(dir, `${name}-one.jpg`);
  photoOfAbout(one, bytes);
  const paths = [];
  for (let k = 0; k < count; ++k) {
    paths.push(join(folder, `photo ${String(k).padStart(5, '0')}.jpg`));
    copyFileSync(one, paths[k]);
  }
  return paths;
}

// Seconds for fn, the whole process included.
function timedProcess(command, args) {
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { stdio: 'ignore' });
  if (run.status !== 0) throw new Error(`${command} failed`);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

async function heapUsed(page) {
  let used = 0;
  for (const target of [page, ...page.workers()]) {
    const client = target === page ? await page.createCDPSession() : target.client;
    await client.send('HeapProfiler.collectGarbage');
    used += (await client.send('Runtime.getHeapUsage')).usedSize;
  }
  return used;
}

const cleanups = [];
const context = { after: (fn) => cleanups.push(fn) };
const dir = join(tmpdir(), `jpeg-to-pdf-web-bench-${process.pid}`);
mkdirSync(dir);
try {
  const workloads = [
    { name: '100 photos of 3 MB', paths: workload(dir, 'large', 100, 3_000_000) },
    { name: '1,000 pictures of 7 KB', paths: workload(dir, 'small', 1000, 7_000) },
  ];
  const page = await openEngine(context);
  console.log(`runs: ${runs} each, A/B alternating; medians`);
  console.log('workload                  engine    inspect   floor     engine/floor        command line');
  for (const { name, paths } of workloads) {
    await pick(page, paths);
    const engine = [];
    const inspect = [];
    const floor = [];
    const cliTimes = [];
    for (let run = 0; run < runs + 1; ++run) {
      const times = await page.evaluate(async () => {
        const files = globalThis.picked;
        const floorStart = performance.now();
        let next = 0;
        const lane = async () => {
          while (next < files.length) {
            const file = files[next++];
            const head = Math.min(file.size, 65536);
            await file.slice(0, head).arrayBuffer();
            if (file.size > head) await file.slice(Math.max(head, file.size - 2)).arrayBuffer();
          }
        };
        await Promise.all(Array.from({ length: 8 }, lane));
        const floorTime = performance.now() - floorStart;
        const engineStart = performance.now();
        const made = await globalThis.engine.makePdf(files.map((file) => ({ file })));
        const engineTime = performance.now() - engineStart;
        if (!made.ok) throw new Error(JSON.stringify(made.problems.slice(0, 3)));
        globalThis.made = made;
        const inspectStart = performance.now();
        await globalThis.engine.inspect(files);
        const inspectTime = performance.now() - inspectStart;
        return { floorTime, engineTime, inspectTime };
      });
      cliTimes.push(timedProcess(cli, ['-o', join(dir, 'cli.pdf'), '--', ...paths]));
      if (run === 0) continue;  // the warm-up
      floor.push(times.floorTime / 1000);
      engine.push(times.engineTime / 1000);
      inspect.push(times.inspectTime / 1000);
    }
    const heap = await heapUsed(page);
    const save = await page.evaluate(async () => {
      const start = performance.now();
      const reader = globalThis.made.blob.stream().getReader();
      let bytes = 0;
      for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) bytes += chunk.value.length;
      return { seconds: (performance.now() - start) / 1000, bytes };
    });
    const cat = timedProcess('sh', ['-c', 'cat "$@" > /dev/null', 'cat', ...paths]);
    // The save as a person makes it: the document downloaded into a folder, against cat of the photos
    // into a file there.
    const saved = join(dir, `saved-${name.length}`);
    mkdirSync(saved);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: saved, eventsEnabled: true });
    const downloaded = new Promise((resolve) => {
      session.on('Browser.downloadProgress', (event) => { if (event.state === 'completed') resolve(process.hrtime.bigint()); });
    });
    const saveStart = process.hrtime.bigint();
    await page.evaluate(() => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(globalThis.made.blob);
      link.download = 'document.pdf';
      link.click();
    });
    const download = Number((await downloaded) - saveStart) / 1e9;
    const catToFile = timedProcess('sh', ['-c', 'f=$1; shift; cat "$@" > "$f"', 'cat', join(saved, 'cat.pdf'), ...paths]);
    rmSync(saved, { recursive: true, force: true });
    const allowedHeap = 8 * 1024 * 1024 + 2048 * paths.length;
    // The ratio run by run (floor and engine of one run side by side), so that a drift of the machine's speed
    // moves both: its median, and the spread.
    const ratios = engine.map((seconds, k) => seconds / floor[k]);
    const spread = `${Math.min(...ratios).toFixed(2)}-${Math.max(...ratios).toFixed(2)}`;
    console.log(`${name.padEnd(26)}${ms(median(engine)).padEnd(10)}${ms(median(inspect)).padEnd(10)}${ms(median(floor)).padEnd(10)}` +
      `${`${median(ratios).toFixed(2)} (${spread})`.padEnd(20)}${ms(median(cliTimes.slice(1)))}`);
    console.log(`  JS heap when ready: ${(heap / 1048576).toFixed(2)} MiB (allowed ${(allowedHeap / 1048576).toFixed(2)} MiB)`);
    console.log(`  save (the Blob streamed, ${(save.bytes / 1e6).toFixed(1)} MB): ${ms(save.seconds)}; cat of the photos: ${ms(cat)}`);
    console.log(`  save (downloaded into a folder): ${ms(download)}; cat of the photos into a file there: ${ms(catToFile)}`);
    await page.evaluate(() => { globalThis.made = null; });
  }
  // A first visit to the site as a person makes it, on an empty profile: everything it fetches before
  // its first photo (the service worker's install included), then what the first photo adds.
  const opened = await openBrowser(context);
  const visit = await openPage(context, opened);
  await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const before = transferred(opened.server);
  await addByInput(visit, [workloads[1].paths[0]], 1);
  await visit.waitForFunction(async () => Boolean(await caches.match('src/engine/engine-core.wasm')));
  const withPhoto = transferred(opened.server, before.names.length);
  const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
  console.log(`a first visit, gzipped: ${kb(before.gzipped)} in ${before.names.length} requests before the first photo ` +
    `(allowed 100 KB), ${kb(withPhoto.gzipped)} more in ${withPhoto.names.length} with it (the engine's worker and WebAssembly)`);
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
  if (!process.argv.includes('--keep')) rmSync(dir, { recursive: true, force: true });
}
