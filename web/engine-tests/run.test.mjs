// SPDX-License-Identifier: MIT
// A run's progress and its cancelling: progress counts the photos up to the
// whole, Cancel rejects the run at once with an AbortError, and the engine
// makes the next document as if nothing had happened; the engine started
// as the one-file page starts it, from its inlined files; and a library that
// cannot start failing the calls that wait for it.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { cliDocument, engineBuild, engineDocument, missing, openEngine, pick, temporaryFolder } from './engine_browser.mjs';
import { makeJpeg } from './fixtures.mjs';

const skip = missing();

test('progress counts up to every photo, and a cancelled run leaves the engine whole', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const paths = ['a.jpg', 'b.jpg', 'c.jpg'].map((name, k) => makeJpeg(join(dir, name), { width: 32 + 16 * k }));
  await pick(page, paths);
  const answer = await page.evaluate(async () => {
    const pages = globalThis.picked.map((file) => ({ file }));
    const steps = [];
    const inspectSteps = [];
    await globalThis.engine.inspect(globalThis.picked, { onProgress: (done, total) => inspectSteps.push([done, total]) });
    const made = await globalThis.engine.makePdf(pages, {}, {}, { onProgress: (done, total) => steps.push([done, total]) });
    // Cancelled as soon as it starts, and before: both reject, neither leaves anything behind.
    const outcomes = [];
    for (const early of [false, true]) {
      const stop = new AbortController();
      if (early) stop.abort();
      const run = globalThis.engine.makePdf(pages, {}, {}, { signal: stop.signal });
      stop.abort();
      outcomes.push(await run.then(() => 'made', (error) => error.name));
    }
    return { ok: made.ok, steps, inspectSteps, outcomes };
  });
  assert.ok(answer.ok);
  assert.deepEqual(answer.inspectSteps, [[1, 3], [2, 3], [3, 3]]);
  assert.deepEqual(answer.steps.at(-1), [3, 3]);
  assert.ok(answer.steps.every(([done, total], k) => total === 3 && (k === 0 || done >= answer.steps[k - 1][0])));
  assert.deepEqual(answer.outcomes, ['AbortError', 'AbortError']);
  const made = await engineDocument(page);
  assert.ok(made.ok);
  assert.ok(made.bytes.equals(cliDocument(dir, paths).bytes));
});

test('the engine starts from its inlined files, fetching nothing, and makes the same document', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t, { inlined: true });
  const paths = ['a.jpg', 'b.jpg'].map((name, k) => makeJpeg(join(dir, name), { width: 32 + 16 * k, orientation: 6 * k }));
  await pick(page, paths);
  const made = await engineDocument(page, { layout: { pageSize: 'A5' } });
  assert.ok(made.ok, JSON.stringify(made));
  assert.ok(made.bytes.equals(cliDocument(dir, paths, ['--page-size=A5']).bytes));
});

test('calls made while another runs are answered in turn, each as if alone', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const first = ['a.jpg', 'b.jpg'].map((name) => makeJpeg(join(dir, name)));
  const second = ['c.jpg', 'picture.png'].map((name) => join(dir, name));
  makeJpeg(second[0], { width: 80, height: 40 });
  execFileSync('sh', ['-c', 'printf "not a JPEG" > "$0"', second[1]]);
  await pick(page, first);
  await page.evaluate(() => { globalThis.first = globalThis.picked; });
  await pick(page, second);
  const answer = await page.evaluate(async () => {
    const [made, inspected, again] = await Promise.all([
      globalThis.engine.makePdf(globalThis.first.map((file) => ({ file }))),
      globalThis.engine.inspect(globalThis.picked),
      globalThis.engine.inspect(globalThis.first),
    ]);
    return { made: made.ok, inspected: inspected.map((p) => [p.width, p.reason]), again: again.map((p) => p.width) };
  });
  assert.deepEqual(answer, { made: true, inspected: [[80, null], [0, 'not a JPEG file']], again: [64, 64] });
});

test('an engine whose library cannot start rejects its calls rather than leave them waiting', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  await pick(page, [makeJpeg(join(dir, 'a.jpg'))]);
  const worker = readFileSync(join(engineBuild, 'engine-worker.js')).toString('base64');
  const answer = await page.evaluate(async (workerFile) => {
    // Bytes that are no WebAssembly: the worker starts, its library does not.
    const broken = await globalThis.engineModule.createEngine({
      inlinedFiles: { 'engine-worker.js': workerFile, 'engine-core.wasm': btoa('not WebAssembly') },
    });
    return broken.inspect(globalThis.picked).then(() => 'answered', (error) => error.message);
  }, worker);
  assert.match(answer, /^the engine could not start: /);
});
