// SPDX-License-Identifier: MIT
// The page's start: wires the list, the grid, the layout and the document's making and saving.

import { createEngine, kMaxSelectionBytes } from '../engine/engine.js';
import { engineOptions } from './engine_options.js';
import { acceptDrops } from './drop_anywhere.js';
import { filesFromInput } from './gather_files.js';
import { TLayoutForm } from './layout_form.js';
import { keepEngineOffline, registerOffline } from './offline.js';
import { TPageGrid } from './page_grid.js';
import { TPageList } from './page_list.js';
import { saveDocument } from './save_document.js';
import { pickLanguage, stringsFor } from './strings.js';

const d = document;
const byId = (id) => d.getElementById(id);

const language = pickLanguage(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language]);
const strings = stringsFor(language);

function applyStrings() {
  d.documentElement.lang = language;
  d.title = strings.title;
  for (const element of d.querySelectorAll('[data-text]')) {
    const text = strings[element.dataset.text];
    if (typeof text === 'string') element.textContent = text;
  }
}

function announce(text) {
  const region = byId('announce');
  region.textContent = '';
  region.textContent = text;
}

function localDateOf(milliseconds) {
  const t = new Date(milliseconds);
  const two = (n) => String(n).padStart(2, '0');
  return `${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}T${two(t.getHours())}:${two(t.getMinutes())}:${two(t.getSeconds())}`;
}

