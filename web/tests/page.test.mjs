// SPDX-License-Identifier: MIT
// The page driven as a person would, in Debian's Chromium: photos added and dropped, reordered by
// mouse and keys, removed, turned, undone; the saved document against the command line's.

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  addByInput,
  cli,
  cliDocument,
  downloadsTo,
  drop,
  makeJpeg,
  needsCli,
  needsEngine,
  openBrowser,
  openPage,
  pagesOf,
  savedByPicker,
  temporaryFolder,
} from './browser.mjs';

async function tileCenter(page, index) {
  const tiles = await page.$$('#grid .tile');
  const box = await tiles[index].boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function dragTile(page, from, to, side = 'after') {
  const start = await tileCenter(page, from);
  const tiles = await page.$$('#grid .tile');
  const box = await tiles[to].boundingBox();
  const end = { x: box.x + (side === 'after' ? box.width * 0.8 : box.width * 0.2), y: box.y + box.height / 2 };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 10, start.y + 10, { steps: 2 });
  await page.mouse.move(end.x, end.y, { steps: 5 });
  await page.mouse.up();
}

async function makeAndSave(page, nextDownload) {
  await page.click('aria/Make PDF[role="button"]');
  await page.waitForSelector('#save-pdf:not([disabled]), #problems:not([hidden])');
  const saved = nextDownload();
  await page.click('aria/Save PDF[role="button"]');
  return saved;
}

// A page of the site whose engine holds makePdf at a gate, after saying it began, until the test
// calls window.releaseGate() (then the real engine makes the document) or the run is cancelled.
async function openGatedPage(opened) {
  const page = await opened.browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (!request.url().endsWith('/src/engine/engine.js')) return request.continue();
    return request.respond({
      contentType: 'text/javascript',
      body: `
        import * as real from './engine.js?real';
        export const kMaxSelectionBytes = real.kMaxSelectionBytes;
        export const kChangedReason = real.kChangedReason;
        export async function createEngine(options) {
          const engine = await real.createEngine(options);
          const make = engine.makePdf.bind(engine);
          engine.makePdf = (pages, layout, info, run) => new Promise((resolve, reject) => {
            run.onProgress(1, pages.length);
            window.releaseGate = () => {
              window.atGate = false;
              make(pages, layout, info, run).then(resolve, reject);
            };
            window.atGate = true;
            run.signal.addEventListener('abort', () => reject(new DOMException('cancelled', 'AbortError')));
          });
          return engine;
        }`,
    });
  });
  await page.goto(opened.server.url);
  await page.waitForSelector('body[data-ready="true"]');
  return page;
}

