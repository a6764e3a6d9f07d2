// SPDX-License-Identifier: MIT
// What the page loads and keeps, and what may leave it: a first visit's transfer before its first
// photo, offline on a later visit, the one-file page from disk, the policy that allows no connection.

import assert from 'node:assert/strict';
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { addByInput, makeJpeg, onePage, openBrowser, openPage, pagesOf, temporaryFolder, transferred } from './browser.mjs';

describe('offline and private', () => {
  test('a first visit loads at most 100 KB gzipped before a photo; after one, a second visit works offline', async (t) => {
    const dir = temporaryFolder(t);
    const photo = makeJpeg(join(dir, 'a.jpg'));
    const opened = await openBrowser(t);
    const first = await openPage(t, opened);
    // The worker installed: all the first visit fetches before its first photo, the worker's own included.
    await first.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const before = transferred(opened.server);
    assert.ok(before.gzipped <= 100_000, `${before.gzipped} bytes gzipped before the first photo`);
    assert.deepEqual(before.names.filter((name) => /engine-(worker|core)/.test(name)), []);
    // Installable as an app: Chromium finds nothing missing in the manifest, its icons or the worker.
    const session = await first.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    // The first photo loads the engine, and the worker keeps it.
    await addByInput(first, [photo], 1);
    await first.waitForFunction(async () => {
      const kept = await Promise.all(['src/engine/engine-worker.js', 'src/engine/engine-core.wasm'].map((name) => caches.match(name)));
      return kept.every(Boolean);
    });
    const afterPhoto = transferred(opened.server, before.names.length);
    assert.ok(afterPhoto.names.includes('/src/engine/engine-core.wasm'), afterPhoto.names.join(' '));
    await opened.server.close();
    const second = await openPage(t, opened);
    assert.equal(await second.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);
    await addByInput(second, [photo], 1);
    await second.click('aria/Make PDF[role="button"]');
    await second.waitForSelector('#save-pdf:not([disabled])');
    assert.match(await second.$eval('#outcome', (e) => e.textContent), /ready/);
  });

  test('offline before a photo was ever added, the page says plainly that it cannot convert yet', async (t) => {
    const dir = temporaryFolder(t);
    const photo = makeJpeg(join(dir, 'a.jpg'));
    const opened = await openBrowser(t);
    const first = await openPage(t, opened);
    await first.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await opened.server.close();
    const second = await openPage(t, opened);
    const input = await second.$('#photo-input');
    await input.uploadFile(photo);
    await second.waitForFunction(() => document.querySelector('#outcome').textContent !== '');
    assert.match(await second.$eval('#outcome', (e) => e.textContent), /could not be loaded.*connect, then add the photos again/);
    assert.deepEqual(await pagesOf(second), []);
    assert.equal(await second.$eval('#add-photos', (e) => e.disabled), false);
  });

  test('the one-file page works opened from disk', async (t) => {
    const dir = temporaryFolder(t);
    const photo = makeJpeg(join(dir, 'a.jpg'));
    const copy = join(dir, 'jpeg-to-pdf.html');
    copyFileSync(onePage, copy);
    const opened = await openBrowser(t);
    const page = await openPage(t, opened, { url: `file://${copy}` });
    await addByInput(page, [photo], 1);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForSelector('#save-pdf:not([disabled])');
    assert.match(await page.$eval('#outcome', (e) => e.textContent), /ready/);
  });

  test('allows no connection beyond the page\'s own files', async (t) => {
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    const other = opened.server.url.replace('127.0.0.1', 'localhost');
    const fetched = await page.evaluate((url) => fetch(url).then(() => 'fetched', (e) => e.name), other);
    assert.equal(fetched, 'TypeError');
    opened.foreign.length = 0; // the refused request is the one this test made
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
    assert.match(policy, /default-src 'none'/);
    assert.match(policy, /connect-src 'self';/);
    assert.match(await page.$eval('#privacy', (e) => e.textContent), /never leave this device/);
  });
});
