// SPDX-License-Identifier: MIT
// The engine's answers the page shows before any document is made: each
// page's size under a layout and where the photo lies on it, upright (as a
// reader finds and draws them in the command line's document), the option table, the layouts the command line refuses, and the
// natural order of names (the command line's own, run as WebAssembly).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { cliDocument, missing, openEngine, pick, temporaryFolder } from './engine_browser.mjs';
import { makePhotos } from './fixtures.mjs';
import { compareNaturally } from '../src/engine/natural_order.js';
import { placementOf } from '../src/page/orientation.js';

const skip = missing();

// Each page's size as seen, in points, as pdfinfo reads the document.
function readerPageSizes(dir, bytes, count) {
  const path = `${dir}/sizes.pdf`;
  execFileSync('sh', ['-c', 'cat > "$0"', path], { input: bytes });
  const info = execFileSync('pdfinfo', ['-f', '1', '-l', String(count), path], { encoding: 'utf8' });
  const sizes = [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/g)].map((m) => [Number(m[1]), Number(m[2])]);
  const turns = [...info.matchAll(/Page\s+\d+ rot:\s+(\d+)/g)].map((m) => Number(m[1]));
  return sizes.map(([width, height], k) => (turns[k] % 180 ? [height, width] : [width, height]));
}

// Each page as pdftoppm draws it, one pixel a point: the box of what is not white, and the middle of
// what is red, from the page's top left.
function readerDrawings(dir, pdf, count) {
  const drawings = [];
  for (let k = 1; k <= count; ++k) {
    const ppm = execFileSync('pdftoppm', ['-r', '72', '-f', String(k), '-l', String(k), '-singlefile', pdf], { maxBuffer: 1 << 26 });
    const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString('latin1', 0, 40));
    const [width, height] = [Number(header[1]), Number(header[2])];
    const pixels = ppm.subarray(header[0].length);
    const box = { left: width, top: height, right: 0, bottom: 0 };
    let red = { x: 0, y: 0, n: 0 };
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const [r, g, b] = pixels.subarray(3 * (y * width + x), 3 * (y * width + x) + 3);
        if (r + g + b > 600) continue;
        Object.assign(box, { left: Math.min(box.left, x), top: Math.min(box.top, y), right: Math.max(box.right, x + 1), bottom: Math.max(box.bottom, y + 1) });
        if (r > 128 && b < 128) red = { x: red.x + x + 0.5, y: red.y + y + 0.5, n: red.n + 1 };
      }
    }
    drawings.push({ box, red: { x: red.x / red.n, y: red.y / red.n } });
  }
  return drawings;
}

const kLayouts = [
  { layout: {}, options: [] },
  { layout: { pageSize: 'A4' }, options: ['--page-size=A4'] },
  { layout: { pageSize: 'Letter', orientation: 'landscape', margin: '1in' }, options: ['--page-size=Letter-landscape', '--margin=1in'] },
  { layout: { dpi: 'auto', margin: '5mm' }, options: ['--dpi=auto', '--margin=5mm'] },
  { layout: { dpi: 300, rotate: 90 }, options: ['--dpi=300', '--rotate=90'] },
  { layout: { pageSize: '100x100mm', ignoreOrientation: true }, options: ['--page-size=100x100mm', '--ignore-orientation'] },
  { layout: { pageSize: 'A6', fit: 'fill', margin: '10mm,2mm,20mm,5mm', rotate: 270 }, options: ['--page-size=A6', '--fit=fill', '--margin=10mm,2mm,20mm,5mm', '--rotate=270'] },
  { layout: { pageSize: 'A6', orientation: 'landscape', fit: 'exact', margin: '5mm,10mm,15mm,25mm' }, options: ['--page-size=A6-landscape', '--fit=exact', '--margin=5mm,10mm,15mm,25mm'] },
];

