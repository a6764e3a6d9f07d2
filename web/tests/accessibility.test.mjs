// SPDX-License-Identifier: MIT
// axe-core finds no accessibility violation on the page: empty, with pages and a left-out file, in
// each language, and on a phone's screen.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import { addByInput, makeJpeg, openBrowser, openPage, temporaryFolder } from './browser.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

async function violations(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => globalThis.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

const cases = [
  { name: 'English, wide', language: 'en-US', viewport: { width: 1200, height: 900 } },
  { name: 'Azerbaijani, on a phone', language: 'az', viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } },
];

for (const c of cases) {
  test(`axe-core finds no violation: ${c.name}`, async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'a.jpg')), makeJpeg(join(dir, 'b.jpg'))];
    const notJpeg = makeJpeg(join(dir, 'c.png'));
    const opened = await openBrowser(t, { language: c.language });
    // axe is added as a script of the test's own, which the page's policy would refuse.
    const page = await openPage(t, opened, { viewport: c.viewport, bypassCsp: true });
    assert.deepEqual(await violations(page), [], 'empty');
    await addByInput(page, [...photos, notJpeg], 2);
    await page.click('#grid .tile:nth-child(2)');
    await page.click('#page-size');
    await page.select('#page-size', 'custom');
    assert.deepEqual(await violations(page), [], 'with pages, one selected, a file left out, a custom size');
    await page.click('#make-pdf');
    await page.waitForSelector('#save-pdf:not([disabled])');
    assert.deepEqual(await violations(page), [], 'with the document ready');
    // A photo rewritten since it was picked: the problems listed, its tile marked.
    makeJpeg(photos[0], { width: 96, height: 48 });
    await page.click('#make-pdf');
    await page.waitForSelector('#problems:not([hidden])');
    assert.deepEqual(await violations(page), [], 'with a photo named as unusable');
  });
}
