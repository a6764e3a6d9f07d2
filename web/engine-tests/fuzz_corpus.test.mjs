// SPDX-License-Identifier: MIT
// The fuzzers' corpus and regressions through the engine: the WebAssembly
// never traps or runs out of memory, and each input's answer is the command
// line's, its reasons and its document byte for byte.

import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { cliDocument, engineDocument, missing, openEngine, pick, root, temporaryFolder } from './engine_browser.mjs';

const skip = missing();
const kSeparator = Buffer.from('--next-file--');
const kMaxFiles = 4;

// The files an input of the conversion fuzzer stands for, as it cuts them:
// at each separator, up to four; a piece "@k" lists file k again.
function filesOf(input, dir, stem) {
  const pieces = [];
  let rest = input;
  while (pieces.length + 1 < kMaxFiles) {
    const cut = rest.indexOf(kSeparator);
    if (cut < 0) break;
    pieces.push(rest.subarray(0, cut));
    rest = rest.subarray(cut + kSeparator.length);
  }
  pieces.push(rest);
  const paths = [];
  pieces.forEach((piece, k) => {
    const again = /^@(\d)$/.exec(piece.toString('latin1'));
    if (again && Number(again[1]) < paths.length) {
      paths.push(paths[Number(again[1])]);
      return;
    }
    const path = join(dir, `${stem}-${k}.jpg`);
    writeFileSync(path, piece);
    paths.push(path);
  });
  return paths;
}

function inputs() {
  const found = [];
  for (const kind of ['corpus', 'regressions']) {
    for (const fuzzer of ['convert', 'probe']) {
      const folder = join(root, 'fuzz', kind, fuzzer);
      for (const name of readdirSync(folder).sort()) found.push({ name: `${kind}/${fuzzer}/${name}`, fuzzer, path: join(folder, name) });
    }
  }
  return found;
}

test('the fuzzers\' inputs give the command line\'s answers', { skip, timeout: 240000 }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  let stem = 0;
  for (const input of inputs()) {
    await t.test(input.name, async () => {
      const bytes = readFileSync(input.path);
      const paths = input.fuzzer === 'convert' ? filesOf(bytes, dir, `in${stem++}`) : [join(dir, `in${stem++}.jpg`)];
      if (input.fuzzer === 'probe') writeFileSync(paths[0], bytes);
      await pick(page, paths);
      const made = await engineDocument(page);
      const expected = cliDocument(dir, paths);
      if (expected.status === 0) {
        assert.ok(made.ok, JSON.stringify(made));
        assert.ok(made.bytes.equals(expected.bytes));
      } else {
        assert.equal(made.ok, false);
        assert.deepEqual(made.problems.map(({ index, reason }) => ({ index, reason })),
          expected.report.unusable.map(({ position, reason }) => ({ index: position - 1, reason })));
      }
    });
  }
});
