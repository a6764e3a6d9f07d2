// SPDX-License-Identifier: MIT
// What a person may hand the page that it must take calmly: a selection too large for one
// document, empty files, the same photo twice, names with every Unicode oddity, 10,000 photos.

import assert from 'node:assert/strict';
import { copyFileSync, closeSync, openSync, readFileSync, truncateSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { addByInput, cliDocument, downloadsTo, makeJpeg, needsCli, openBrowser, openPage, pagesOf, temporaryFolder } from './browser.mjs';

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

describe('bad input', () => {
  test('refuses a selection past 9,999,999,999 bytes before anything is built', async (t) => {
    const dir = temporaryFolder(t);
    // Three photos of 3.5 GB each, sparse on disk: a small JPEG's bytes, then zeros, then its end.
    const photos = ['one', 'two', 'three'].map((name) => {
      const path = makeJpeg(join(dir, `${name}.jpg`));
      const size = 3_500_000_000;
      truncateSync(path, size);
      const fd = openSync(path, 'r+');
      writeSync(fd, Buffer.from([0xff, 0xd9]), 0, 2, size - 2);
      closeSync(fd);
      return path;
    });
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, photos, 3);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForFunction(() => document.querySelector('#outcome').textContent !== '');
    assert.equal(
      await page.$eval('#outcome', (e) => e.textContent),
      'These photos come to more than 9,999,999,999 bytes, more than one PDF can hold.',
    );
    assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), true);
    // Without one of them it is a document's worth again.
    await page.click('#grid .tile:nth-child(3)');
    await page.keyboard.press('Delete');
    assert.equal((await pagesOf(page)).length, 2);
  });

  test('leaves out an empty file, keeps the same photo twice and names with any Unicode', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const names = ['e\u0301te\u0301.jpg', '\u202eevil\u202c.jpg', '📷 two  spaces.jpg', 'İstanbul ŞƏ.JPG', '日本語.jpeg', 'back\\slash.jpg'];
    const photos = names.map((name, i) => makeJpeg(join(dir, name), { width: 32 + 8 * i, height: 24 }));
    const empty = join(dir, 'empty.jpg');
    writeFileSync(empty, '');
    const twice = join(dir, 'twice.jpg');
    copyFileSync(photos[0], twice);
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    const downloads = join(dir, 'downloads');
    const next = await downloadsTo(opened, (await import('node:fs')).mkdtempSync(downloads));
    await addByInput(page, [...photos, empty], photos.length);
    assert.match(await page.$eval('#left-out', (e) => e.textContent), /empty\.jpg: /);
    await addByInput(page, [twice], 1);
    await addByInput(page, [twice], 1);
    assert.deepEqual(await pagesOf(page), [...names, 'twice.jpg', 'twice.jpg']);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForSelector('#save-pdf:not([disabled])');
    const saved = next();
    await page.click('aria/Save PDF[role="button"]');
    assert.ok(readFileSync(await saved).equals(readFileSync(cliDocument(dir, [...photos, twice, twice]))));
  });

  test('names each unusable photo with the command line\'s own reason, and offers nothing to save', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const good = makeJpeg(join(dir, 'good.jpg'));
    const whole = readFileSync(makeJpeg(join(dir, 'whole.jpg'), { width: 256, height: 128, args: ['+noise', 'Random'] }));
    // Cut in its image data: the header reads, the end-of-image marker is missing.
    const cut = join(dir, 'cut.jpg');
    writeFileSync(cut, whole.subarray(0, whole.length - 200));
    const notJpeg = join(dir, 'notes.jpg');
    writeFileSync(notJpeg, 'plain text, named as a photo\n');
    const reasonOf = (path) => {
      try {
        cliDocument(dir, [path]);
      } catch (error) {
        return String(error.stderr).trim().replace(`jpeg-to-pdf-cli: ${path}: `, '');
      }
      throw new Error(`the command line took ${path}`);
    };
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, [good, notJpeg, cut], 1);
    const leftOut = await page.$eval('#left-out', (e) => e.textContent);
    const problemsAtMake = async () => {
      await page.click('aria/Make PDF[role="button"]');
      await page.waitForSelector('#problems:not([hidden]), #save-pdf:not([disabled])');
      return page.$eval('#problems', (e) => (e.hidden ? '' : e.textContent));
    };
    // A photo cut in its data may pass the look at its header; then Make PDF names it.
    const pages = await pagesOf(page);
    if (pages.includes('cut.jpg')) {
      assert.match(await problemsAtMake(), new RegExp(`cut\\.jpg: ${escape(reasonOf(cut))}`));
      assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), true);
    } else {
      assert.ok(leftOut.includes(`cut.jpg: ${reasonOf(cut)}`), leftOut);
    }
    assert.ok(leftOut.includes(`notes.jpg: ${reasonOf(notJpeg)}`), leftOut);
  });

  test('holds 10,000 photos with a bounded number of thumbnails drawn', async (t) => {
    const dir = temporaryFolder(t);
    const one = makeJpeg(join(dir, 'one.jpg'), { width: 16, height: 8 });
    const photos = [];
    for (let i = 0; i < 10000; i += 1) {
      const path = join(dir, `p${String(i).padStart(5, '0')}.jpg`);
      copyFileSync(one, path);
      photos.push(path);
    }
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, photos, 10000);
    const drawn = () => page.$$eval('#grid canvas', (canvases) => canvases.filter((c) => c.width > 0).length);
    // Scrolled through from top to bottom, a screen at a time.
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    for (let y = 0; y < height; y += 4000) {
      await page.evaluate((top) => window.scrollTo(0, top), y);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    }
    await page.$eval('#grid .tile:last-child', (e) => e.scrollIntoView());
    await page.waitForFunction(() => document.querySelector('#grid .tile:last-child canvas').width > 0);
    assert.ok((await drawn()) <= 400, `${await drawn()} thumbnails drawn`);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForSelector('#save-pdf:not([disabled])', { timeout: 120000 });
    assert.match(await page.$eval('#outcome', (e) => e.textContent), /10000 pages/);
  });
});