test('each page\'s size is the one the document has', { skip }, async (t) => {
  const dir = temporaryFolder(t);
  const photos = makePhotos(dir);
  const page = await openEngine(t);
  const names = ['plain', 'orientation6', 'orientation3', 'orientation2', 'orientation5', 'dense', 'progressive'];
  const paths = names.map((name) => photos[name]);
  await pick(page, paths);
  for (const { layout, options } of kLayouts) {
    await t.test(options.join(' ') || 'the default', async () => {
      const sizes = await page.evaluate(async (layout) => {
        const inspected = await globalThis.engine.inspect(globalThis.picked);
        return globalThis.engine.pageSizes(inspected, layout);
      }, layout);
      const expected = cliDocument(dir, paths, options);
      const read = readerPageSizes(dir, expected.bytes, paths.length);
      assert.equal(sizes.length, read.length);
      const drawn = readerDrawings(dir, expected.path, paths.length);
      sizes.forEach((size, k) => {
        assert.ok(size.ok);
        assert.ok(Math.abs(size.width - read[k][0]) < 0.01 && Math.abs(size.height - read[k][1]) < 0.01,
          `page ${k + 1}: ${size.width} x ${size.height}, the document's ${read[k].join(' x ')}`);
        // What is drawn is the photo's rectangle, inside the margins where they clip it, on the page.
        const area = size.clip ?? { x: 0, y: 0, width: size.width, height: size.height };
        const shown = {
          left: Math.max(size.image.x, area.x, 0),
          top: Math.max(size.image.y, area.y, 0),
          right: Math.min(size.image.x + size.image.width, area.x + area.width, size.width),
          bottom: Math.min(size.image.y + size.image.height, area.y + area.height, size.height),
        };
        for (const side of ['left', 'top', 'right', 'bottom']) {
          assert.ok(Math.abs(shown[side] - drawn[k].box[side]) <= 1.5,
            `page ${k + 1}, ${side}: the engine's ${shown[side].toFixed(1)}, drawn at ${drawn[k].box[side]}`);
        }
        // And the photo upright as the engine's orientation has it: the red half (stored on the left)
        // on the side of the rectangle the same orientation puts it in the page's thumbnail.
        const w = 2;
        const h = 2;
        const place = placementOf(w, h, size.orientation, 0);
        const [a, b, c, d, e, f] = place.transform;
        const expectedRed = { x: (a * 0.5 + c * 1 + e) / place.width, y: (b * 0.5 + d * 1 + f) / place.height };
        const middle = { x: (shown.left + shown.right) / 2, y: (shown.top + shown.bottom) / 2 };
        for (const axis of ['x', 'y']) {
          if (Math.abs(expectedRed[axis] - 0.5) < 0.1) continue;
          assert.equal(Math.sign(drawn[k].red[axis] - middle[axis]), Math.sign(expectedRed[axis] - 0.5),
            `page ${k + 1}: red along ${axis} at ${drawn[k].red[axis].toFixed(1)}, the middle ${middle[axis].toFixed(1)}`);
        }
      });
    });
  }
});

test('the option table and the refusals are the command line\'s', { skip }, async (t) => {
  const page = await openEngine(t);
  const answer = await page.evaluate(async () => {
    const choices = globalThis.engine.layoutChoices();
    const refusals = [];
    for (const layout of [{ pageSize: 'A9' }, { margin: '1furlong' }, { pageSize: 'A4', margin: '150mm' }, { dpi: '0' }, { pageSize: 'A4' }]) {
      refusals.push(await globalThis.engine.checkLayout(layout));
    }
    return { choices, refusals };
  });
  const a4 = answer.choices.papers.find((paper) => paper.name === 'A4');
  assert.ok(Math.abs(a4.width - 595.2756) < 0.001 && Math.abs(a4.height - 841.8898) < 0.001, JSON.stringify(a4));
  assert.deepEqual(answer.choices.papers.map((paper) => paper.name),
    ['A0', 'A1', 'A2', 'A3', 'A4', 'A5', 'A6', 'B0', 'B1', 'B2', 'B3', 'B4', 'B5', 'B6', 'Letter', 'Legal', 'Tabloid', 'Ledger']);
  assert.deepEqual(answer.choices.fits, ['into', 'fill', 'exact', 'shrink', 'enlarge']);
  assert.deepEqual(answer.refusals.map((r) => r.ok), [false, false, false, false, true]);
  assert.match(answer.refusals[0].reason, /^invalid --page-size 'A9'/);
  assert.match(answer.refusals[1].reason, /^invalid --margin '1furlong'/);
});

test('names sort in the command line\'s natural order', { skip }, async (t) => {
  const page = await openEngine(t);
  const names = ['img10.jpg', 'img2.jpg', 'IMG_01.jpg', 'img_1.jpg', 'img002.jpg', 'Ärger.jpg', 'apple.jpg', 'Zebra.jpg',
    'a10b2', 'a10b10', 'a9', '😀.jpg', 'é.jpg', 'e.jpg', 'E.jpg', '', '0', '00', '001', 'x 1', 'x\t1', 'x01y', 'x1y'];
  // The order the command line's own comparison gives, as WebAssembly in the page.
  const order = await page.evaluate((names) => globalThis.engine.naturalOrder(names), names);
  const sorted = names.map((_, k) => k).sort((a, b) => compareNaturally(names[a], names[b]));
  assert.deepEqual(sorted.map((k) => names[k]), order.map((k) => names[k]));
});
