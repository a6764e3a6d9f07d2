// SPDX-License-Identifier: MIT
// The engine's documents against the command line's, byte for byte, in headless
// Chromium: the same photos and the same options make the same document, and
// the same unusable photos are refused with the same reasons.

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { cli, cliDocument, engineDocument, missing, openEngine, pick, temporaryFolder } from './engine_browser.mjs';
import { makePhotos } from './fixtures.mjs';

const skip = missing();

// Each case: the photos by name, the page's layout and texts, and the command
// line's options that ask for the same.
const kCases = [
  { name: 'the default document', photos: ['plain', 'baseline-420'], layout: {}, options: [] },
  { name: 'every EXIF orientation', photos: [1, 2, 3, 4, 5, 6, 7, 8].map((o) => `orientation${o}`), layout: {}, options: [] },
  { name: 'CMYK, progressive, greyscale', photos: ['cmyk-adobe', 'progressive', 'progressive-comment', 'grey'], layout: {}, options: [] },
  { name: 'colour profiles, whole and in chunks', photos: ['icc', 'iccChunks'], layout: {}, options: [] },
  { name: 'data after the image', photos: ['trailing', 'plain'], layout: {}, options: [] },
  { name: 'the same photo twice', photos: ['plain', 'plain'], layout: {}, options: [] },
  { name: 'A4', photos: ['plain', 'orientation6'], layout: { pageSize: 'A4' }, options: ['--page-size=A4'] },
  { name: 'Letter pinned landscape', photos: ['plain', 'progressive'], layout: { pageSize: 'Letter', orientation: 'landscape' }, options: ['--page-size=Letter-landscape'] },
  { name: 'A5 pinned portrait', photos: ['plain'], layout: { pageSize: 'A5', orientation: 'portrait' }, options: ['--page-size=A5-portrait'] },
  { name: 'a custom paper', photos: ['plain'], layout: { pageSize: '100x150mm' }, options: ['--page-size=100x150mm'] },
  ...['fill', 'exact', 'shrink', 'enlarge'].map((fit) => (
    { name: `fit ${fit}`, photos: ['plain', 'dense'], layout: { pageSize: 'B5', fit }, options: ['--page-size=B5', `--fit=${fit}`] })),
  { name: 'one margin', photos: ['plain'], layout: { pageSize: 'A4', margin: '10mm' }, options: ['--page-size=A4', '--margin=10mm'] },
  { name: 'four margins in points', photos: ['plain', 'orientation8'], layout: { pageSize: 'A4', margin: [5, 10, 15, 20] }, options: ['--page-size=A4', '--margin=5pt,10pt,15pt,20pt'] },
  { name: 'margins without paper', photos: ['plain'], layout: { margin: '0.5in,1cm' }, options: ['--margin=0.5in,1cm'] },
  { name: 'resolution from the file', photos: ['dense', 'plain'], layout: { dpi: 'auto' }, options: ['--dpi=auto'] },
  { name: 'a given resolution', photos: ['dense'], layout: { pageSize: 'A6', dpi: 150, fit: 'exact' }, options: ['--page-size=A6', '--dpi=150', '--fit=exact'] },
  ...[90, 180, 270].map((rotate) => (
    { name: `rotate ${rotate}`, photos: ['plain', 'orientation6'], layout: { rotate }, options: [`--rotate=${rotate}`] })),
  { name: 'orientation ignored', photos: ['orientation6', 'orientation3'], layout: { ignoreOrientation: true }, options: ['--ignore-orientation'] },
  { name: 'title, author, subject, keywords', photos: ['plain'], layout: {},
    info: { title: 'Holiday ünïcödé «x»', author: 'Ayşə', subject: 'S', keywords: 'k1, k2', creationSeconds: 1700000000 },
    options: ['--title=Holiday ünïcödé «x»', '--author=Ayşə', '--subject=S', '--keywords=k1, k2'], env: { SOURCE_DATE_EPOCH: '1700000000' } },
  { name: 'a bookmark per photo', photos: ['plain', 'grey', 'cmyk-adobe'], layout: {}, info: { outline: true }, options: ['--outline'] },
  { name: 'every page turned alike, as --rotate', photos: ['plain', 'orientation5'], layout: {}, turns: [90, 90], options: ['--rotate=90'] },
  { name: 'turns added to a rotation', photos: ['plain'], layout: { pageSize: 'A4', rotate: 90 }, turns: [180], options: ['--page-size=A4', '--rotate=270'] },
];

