// SPDX-License-Identifier: MIT
// What the engine does with input a person may well give it: a photo changed
// after it was picked, a selection too large for any document, ten thousand
// photos, names with every Unicode oddity; and that the photos' bytes go into
// the document as slices of their files, never copied.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, statSync, utimesSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { cliDocument, engineDigest, engineDocument, missing, openEngine, pick, sha256, temporaryFolder } from './engine_browser.mjs';
import { makeJpeg } from './fixtures.mjs';

const skip = missing();

test('a photo rewritten after it was picked is named, and nothing is offered', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const photos = ['a.jpg', 'b.jpg', 'c.jpg'].map((name) => makeJpeg(join(dir, name)));
  for (const rewrite of [
    { name: 'another photo in its place', change: (path) => makeJpeg(path, { width: 80 }) },
    { name: 'the same bytes, a new date', change: (path) => utimesSync(path, new Date(), new Date(Date.now() + 5000)) },
  ]) {
    await t.test(rewrite.name, async () => {
      await pick(page, photos);
      rewrite.change(photos[1]);
      const made = await engineDocument(page);
      assert.equal(made.ok, false);
      assert.deepEqual(made.problems, [{ index: 1, name: 'b.jpg', reason: 'changed since it was picked' }]);
      const inspected = await page.evaluate(async () => (await globalThis.engine.inspect(globalThis.picked)).map((p) => p.reason));
      assert.deepEqual(inspected, [null, 'changed since it was picked', null]);
    });
  }
});

test('a selection past 9,999,999,999 bytes is refused before anything is read', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const big = [join(dir, 'big-1.jpg'), join(dir, 'big-2.jpg')];
  // Sparse: no disk holds them, and nothing reads them.
  for (const path of big) execFileSync('truncate', ['-s', '5000000000', path]);
  await pick(page, [makeJpeg(join(dir, 'small.jpg')), ...big]);
  const made = await engineDocument(page);
  assert.deepEqual(made, { ok: false, problems: [], reason: 'document larger than 9,999,999,999 bytes' });
});

test('ten thousand photos make the command line\'s document', { skip, timeout: 240000 }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const one = makeJpeg(join(dir, 'one.jpg'), { width: 16, height: 8 });
  mkdirSync(join(dir, 'many'));
  const paths = [];
  for (let k = 0; k < 10000; ++k) {
    const path = join(dir, 'many', `photo ${k}.jpg`);
    copyFileSync(one, path);
    paths.push(path);
  }
  await pick(page, paths);
  const made = await engineDocument(page);
  assert.ok(made.ok, JSON.stringify(made).slice(0, 500));
  assert.equal(made.pages, 10000);
  const expected = cliDocument(dir, paths);
  assert.ok(made.bytes.equals(expected.bytes));
});

// Past 64 MiB of headers the engine reads the rest when the library asks,
// holding a few: the documents and the answers stay the command line's.
test('more photos than the headers held at once make the command line\'s document', { skip, timeout: 240000 }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const one = makeJpeg(join(dir, 'one.jpg'), { width: 400, height: 200, args: ['+noise', 'Random'] });
  assert.ok(statSync(one).size > 65536, `${statSync(one).size}`);
  mkdirSync(join(dir, 'many'));
  const paths = [];
  for (let k = 0; k < 1100; ++k) {
    paths.push(join(dir, 'many', `photo ${k}.jpg`));
    copyFileSync(one, paths[k]);
  }
  await pick(page, paths);
  // The last photos are past the budget: one of them rewritten is still named.
  makeJpeg(paths[1090], { width: 40 });
  const made = await engineDocument(page);
  assert.deepEqual(made.problems, [{ index: 1090, name: 'photo 1090.jpg', reason: 'changed since it was picked' }]);
  await pick(page, paths);
  const remade = await engineDigest(page);
  assert.ok(remade.ok, JSON.stringify(remade).slice(0, 300));
  assert.equal(remade.sha256, sha256(cliDocument(dir, paths).bytes));
  const widths = await page.evaluate(async () => (await globalThis.engine.inspect(globalThis.picked)).map((p) => p.width));
  assert.deepEqual(widths, paths.map((_, k) => (k === 1090 ? 40 : 400)));
});

test('names with every Unicode oddity are the bookmarks the command line makes', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  // A backslash is a letter of a name here, as on Linux: the command line's
  // bookmark keeps the name whole, as a File's name is.
  const names = [
    'e\u0301te\u0301 (decomposed).jpg', '\u00e9t\u00e9 (composed).jpg', '😀 emoji 👍🏽.jpg', 'עברית rtl.jpg',
    'zero\u200bwidth.jpg', 'quote " and \' marks.jpg', 'tab\there.jpg', 'new\nline.jpg', ' leading space.jpg',
    '-starts-with-dash.jpg', 'Ərzaq şəkli.JPG', '%41 not escaped.jpeg', 'x'.repeat(200) + '.jpg',
    'back\\slash.jpg', '\\leading backslash.jpg', 'ends in a backslash\\', 'two\\\\ and (a\\b).jpg',
  ];
  const one = makeJpeg(join(dir, 'one.jpg'));
  const paths = names.map((name) => {
    copyFileSync(one, join(dir, name));
    return join(dir, name);
  });
  await pick(page, paths);
  const picked = await page.evaluate(() => globalThis.picked.map((file) => file.name));
  assert.deepEqual(picked, names);
  const made = await engineDocument(page, { info: { outline: true } });
  assert.ok(made.ok, JSON.stringify(made));
  const expected = cliDocument(dir, paths, ['--outline']);
  assert.ok(made.bytes.equals(expected.bytes));
});

test('the photos\' bytes are slices of their files, not copies', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const page = await openEngine(t);
  const photo = makeJpeg(join(dir, 'large.jpg'), { width: 2000, height: 1500, args: ['+noise', 'Random'] });
  const small = makeJpeg(join(dir, 'small.jpg'));
  await pick(page, [photo, small, photo]);
  const made = await page.evaluate(async () => {
    const answer = await globalThis.engine.makePdf(globalThis.picked.map((file) => ({ file })));
    return { ok: answer.ok, size: answer.blob.size, copiedBytes: answer.copiedBytes };
  });
  assert.ok(made.ok);
  const photoBytes = Number(execFileSync('stat', ['-c', '%s', photo], { encoding: 'utf8' }));
  assert.ok(photoBytes > 1000000, `${photoBytes}`);
  // The document's own text and the small photo are a few KB whatever the large one weighs.
  assert.ok(made.copiedBytes < 16384, `${made.copiedBytes} bytes of ${made.size} held as copies`);
});
