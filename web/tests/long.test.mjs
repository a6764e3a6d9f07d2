// SPDX-License-Identifier: MIT
// The long tier (JPEG_TO_PDF_LONG_TESTS=1): 3 GB of photos dropped into the page, the saved
// document the command line's byte for byte.

import { execFileSync } from 'node:child_process';
import { closeSync, mkdirSync, openSync, truncateSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { cliDocument, downloadsTo, drop, makeJpeg, needsCli, openBrowser, openPage, temporaryFolder } from './browser.mjs';

const long = process.env.JPEG_TO_PDF_LONG_TESTS === '1' ? false : 'a long test (JPEG_TO_PDF_LONG_TESTS=1 runs it)';

test('3 GB of photos make the command line\'s document', { skip: long || needsCli(), timeout: 30 * 60 * 1000 }, async (t) => {
  const dir = temporaryFolder(t);
  // Three photos of 1 GB each, sparse on disk: a small JPEG whose coded data runs on in zeros to
  // its end-of-image marker.
  const photos = ['one', 'two', 'three'].map((name, i) => {
    const path = makeJpeg(join(dir, `${name}.jpg`), { width: 64 + 16 * i, height: 48 });
    const size = 1_000_000_000 + i;
    truncateSync(path, size);
    const fd = openSync(path, 'r+');
    writeSync(fd, Buffer.from([0xff, 0xd9]), 0, 2, size - 2);
    closeSync(fd);
    return path;
  });
  const downloads = join(dir, 'downloads');
  mkdirSync(downloads);
  const opened = await openBrowser(t);
  const page = await openPage(t, opened);
  const next = await downloadsTo(opened, downloads);
  await drop(page, photos);
  await page.waitForFunction(() => document.querySelectorAll('#grid .tile').length === 3);
  await page.click('aria/Make PDF[role="button"]');
  await page.waitForSelector('#save-pdf:not([disabled]), #problems:not([hidden])', { timeout: 20 * 60 * 1000 });
  const problems = await page.$eval('#problems', (e) => (e.hidden ? '' : e.textContent));
  if (problems) throw new Error(`the page refused the photos: ${problems}`);
  const saved = next();
  await page.click('aria/Save PDF[role="button"]');
  // cmp streams both files; neither is read whole into this process.
  execFileSync('cmp', [await saved, cliDocument(dir, photos)]);
});