test('the engine makes the command line\'s documents', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const photos = makePhotos(dir);
  const page = await openEngine(t);
  for (const c of kCases) {
    await t.test(c.name, async () => {
      const paths = c.photos.map((name) => photos[name]);
      await pick(page, paths);
      const made = await engineDocument(page, { layout: c.layout, info: c.info, turns: c.turns });
      const expected = cliDocument(dir, paths, c.options, c.env);
      assert.equal(expected.status, 0, JSON.stringify(expected.report));
      assert.ok(made.ok, JSON.stringify(made));
      assert.ok(made.bytes.equals(expected.bytes), `${made.bytes.length} bytes against the command line's ${expected.bytes.length}`);
    });
  }
});

test('unusable photos are refused with the command line\'s reasons', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const photos = makePhotos(dir);
  const page = await openEngine(t);
  const names = ['plain', 'cut', 'png', 'empty', 'arithmetic-sof9', 'extended-12bit-sof1', 'grey'];
  const paths = names.map((name) => photos[name]);
  await pick(page, paths);
  const made = await engineDocument(page);
  const expected = cliDocument(dir, paths);
  assert.equal(expected.status, 1);
  assert.equal(made.ok, false);
  assert.deepEqual(made.problems.map(({ index, name, reason }) => ({ index, name, reason })),
    expected.report.unusable.map(({ position, reason }) => ({ index: position - 1, name: paths[position - 1].split('/').pop(), reason })));
  // inspect() says the same of each photo.
  const inspected = await page.evaluate(async () => (await globalThis.engine.inspect(globalThis.picked)).map((p) => p.reason));
  const reasons = new Map(expected.report.unusable.map(({ position, reason }) => [position - 1, reason]));
  assert.deepEqual(inspected, paths.map((_, k) => reasons.get(k) ?? null));
});

test('mixed turns turn each page as asked', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const photos = makePhotos(dir);
  const page = await openEngine(t);
  const paths = ['plain', 'plain', 'orientation6', 'plain'].map((name) => photos[name]);
  await pick(page, paths);
  const made = await engineDocument(page, { turns: [0, 90, 180, -90] });
  assert.ok(made.ok, JSON.stringify(made));
  const out = `${dir}/mixed.pdf`;
  execFileSync('sh', ['-c', 'cat > "$0"', out], { input: made.bytes });
  execFileSync('qpdf', ['--check', out]);
  const info = execFileSync('pdfinfo', ['-f', '1', '-l', '4', out], { encoding: 'utf8' });
  const rotations = [...info.matchAll(/Page\s+\d+ rot:\s+(\d+)/g)].map((m) => Number(m[1]));
  // orientation 6 shows the photo turned 90 degrees already.
  assert.deepEqual(rotations, [0, 90, 270, 270]);
});

test('what the document does otherwise than a photo asks is said, as --verbose says it', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const photos = makePhotos(dir);
  const page = await openEngine(t);
  const paths = [photos.plain, photos.dense];
  await pick(page, paths);
  const notes = await page.evaluate(async () => (await globalThis.engine.makePdf(globalThis.picked.map((file) => ({ file })), { dpi: 1 })).notes);
  const run = spawnSync(cli, ['--verbose', '--dpi=1', '-o', `${dir}/verbose.pdf`, '--', ...paths], { encoding: 'utf8' });
  const said = run.stderr.split('\n').filter((line) => line.includes(': page resized'));
  assert.ok(notes.length > 0);
  assert.deepEqual(notes.map(({ name, reason }) => `jpeg-to-pdf-cli: ${dir}/${name}: ${reason}`), said);
});