async function start() {
  applyStrings();
  const engine = await createEngine(engineOptions);
  const list = new TPageList();
  const layoutForm = new TLayoutForm(d, engine.layoutChoices(), strings);
  // version counts the changes to the list, the layout and the document's texts: a document made
  // while one came is not the one asked for now.
  const state = { made: null, running: null, sizesAsked: 0, version: 0 };

  const grid = new TPageGrid(d, list, strings, {
    remove: () => removeTargets(),
    turn: (degrees) => turnTargets(degrees),
    announce,
    busy: () => Boolean(state.running),
  });

  function showLayoutProblem(text) {
    const problem = byId('layout-problem');
    problem.hidden = !text;
    problem.textContent = text ? `${strings.layoutProblem} ${text}` : '';
  }

  // The layout as the engine takes it, or null when it cannot be used (and the page says why, in
  // the command line's words where the command line refuses it).
  async function currentLayout() {
    const read = layoutForm.read();
    if (read.problem) {
      showLayoutProblem(read.problem);
      return null;
    }
    const checked = await engine.checkLayout(read.layout, documentInfo());
    showLayoutProblem(checked.ok ? '' : checked.reason);
    return checked.ok ? read.layout : null;
  }

  function documentInfo() {
    return {
      title: byId('doc-title').value,
      author: byId('doc-author').value,
      outline: byId('outline').checked,
    };
  }

  function forgetMade() {
    state.version += 1;
    byId('notes').hidden = true;
    if (state.made) {
      state.made = null;
      byId('outcome').textContent = '';
    }
    updateButtons();
  }

  function updateButtons() {
    const busy = Boolean(state.running);
    const some = list.length > 0;
    const targets = list.targets().length > 0;
    for (const id of ['move-earlier', 'move-later', 'turn-left', 'turn-right', 'remove']) byId(id).disabled = busy || !targets;
    byId('select-all').disabled = busy || !some;
    byId('sort-name').disabled = busy || list.length < 2;
    byId('sort-date').disabled = busy || list.length < 2;
    byId('undo').disabled = busy || !list.canUndo();
    byId('redo').disabled = busy || !list.canRedo();
    byId('make-pdf').disabled = busy;
    byId('save-pdf').disabled = busy || !state.made;
    byId('add-photos').disabled = busy;
    byId('add-folder').disabled = busy;
    byId('empty').hidden = some;
    byId('page-count').textContent = some
      ? `${strings.pageCount(list.length)}${list.selected.size ? ` · ${strings.selectedCount(list.selected.size)}` : ''}`
      : '';
  }

  // Each page's size follows the layout; the latest request wins.
  async function refreshSizes() {
    const asked = ++state.sizesAsked;
    const layout = await currentLayout();
    if (!layout || list.length === 0 || asked !== state.sizesAsked) return;
    const ids = [...list.order];
    const pages = ids.map((id) => {
      const page = list.page(id);
      return { inspected: page.info, turn: page.turn };
    });
    const sizes = await engine.pageSizes(pages, layout);
    if (asked === state.sizesAsked) grid.setSizes(ids, sizes, pages.map((page) => page.turn));
  }

  list.onChange((what) => {
    if (what !== 'select' && what !== 'focus') {
      forgetMade();
      grid.setProblems(new Map());
      refreshSizes();
    }
    updateButtons();
  });
  layoutForm.onChange(() => {
    forgetMade();
    refreshSizes();
  });
  for (const id of ['doc-title', 'doc-author', 'outline']) byId(id).addEventListener('input', forgetMade);
  byId('outline').addEventListener('change', forgetMade);

  function removeTargets() {
    const ids = list.targets();
    const n = list.remove(ids);
    if (n) announce(strings.removed(n));
  }

  function turnTargets(degrees) {
    list.turn(list.targets(), degrees);
  }

  function showProgress(label, done, total) {
    byId('progress-box').hidden = false;
    byId('progress-label').textContent = label;
    byId('progress').max = Math.max(1, total);
    byId('progress').value = done;
    byId('progress-text').textContent = strings.progress(done, total);
  }

  function hideProgress() {
    byId('progress-box').hidden = true;
  }

  async function run(label, work) {
    const controller = new AbortController();
    state.running = controller;
    updateButtons();
    showProgress(label, 0, 0);
    try {
      return await work(controller.signal, (done, total) => showProgress(label, done, total));
    } catch (error) {
      if (error && error.name === 'AbortError') {
        byId('outcome').textContent = strings.cancelled;
        return null;
      }
      throw error;
    } finally {
      state.running = null;
      hideProgress();
      updateButtons();
    }
  }

  // Adds the usable ones of gathered at index (the end by default), naming the others.
  async function addFiles(gathered, index = list.length) {
    if (gathered.length === 0) return;
    const leftOut = byId('left-out');
    let inspected;
    try {
      inspected = await run(strings.reading, (signal, onProgress) =>
        engine.inspect(
          gathered.map((g) => g.file),
          { signal, onProgress },
        ),
      );
    } catch {
      // The engine's worker or WebAssembly could not be fetched (offline before it was kept).
      byId('outcome').textContent = strings.engineUnavailable;
      return;
    }
    if (!inspected) return;
    keepEngineOffline();
    const usable = [];
    const refused = [];
    inspected.forEach((info, i) => {
      if (info.ok) usable.push({ file: gathered[i].file, name: gathered[i].name, info });
      else refused.push(`${gathered[i].name}: ${info.reason}`);
    });
    leftOut.hidden = refused.length === 0;
    leftOut.replaceChildren();
    if (refused.length) {
      const title = d.createElement('p');
      title.textContent = strings.leftOut;
      const items = d.createElement('ul');
      for (const line of refused) {
        const item = d.createElement('li');
        item.textContent = line;
        items.append(item);
      }
      leftOut.append(title, items);
    }
    if (usable.length) {
      list.add(usable, Math.min(index, list.length));
      announce(strings.added(usable.length));
    }
  }

  async function makePdf() {
    byId('problems').hidden = true;
    byId('problems').replaceChildren();
    byId('notes').hidden = true;
    if (list.length === 0) {
      byId('outcome').textContent = strings.noPhotosToMake;
      return;
    }
    const layout = await currentLayout();
    if (!layout) return;
    const ids = [...list.order];
    const pages = ids.map((id) => {
      const page = list.page(id);
      return { file: page.file, inspected: page.info, turn: page.turn };
    });
    const bytes = pages.reduce((sum, page) => sum + page.file.size, 0);
    if (bytes > kMaxSelectionBytes) {
      byId('outcome').textContent = strings.tooLarge;
      return;
    }
    const info = documentInfo();
    const version = state.version;
    const result = await run(strings.making, (signal, onProgress) => engine.makePdf(pages, layout, info, { signal, onProgress }));
    if (!result) return;
    if (version !== state.version) {
      byId('outcome').textContent = strings.changedWhileMaking;
      return;
    }
    if (result.ok) {
      state.made = { blob: result.blob };
      // What the document does otherwise than a photo asks (a page resized to fit the limits).
      const notes = byId('notes');
      notes.replaceChildren(
        ...(result.notes || []).map((note) => {
          const item = d.createElement('li');
          item.textContent = `${note.name}: ${note.reason}`;
          return item;
        }),
      );
      notes.hidden = notes.childElementCount === 0;
      byId('outcome').textContent = strings.ready(strings.pageCount(result.pages ?? pages.length), strings.bytes(result.blob.size));
      updateButtons();
      // The bar is on screen wherever the page is: focused where it is, the page not scrolled to its end.
      byId('save-pdf').focus({ preventScroll: true });
      return;
    }
    const problems = new Map();
    const listed = byId('problems');
    for (const problem of result.problems) {
      const id = ids[problem.index];
      if (id !== undefined) problems.set(id, problem.reason);
      const item = d.createElement('li');
      const where = id !== undefined ? `${strings.page} ${problem.index + 1}, ${problem.name || list.page(id).name}: ` : '';
      item.textContent = `${where}${problem.reason}`;
      listed.append(item);
    }
    grid.setProblems(problems);
    listed.hidden = result.problems.length === 0;
    // A reason for the document as a whole (a layout refused, too large) stands alone.
    byId('outcome').textContent = result.problems.length ? strings.problems : result.reason || strings.problems;
  }

  async function savePdf() {
    if (!state.made) return;
    const result = await saveDocument(state.made.blob, byId('file-name').value.trim() || 'photos.pdf');
    if (result.saved) byId('outcome').textContent = strings.saved(result.name);
    else if (result.reason) byId('outcome').textContent = strings.saveFailed(result.reason);
  }

  // The controls.
  byId('add-photos').addEventListener('click', () => byId('photo-input').click());
  byId('add-folder').addEventListener('click', () => byId('folder-input').click());
  // Where the browser cannot pick a folder (phones), folders can still be dropped.
  if (!('webkitdirectory' in byId('folder-input'))) byId('add-folder').hidden = true;
  for (const id of ['photo-input', 'folder-input']) {
    const input = byId(id);
    input.addEventListener('change', async () => {
      const gathered = filesFromInput(input);
      if (id === 'folder-input') gathered.sort((a, b) => engine.compareNames(a.name, b.name));
      input.value = '';
      await addFiles(gathered);
    });
  }
  byId('select-all').addEventListener('click', () => list.selectAll());
  byId('move-earlier').addEventListener('click', () => list.moveBy(list.targets(), -1));
  byId('move-later').addEventListener('click', () => list.moveBy(list.targets(), 1));
  byId('turn-left').addEventListener('click', () => turnTargets(-90));
  byId('turn-right').addEventListener('click', () => turnTargets(90));
  byId('remove').addEventListener('click', removeTargets);
  byId('sort-name').addEventListener('click', () => list.sort((a, b) => engine.compareNames(a.name, b.name)));
  byId('sort-date').addEventListener('click', () => {
    const keyOf = (entry) => entry.info.dateTaken || localDateOf(entry.file.lastModified);
    list.sort((a, b) => (keyOf(a) < keyOf(b) ? -1 : keyOf(a) > keyOf(b) ? 1 : 0));
  });
  byId('undo').addEventListener('click', () => list.undo());
  byId('redo').addEventListener('click', () => list.redo());
  byId('make-pdf').addEventListener('click', makePdf);
  byId('save-pdf').addEventListener('click', savePdf);
  byId('cancel').addEventListener('click', () => state.running && state.running.abort());

  // Undo and redo from anywhere but a text field, which keeps its own.
  d.addEventListener('keydown', (event) => {
    const inText = event.target.closest && event.target.closest('input, textarea, select');
    if (inText || !(event.ctrlKey || event.metaKey) || state.running) return;
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey) {
      event.preventDefault();
      list.undo();
    } else if ((key === 'z' && event.shiftKey) || key === 'y') {
      event.preventDefault();
      list.redo();
    } else if (key === 'a' && event.target !== byId('grid')) {
      event.preventDefault();
      list.selectAll();
    }
  });

  // Files or folders dropped anywhere on the page: on a page, before or after it; elsewhere, at the end.
  acceptDrops(d, byId('drop-cover'), (a, b) => engine.compareNames(a, b), {
    busy: () => Boolean(state.running),
    place: (x, y) => grid.insertionIndex(x, y) ?? list.length,
    onDrop: (gathered, at) => addFiles(gathered, at),
  });

  // A control reached by keys is scrolled clear of the bar that keeps Make PDF in reach.
  new ResizeObserver(([entry]) => {
    d.documentElement.style.setProperty('--bar-height', `${Math.ceil(entry.borderBoxSize[0].blockSize)}px`);
  }).observe(byId('make-bar'));

  updateButtons();
  d.body.dataset.ready = 'true';
}

registerOffline();

start().catch((error) => {
  const outcome = byId('outcome');
  if (outcome) outcome.textContent = String((error && error.message) || error);
  d.body.dataset.ready = 'failed';
});