describe('the page', () => {
  test('adds photos from the input and from a drop, names what is not a JPEG and leaves it out', async (t) => {
    const dir = temporaryFolder(t);
    const a = makeJpeg(join(dir, 'a.jpg'));
    const b = makeJpeg(join(dir, 'b.jpg'));
    const notJpeg = join(dir, 'notes.png');
    makeJpeg(notJpeg);
    const folder = join(dir, 'holiday');
    mkdirSync(folder);
    makeJpeg(join(folder, 'img10.jpg'));
    makeJpeg(join(folder, 'img2.jpg'));
    writeFileSync(join(folder, '.hidden.jpg'), 'not seen');
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, [a, notJpeg], 1);
    assert.deepEqual(await pagesOf(page), ['a.jpg']);
    const leftOut = await page.$eval('#left-out', (e) => (e.hidden ? '' : e.textContent));
    assert.match(leftOut, /notes\.png: /);
    await drop(page, [b, folder]);
    await page.waitForFunction(() => document.querySelectorAll('#grid .tile').length === 4);
    assert.deepEqual(await pagesOf(page), ['a.jpg', 'b.jpg', 'holiday/img2.jpg', 'holiday/img10.jpg']);
    // Dropped on the left half of the first page: in before it; on the right half of the third, after it.
    const tileBox = async (i) => (await page.$$('#grid .tile'))[i].boundingBox();
    const first = await tileBox(0);
    await drop(page, [b], { x: first.x + first.width * 0.25, y: first.y + first.height / 2 });
    await page.waitForFunction(() => document.querySelectorAll('#grid .tile').length === 5);
    const third = await tileBox(2);
    await drop(page, [a], { x: third.x + third.width * 0.75, y: third.y + third.height / 2 });
    await page.waitForFunction(() => document.querySelectorAll('#grid .tile').length === 6);
    assert.deepEqual(await pagesOf(page), ['b.jpg', 'a.jpg', 'b.jpg', 'a.jpg', 'holiday/img2.jpg', 'holiday/img10.jpg']);
    const names = await page.$$eval('button', (buttons) => buttons.map((b) => b.textContent));
    for (const name of ['Add photos', 'Make PDF', 'Save PDF']) assert.ok(names.includes(name), name);
  });

  test('reorders by mouse and by keys, removes, turns, undoes and redoes each change', async (t) => {
    const dir = temporaryFolder(t);
    const photos = ['p1', 'p2', 'p3', 'p4'].map((n) => makeJpeg(join(dir, `${n}.jpg`)));
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, photos, 4);
    const steps = [];
    const note = async () => steps.push((await pagesOf(page)).join(' '));
    await note();
    await dragTile(page, 0, 2, 'after');
    await note();
    assert.equal(steps.at(-1), 'p2.jpg p3.jpg p1.jpg p4.jpg');
    // Shift-click selects a range; the drag moves the whole selection.
    await page.click('#grid .tile:nth-child(1)');
    await page.keyboard.down('Shift');
    await page.click('#grid .tile:nth-child(2)');
    await page.keyboard.up('Shift');
    await dragTile(page, 0, 3, 'after');
    await note();
    assert.equal(steps.at(-1), 'p1.jpg p4.jpg p2.jpg p3.jpg');
    // Keys: to the first page, Alt+Right twice moves it two on; Ctrl+Space adds the last one.
    await page.focus('#grid');
    await page.keyboard.press('Home');
    await page.keyboard.down('Alt');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Alt');
    await note();
    assert.equal(steps.at(-1), 'p4.jpg p1.jpg p2.jpg p3.jpg');
    await page.keyboard.press(']');
    await note();
    assert.equal(steps.at(-1), 'p4.jpg p1.jpg@90 p2.jpg p3.jpg');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.up('Shift');
    await page.keyboard.press('[');
    await note();
    assert.equal(steps.at(-1), 'p4.jpg p1.jpg p2.jpg@270 p3.jpg');
    await page.keyboard.press('Delete');
    await note();
    assert.equal(steps.at(-1), 'p4.jpg p3.jpg');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.click('aria/Turn right[role="button"]');
    await note();
    assert.equal(steps.at(-1), 'p4.jpg@90 p3.jpg@90');
    await page.click('aria/Sort by name[role="button"]');
    await note();
    assert.equal(steps.at(-1), 'p3.jpg@90 p4.jpg@90');
    // Undo walks back through every step, redo forward again.
    for (let i = steps.length - 2; i >= 0; i -= 1) {
      await page.keyboard.down('Control');
      await page.keyboard.press('z');
      await page.keyboard.up('Control');
      assert.equal((await pagesOf(page)).join(' '), steps[i], `undo to step ${i}`);
    }
    for (let i = 1; i < steps.length; i += 1) {
      await page.click('aria/Redo[role="button"]');
      assert.equal((await pagesOf(page)).join(' '), steps[i], `redo to step ${i}`);
    }
  });

  test('works by keyboard alone: add, arrange, make and save', async (t) => {
    const dir = temporaryFolder(t);
    const photos = ['k1', 'k2', 'k3'].map((n) => makeJpeg(join(dir, `${n}.jpg`)));
    const downloads = join(dir, 'downloads');
    mkdirSync(downloads);
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    const nextDownload = await downloadsTo(opened, downloads);
    // Tab until the control is reached, as a person would.
    const tabTo = async (selector) => {
      for (let i = 0; i < 80; i += 1) {
        if (await page.evaluate((s) => document.activeElement && document.activeElement.matches(s), selector)) return;
        await page.keyboard.press('Tab');
      }
      throw new Error(`Tab never reached ${selector}`);
    };
    // Enter on Add photos opens the file input's chooser, as a click would (the test then sets the
    // files on that input: puppeteer's own wait for a chooser races with the key in headless mode).
    await tabTo('#add-photos');
    await page.$eval('#photo-input', (input) => {
      input.addEventListener('click', () => (window.chooserAsked = navigator.userActivation.isActive), { once: true });
    });
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.chooserAsked), true);
    await (await page.$('#photo-input')).uploadFile(...photos);
    await page.waitForFunction(() => document.querySelectorAll('#grid .tile').length === 3 && !document.querySelector('#add-photos').disabled);
    await tabTo('#grid');
    await page.keyboard.press('End');
    await page.keyboard.down('Alt');
    await page.keyboard.press('Home');
    await page.keyboard.up('Alt');
    assert.deepEqual(await pagesOf(page), ['k3.jpg', 'k1.jpg', 'k2.jpg']);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Delete');
    assert.deepEqual(await pagesOf(page), ['k3.jpg', 'k2.jpg']);
    await tabTo('#make-pdf');
    await page.keyboard.press('Enter');
    // Once the document is made, the focus is on Save PDF.
    await page.waitForFunction(() => document.activeElement === document.querySelector('#save-pdf'));
    const saved = nextDownload();
    await page.keyboard.press('Enter');
    assert.ok(readFileSync(await saved).subarray(0, 5).equals(Buffer.from('%PDF-')));
  });

  test('the saved download is the command line\'s document for the same list, order and turns', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const downloads = join(dir, 'downloads');
    mkdirSync(downloads);
    const photos = [
      makeJpeg(join(dir, 'wide.jpg'), { width: 80, height: 40 }),
      makeJpeg(join(dir, 'turned.jpg'), { orientation: 6, thumbnail: true }),
      makeJpeg(join(dir, 'mirrored.jpg'), { orientation: 2 }),
    ];
    const opened = await openBrowser(t);
    const page = await openPage(t, opened, { clock: 1700000000 });
    const nextDownload = await downloadsTo(opened, downloads);
    await addByInput(page, photos, 3);
    // Reordered: the last first; then every page turned alike, as --rotate does.
    await dragTile(page, 2, 0, 'before');
    assert.deepEqual(await pagesOf(page), ['mirrored.jpg', 'wide.jpg', 'turned.jpg']);
    const order = [photos[2], photos[0], photos[1]];
    let saved = await makeAndSave(page, nextDownload);
    assert.ok(readFileSync(await saved).equals(readFileSync(cliDocument(dir, order))), 'the default document');
    await page.focus('#grid');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press(']');
    await page.keyboard.press(']');
    await page.select('#page-size', 'A4');
    await page.select('#fit', 'fill');
    await page.$eval('#margin-top', (e) => {
      e.value = '10';
      e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.type('#doc-title', 'Holiday, ŞəçĞ');
    await page.click('#outline');
    saved = await makeAndSave(page, nextDownload);
    const cliOptions = ['--rotate', '180', '--page-size', 'A4', '--fit', 'fill', '--margin', '10mm,0mm,0mm,0mm', '--title', 'Holiday, ŞəçĞ', '--outline'];
    assert.ok(readFileSync(await saved).equals(readFileSync(cliDocument(dir, order, cliOptions, { epoch: 1700000000 }))), 'turned, on A4, with a title');
  });

  test('pages turned one by one are drawn as the command line draws each photo turned alike', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const downloads = join(dir, 'downloads');
    mkdirSync(downloads);
    const photos = [
      makeJpeg(join(dir, 'kept.jpg'), { width: 48, height: 32 }),
      makeJpeg(join(dir, 'right.jpg'), { width: 48, height: 32, left: 'green' }),
      makeJpeg(join(dir, 'left.jpg'), { orientation: 6 }),
    ];
    const turns = [0, 90, 270];
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    const nextDownload = await downloadsTo(opened, downloads);
    await addByInput(page, photos, 3);
    await page.click('#grid .tile:nth-child(2)');
    await page.keyboard.press(']');
    await page.click('#grid .tile:nth-child(3)');
    await page.keyboard.press('[');
    assert.deepEqual(await pagesOf(page), ['kept.jpg', 'right.jpg@90', 'left.jpg@270']);
    const saved = await makeAndSave(page, nextDownload);
    const made = join(dir, 'made.pdf');
    copyFileSync(await saved, made);
    // Each page drawn by a real reader, against the command line's one-page document of that photo.
    const draw = (pdf, first, name) => {
      const out = join(dir, name);
      execFileSync('pdftoppm', ['-r', '36', '-f', String(first), '-l', String(first), '-png', '-singlefile', pdf, out]);
      return readFileSync(`${out}.png`);
    };
    photos.forEach((photo, i) => {
      const alone = cliDocument(dir, [photo], turns[i] ? ['--rotate', String(turns[i])] : []);
      assert.ok(draw(made, i + 1, `page-${i}`).equals(draw(alone, 1, `alone-${i}`)), `page ${i + 1}, turned ${turns[i]}`);
    });
  });

  test('saves through the save picker the bytes a download gets, and says so plainly when a save fails', async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'a.jpg')), makeJpeg(join(dir, 'b.jpg'), { width: 40, height: 80 })];
    const opened = await openBrowser(t);
    const made = {};
    for (const picker of ['none', 'writing', 'failing']) {
      const page = await openPage(t, opened, { savePicker: picker });
      await addByInput(page, photos, 2);
      await page.click('aria/Make PDF[role="button"]');
      await page.waitForSelector('#save-pdf:not([disabled])');
      if (picker === 'none') {
        const downloads = join(dir, 'downloads');
        mkdirSync(downloads);
        const next = (await downloadsTo(opened, downloads))();
        await page.click('aria/Save PDF[role="button"]');
        made[picker] = readFileSync(await next);
      } else {
        await page.click('aria/Save PDF[role="button"]');
        await page.waitForFunction(() => /Saved|could not/.test(document.querySelector('#outcome').textContent));
        const outcome = await page.$eval('#outcome', (e) => e.textContent);
        if (picker === 'failing') {
          assert.match(outcome, /^The browser could not save the PDF: The disk is full\. Try Save PDF again\.$/);
          assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), false);
        } else {
          assert.equal(outcome, 'Saved as photos.pdf.');
          made[picker] = await savedByPicker(page);
        }
      }
    }
    assert.ok(made.none.length > 0);
    assert.ok(made.writing.equals(made.none), 'the picker got the downloaded bytes');
  });

  test('says what the document does otherwise than a photo asks, as the command line\'s --verbose does', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const photo = makeJpeg(join(dir, 'large.jpg'), { width: 400, height: 200 });
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, [photo], 1);
    await page.click('#layout-form input[name="resolution"][value="dpi"]');
    await page.$eval('#dpi', (e) => {
      e.value = '1';
      e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForSelector('#save-pdf:not([disabled])');
    const notes = await page.$$eval('#notes li', (items) => items.map((i) => i.textContent));
    const verbose = spawnSync(cli, ['--verbose', '--dpi=1', '-o', join(dir, 'verbose.pdf'), photo], { encoding: 'utf8' });
    const said = verbose.stderr.split('\n').filter((line) => line.startsWith(`jpeg-to-pdf-cli: ${photo}: `));
    assert.ok(said.length > 0);
    assert.deepEqual(notes.map((n) => `jpeg-to-pdf-cli: ${dir}/${n}`), said);
  });

  test('a layout the command line refuses is named in its words, and nothing is made', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const photo = makeJpeg(join(dir, 'a.jpg'));
    const refusal = (options) => {
      try {
        cliDocument(dir, [photo], options);
      } catch (error) {
        return String(error.stderr).split('\n')[0].replace('jpeg-to-pdf-cli: ', '');
      }
      throw new Error(`the command line took ${options.join(' ')}`);
    };
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, [photo], 1);
    const setValue = (selector, value) =>
      page.$eval(
        selector,
        (e, v) => {
          e.value = v;
          e.dispatchEvent(new Event('input', { bubbles: true }));
        },
        value,
      );
    const shown = async () => {
      await page.waitForSelector('#layout-problem:not([hidden])');
      return page.$eval('#layout-problem', (e) => e.textContent);
    };
    await page.select('#page-size', 'A6');
    for (const side of ['top', 'right', 'bottom', 'left']) await setValue(`#margin-${side}`, '60');
    assert.equal(await shown(), `The layout cannot be used: ${refusal(['--page-size', 'A6', '--margin', '60mm'])}`);
    await page.click('aria/Make PDF[role="button"]');
    assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), true);
    for (const side of ['top', 'right', 'bottom', 'left']) await setValue(`#margin-${side}`, '0');
    await page.waitForSelector('#layout-problem[hidden]');
    await page.select('#page-size', 'custom');
    await setValue('#custom-width', '1');
    await page.select('#custom-unit', 'in');
    await setValue('#custom-height', '1000');
    assert.equal(await shown(), `The layout cannot be used: ${refusal(['--page-size', '1x1000in'])}`);
  });

  test('on a phone, Save PDF hands the document to the share sheet', async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'a.jpg'))];
    const opened = await openBrowser(t);
    const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };
    const page = await opened.browser.newPage();
    // The share sheet as a phone's browser offers it: the test keeps what it is given.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'showSaveFilePicker', { value: undefined });
      navigator.canShare = (data) => Boolean(data.files && data.files.length === 1);
      navigator.share = async (data) => {
        window.shared = { name: data.files[0].name, type: data.files[0].type, size: data.files[0].size };
      };
    });
    await page.setViewport(phone);
    await page.goto(opened.server.url);
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
    await addByInput(page, photos, 1);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForSelector('#save-pdf:not([disabled])');
    await page.click('aria/Save PDF[role="button"]');
    await page.waitForFunction(() => window.shared !== undefined);
    const shared = await page.evaluate(() => window.shared);
    assert.deepEqual({ name: shared.name, type: shared.type }, { name: 'photos.pdf', type: 'application/pdf' });
    assert.match(await page.$eval('#outcome', (e) => e.textContent), /Saved as photos\.pdf/);
  });

  test('Cancel stops a long run: nothing made, nothing offered to save, the controls back', async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'a.jpg')), makeJpeg(join(dir, 'b.jpg'))];
    const opened = await openBrowser(t);
    const page = await openGatedPage(opened);
    await addByInput(page, photos, 2);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForFunction(() => window.atGate === true);
    assert.equal(await page.$eval('#progress-box', (e) => e.hidden), false);
    assert.equal(await page.$eval('#progress-text', (e) => e.textContent), '1 of 2');
    assert.equal(await page.$eval('#make-pdf', (e) => e.disabled), true);
    await page.click('aria/Cancel[role="button"]');
    await page.waitForSelector('#progress-box[hidden]');
    await page.waitForFunction(() => document.querySelector('#outcome').textContent !== '');
    assert.equal(await page.$eval('#outcome', (e) => e.textContent), 'Stopped; nothing was made.');
    assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), true);
    assert.equal(await page.$eval('#make-pdf', (e) => e.disabled), false);
  });

  test('a document made while the list or the layout changed is not offered', async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'a.jpg')), makeJpeg(join(dir, 'b.jpg'))];
    const opened = await openBrowser(t);
    const page = await openGatedPage(opened);
    await addByInput(page, photos, 2);
    await page.click('#grid .tile:nth-child(1)');
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForFunction(() => window.atGate === true);
    // The list stays as it is while the document is made, by keys as by the buttons.
    await page.focus('#grid');
    await page.keyboard.press('Delete');
    assert.equal((await pagesOf(page)).length, 2);
    await page.select('#page-size', 'A4');
    await page.evaluate(() => window.releaseGate());
    await page.waitForSelector('#progress-box[hidden]');
    await page.waitForFunction(() => document.querySelector('#outcome').textContent !== '');
    assert.equal(await page.$eval('#outcome', (e) => e.textContent), 'The pages or the layout changed while the PDF was made: press Make PDF again.');
    assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), true);
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForFunction(() => window.atGate === true);
    await page.evaluate(() => window.releaseGate());
    await page.waitForSelector('#save-pdf:not([disabled])');
  });

  test('sorts by name and by date taken as the command line does, and sizes pages by the layout', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const dated = (name, date) => {
      const path = makeJpeg(join(dir, name));
      if (date) execFileSync('exiftool', ['-q', '-overwrite_original', `-DateTimeOriginal=${date}`, path]);
      return path;
    };
    // Given in neither order; one without a date sorts by its file's time.
    const photos = [
      dated('img10.jpg', '2020:05:01 10:00:00'),
      dated('img2.jpg', '2021:01:01 09:00:00'),
      dated('img1.jpg', null),
      dated('IMG3.jpg', '2019:12:31 23:59:59'),
    ];
    utimesSync(photos[2], new Date('2020-06-01T12:00:00'), new Date('2020-06-01T12:00:00'));
    const downloads = join(dir, 'downloads');
    mkdirSync(downloads);
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    const nextDownload = await downloadsTo(opened, downloads);
    await addByInput(page, photos, 4);
    for (const [button, order] of [
      ['Sort by name', 'name'],
      ['Sort by date taken', 'date'],
    ]) {
      await page.click(`aria/${button}[role="button"]`);
      const saved = await makeAndSave(page, nextDownload);
      assert.ok(readFileSync(await saved).equals(readFileSync(cliDocument(dir, photos, ['--sort', order]))), order);
    }
    // The photos are wide: A4 turns to suit them, unless pinned upright.
    const sizes = () => page.$$eval('#grid .size', (all) => all.map((e) => e.textContent.replace(/^, /, '')));
    assert.deepEqual(await sizes(), Array(4).fill('23 × 11 mm'));
    await page.select('#page-size', 'A4');
    await page.waitForFunction(() => [...document.querySelectorAll('#grid .size')].every((e) => /297 × 210 mm/.test(e.textContent)));
    await page.select('#orientation', 'portrait');
    await page.waitForFunction(() => [...document.querySelectorAll('#grid .size')].every((e) => /210 × 297 mm/.test(e.textContent)));
  });

  test('draws each thumbnail upright by the library\'s orientation, then as turned', { skip: needsEngine() }, async (t) => {
    const dir = temporaryFolder(t);
    // Stored: red on the left, blue on the right. Orientation 6 shows it turned a quarter clockwise:
    // red on top. With its EXIF thumbnail, the thumbnail is drawn the same way.
    const photos = [
      makeJpeg(join(dir, 'six.jpg'), { orientation: 6 }),
      makeJpeg(join(dir, 'six-thumb.jpg'), { orientation: 6, thumbnail: true }),
      makeJpeg(join(dir, 'mirror.jpg'), { orientation: 2 }),
    ];
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, photos, 3);
    const colours = () =>
      page.$$eval('#grid canvas', (canvases) =>
        canvases.map((canvas) => {
          const c = canvas.getContext('2d');
          const at = (x, y) => {
            const [r, , b] = c.getImageData(Math.floor(x * canvas.width), Math.floor(y * canvas.height), 1, 1).data;
            return r > b ? 'red' : 'blue';
          };
          return `${canvas.width > canvas.height ? 'wide' : 'tall'} ${at(0.2, 0.2)} ${at(0.8, 0.8)}`;
        }),
      );
    await page.waitForFunction(() => [...document.querySelectorAll('#grid canvas')].every((c) => c.width > 0));
    // Each as its shape, then the colour at its top left and at its bottom right.
    assert.deepEqual(await colours(), ['tall red blue', 'tall red blue', 'wide blue red']);
    await page.click('#grid .tile:nth-child(1)');
    await page.keyboard.press(']');
    await page.waitForFunction(() => document.querySelector('#grid canvas').width > document.querySelector('#grid canvas').height);
    assert.equal((await colours())[0], 'wide blue red');
  });

  test('each thumbnail is its page: the paper\'s shape, the photo where the document draws it', { skip: needsCli() }, async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'wide.jpg')), makeJpeg(join(dir, 'six.jpg'), { orientation: 6 })];
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, photos, 2);
    await page.select('#page-size', 'A6');
    for (const [id, value] of [['margin-top', '8'], ['margin-right', '10'], ['margin-bottom', '25'], ['margin-left', '2']]) {
      await page.$eval(`#${id}`, (e, v) => {
        e.value = v;
        e.dispatchEvent(new Event('input', { bubbles: true }));
      }, value);
    }
    // Each as white, red or blue at the same points across it: the thumbnail, and the page as
    // pdftoppm draws it from the command line's document at the same size.
    const kSteps = 12;
    const classOf = (r, g, b) => (r > 200 && g > 200 && b > 200 ? 'w' : r > b ? 'r' : 'b');
    // A6, turned to suit each photo: the wide one across, the one stood upright by its EXIF up.
    await page.waitForFunction(() => {
      const canvases = [...document.querySelectorAll('#grid canvas')];
      const ratio = (c) => c.width / c.height;
      return canvases.length === 2 && Math.abs(ratio(canvases[0]) - 148 / 105) < 0.02 && Math.abs(ratio(canvases[1]) - 105 / 148) < 0.02;
    });
    const thumbnails = await page.$$eval('#grid canvas', (canvases, steps) =>
      canvases.map((canvas) => {
        const c = canvas.getContext('2d');
        const rows = [];
        for (let j = 0; j < steps; ++j) {
          for (let i = 0; i < steps; ++i) {
            rows.push([...c.getImageData(Math.floor(((i + 0.5) / steps) * canvas.width), Math.floor(((j + 0.5) / steps) * canvas.height), 1, 1).data]);
          }
        }
        return rows;
      }), kSteps);
    const pdf = cliDocument(dir, photos, ['--page-size=A6', '--margin=8mm,10mm,25mm,2mm']);
    thumbnails.forEach((samples, k) => {
      const ppm = execFileSync('pdftoppm', ['-scale-to', '160', '-f', String(k + 1), '-l', String(k + 1), '-singlefile', pdf]);
      const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString('latin1', 0, 40));
      const [width, height] = [Number(header[1]), Number(header[2])];
      const pixels = ppm.subarray(header[0].length);
      let drawn = '';
      let shown = '';
      for (let j = 0; j < kSteps; ++j) {
        for (let i = 0; i < kSteps; ++i) {
          const at = 3 * (Math.floor(((j + 0.5) / kSteps) * height) * width + Math.floor(((i + 0.5) / kSteps) * width));
          drawn += classOf(pixels[at], pixels[at + 1], pixels[at + 2]);
          shown += classOf(...samples[j * kSteps + i]);
        }
      }
      // Only a point on an edge of the photo may differ.
      const differing = [...drawn].filter((c, n) => c !== shown[n]).length;
      assert.ok(differing <= 3, `page ${k + 1}: the document\n${drawn.match(/.{12}/g).join('\n')}\nthe thumbnail\n${shown.match(/.{12}/g).join('\n')}`);
    });
  });

  test('refuses by name a photo rewritten after it was picked, and offers nothing to save', { skip: needsEngine() }, async (t) => {
    const dir = temporaryFolder(t);
    const photos = [makeJpeg(join(dir, 'kept.jpg')), makeJpeg(join(dir, 'rewritten.jpg'))];
    const opened = await openBrowser(t);
    const page = await openPage(t, opened);
    await addByInput(page, photos, 2);
    makeJpeg(photos[1], { width: 96, height: 48 });
    await page.click('aria/Make PDF[role="button"]');
    await page.waitForSelector('#problems:not([hidden])');
    const problems = await page.$eval('#problems', (e) => e.textContent);
    assert.match(problems, /rewritten\.jpg: changed since it was picked/);
    assert.doesNotMatch(problems, /kept\.jpg/);
    assert.equal(await page.$eval('#save-pdf', (e) => e.disabled), true);
  });

  test('speaks Azerbaijani where the browser prefers it', async (t) => {
    const opened = await openBrowser(t, { language: 'az' });
    const page = await openPage(t, opened);
    assert.equal(await page.$eval('html', (e) => e.lang), 'az');
    const names = await page.$$eval('button', (buttons) => buttons.map((b) => b.textContent));
    for (const name of ['Şəkil əlavə et', 'PDF yarat', 'PDF-i saxla']) assert.ok(names.includes(name), name);
  });

  test('keeps Make PDF and Save PDF on screen, wide and on a phone, and covers no control for good', async (t) => {
    const dir = temporaryFolder(t);
    const photos = ['a', 'b', 'c', 'd', 'e', 'f'].map((n) => makeJpeg(join(dir, `${n}.jpg`)));
    const opened = await openBrowser(t);
    for (const viewport of [{ width: 1280, height: 860 }, { width: 390, height: 844, isMobile: true, hasTouch: true }]) {
      const page = await openPage(t, opened, { viewport });
      await addByInput(page, photos, photos.length);
      // Whether the button's middle is on screen and is the button itself (nothing over it).
      const inReach = (selector) =>
        page.$eval(selector, (e) => {
          const box = e.getBoundingClientRect();
          const x = box.left + box.width / 2;
          const y = box.top + box.height / 2;
          return y > 0 && y < window.innerHeight && e.contains(document.elementFromPoint(x, y));
        });
      for (const at of ['top', 'layout', 'end']) {
        await page.evaluate((where) => {
          if (where === 'top') window.scrollTo(0, 0);
          else if (where === 'layout') document.querySelector('#margin-top').scrollIntoView({ block: 'center' });
          else window.scrollTo(0, document.documentElement.scrollHeight);
        }, at);
        assert.equal(await inReach('#make-pdf'), true, `Make PDF at ${at}, ${viewport.width} wide`);
        assert.equal(await inReach('#save-pdf'), true, `Save PDF at ${at}, ${viewport.width} wide`);
      }
      // At the end of the page the last control is in the clear, and one reached by keys is scrolled clear.
      assert.equal(await inReach('#file-name'), true);
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.$eval('#doc-title', (e) => e.focus({ preventScroll: true }));
      await page.keyboard.press('Tab');
      assert.equal(await inReach('#doc-author'), true, `a control reached by Tab, ${viewport.width} wide`);
      // A document made: Save PDF takes the focus where it stands, the page left where it was.
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.click('aria/Make PDF[role="button"]');
      await page.waitForSelector('#save-pdf:not([disabled])');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'save-pdf');
      assert.equal(await page.evaluate(() => window.scrollY), 0);
      // The order of the keys is the page's: the last setting, then Make PDF, then Save PDF.
      await page.focus('#file-name');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'make-pdf');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'save-pdf');
      await page.close();
    }
  });

  test('fits a phone\'s screen, and a page moves by its handle under a finger', async (t) => {
    const dir = temporaryFolder(t);
    const photos = ['a', 'b', 'c'].map((n) => makeJpeg(join(dir, `${n}.jpg`)));
    const opened = await openBrowser(t);
    const page = await openPage(t, opened, { viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } });
    await addByInput(page, photos, 3);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true);
    await page.$eval('#grid', (e) => e.scrollIntoView());
    const handle = await (await page.$$('#grid .tile .handle'))[0].boundingBox();
    const target = await (await page.$$('#grid .tile'))[2].boundingBox();
    await page.touchscreen.touchStart(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.touchscreen.touchMove(handle.x + 20, handle.y + 20);
    await page.touchscreen.touchMove(target.x + target.width * 0.8, target.y + target.height / 2);
    await page.touchscreen.touchEnd();
    assert.deepEqual(await pagesOf(page), ['b.jpg', 'c.jpg', 'a.jpg']);
    // The dragged page is selected; a tap elsewhere on a page adds it, another tap takes it out.
    const selected = () => page.$$eval('#grid .tile[aria-selected="true"] .name', (names) => names.map((n) => n.textContent));
    assert.deepEqual(await selected(), ['a.jpg']);
    await page.tap('#grid .tile:nth-child(1) .name');
    await page.tap('#grid .tile:nth-child(2) .name');
    assert.deepEqual(await selected(), ['b.jpg', 'c.jpg', 'a.jpg']);
    await page.tap('#grid .tile:nth-child(1) .name');
    assert.deepEqual(await selected(), ['c.jpg', 'a.jpg']);
  });
});
