// SPDX-License-Identifier: MIT
// The grid of pages: one tile per page, selection by click and keys, reordering by drag and keys.

import { keyOf, TThumbnails } from './thumbnails.js';

const kDragStart = 6; // pixels a pointer moves before a press becomes a drag

export class TPageGrid {
  constructor(document, list, strings, actions) {
    this.d = document;
    this.list = list;
    this.strings = strings;
    this.actions = actions; // { remove, turn, announce, busy }
    this.root = document.getElementById('grid');
    this.tiles = new Map(); // id -> tile
    this.sizes = new Map(); // id -> page size from the engine
    this.problems = new Map(); // id -> reason
    this.thumbnails = new TThumbnails(null);
    this.marked = null; // the tile that shows where a drop lands
    this.root.addEventListener('pointerdown', (event) => this.pointerDown(event));
    this.root.addEventListener('keydown', (event) => this.keyDown(event));
    this.root.addEventListener('focus', () => {
      if (this.list.focus === null && this.list.length > 0) this.list.setFocus(this.list.order[0]);
    });
    list.onChange(() => this.render());
  }

  tileOf(id) {
    let tile = this.tiles.get(id);
    if (tile) return tile;
    const element = this.d.createElement('li');
    element.className = 'tile';
    element.id = `page-${id}`;
    element.setAttribute('role', 'option');
    element.dataset.id = String(id);
    const frame = this.d.createElement('div');
    frame.className = 'frame';
    const canvas = this.d.createElement('canvas');
    canvas.width = 0;
    canvas.height = 0;
    canvas.setAttribute('aria-hidden', 'true');
    frame.append(canvas);
    const handle = this.d.createElement('span');
    handle.className = 'handle';
    handle.setAttribute('aria-hidden', 'true');
    handle.textContent = '⠿';
    const number = this.d.createElement('span');
    number.className = 'number';
    const name = this.d.createElement('span');
    name.className = 'name';
    const size = this.d.createElement('span');
    size.className = 'size';
    const problem = this.d.createElement('span');
    problem.className = 'page-problem';
    // Read aloud, not shown: the thumbnail shows the turn.
    const turn = this.d.createElement('span');
    turn.className = 'visually-hidden';
    element.append(frame, handle, number, name, size, turn, problem);
    tile = { id, element, canvas, number, name, sizeText: size, problem, turn, page: null, size: null };
    this.tiles.set(id, tile);
    this.thumbnails.watch(tile);
    return tile;
  }

  // Each page's size from the engine, and the turn of the page it was asked for.
  setSizes(ids, sizes, turns) {
    ids.forEach((id, i) => this.sizes.set(id, { ...sizes[i], forTurn: turns[i] }));
    this.render();
  }

  setProblems(problems) {
    this.problems = problems;
    this.render();
  }

  sizeText(id) {
    const size = this.sizes.get(id);
    if (!size) return '';
    if (!size.ok) return size.reason || '';
    const mm = (pt) => Math.round((pt * 25.4) / 72);
    return this.strings.pageSizeIn(mm(size.width), mm(size.height));
  }

  render() {
    const { list, strings } = this;
    const present = new Set(list.order);
    for (const [id, tile] of this.tiles) {
      if (!present.has(id)) {
        this.thumbnails.unwatch(tile);
        tile.element.remove();
        this.tiles.delete(id);
      }
    }
    const total = list.order.length;
    let previous = null;
    list.order.forEach((id, index) => {
      const tile = this.tileOf(id);
      const page = list.page(id);
      const drawn = tile.page && keyOf(tile);
      tile.page = page;
      // The thumbnail shows the page only as the engine placed it for this turn.
      const size = this.sizes.get(id);
      tile.size = size && size.forTurn === page.turn ? size : null;
      const name = page.name;
      const sizeText = this.sizeText(id);
      const problem = this.problems.get(id) || '';
      setNumber(tile.number, `${strings.page} `, String(index + 1), ` / ${total}: `);
      setText(tile.name, name);
      setNumber(tile.sizeText, sizeText ? ', ' : '', sizeText, '');
      setText(tile.turn, page.turn ? `, ${strings.turned(page.turn)}` : '');
      setNumber(tile.problem, problem ? ', ' : '', problem, '');
      tile.element.title = name;
      tile.element.setAttribute('aria-selected', list.selected.has(id) ? 'true' : 'false');
      tile.element.classList.toggle('focused', list.focus === id);
      tile.element.classList.toggle('has-problem', Boolean(problem));
      if (drawn && drawn !== keyOf(tile)) this.thumbnails.refresh(tile);
      const expected = previous ? previous.nextSibling : this.root.firstChild;
      if (expected !== tile.element) this.root.insertBefore(tile.element, expected);
      previous = tile.element;
    });
    if (list.focus !== null && present.has(list.focus)) this.root.setAttribute('aria-activedescendant', `page-${list.focus}`);
    else this.root.removeAttribute('aria-activedescendant');
    const focused = list.focus !== null && this.tiles.get(list.focus);
    if (focused && this.d.activeElement === this.root) focused.element.scrollIntoView({ block: 'nearest' });
  }

  // How many tiles a row holds, from where they lie.
  columns() {
    const elements = this.list.order.map((id) => this.tiles.get(id)?.element).filter(Boolean);
    if (elements.length === 0) return 1;
    const top = elements[0].offsetTop;
    let n = 0;
    while (n < elements.length && elements[n].offsetTop === top) n += 1;
    return Math.max(1, n);
  }

  keyDown(event) {
    const { list } = this;
    if (list.length === 0) return;
    const ctrl = event.ctrlKey || event.metaKey;
    const index = Math.max(0, list.focus === null ? 0 : list.indexOf(list.focus));
    const steps = {
      ArrowLeft: -1,
      ArrowRight: 1,
      ArrowUp: -this.columns(),
      ArrowDown: this.columns(),
      Home: -Infinity,
      End: Infinity,
      PageUp: -this.columns() * 3,
      PageDown: this.columns() * 3,
    };
    if (event.key in steps) {
      event.preventDefault();
      if (event.altKey) {
        if (this.actions.busy()) return;
        // The selection moves as the focus would: a place, a row, to the start or the end.
        const ids = list.targets();
        const step = steps[event.key];
        const moved = Number.isFinite(step) ? list.moveBy(ids, step) : list.moveTo(ids, step < 0 ? 0 : list.length);
        if (moved) this.actions.announce(this.strings.moved(ids.length, list.indexOf(ids[0]) + 1));
        return;
      }
      const next = Math.max(0, Math.min(list.length - 1, index + steps[event.key]));
      const id = list.order[next];
      if (event.shiftKey) list.select(id, { range: true, toggle: ctrl });
      else if (ctrl) list.setFocus(id);
      else list.select(id);
      return;
    }
    if (event.key === ' ' || event.key === 'Spacebar') {
      event.preventDefault();
      if (list.focus !== null) list.select(list.focus, { toggle: true });
    } else if (this.actions.busy() && ['Delete', 'Backspace', '[', ']'].includes(event.key)) {
      // While a document is made the list stays as it is, as the buttons say.
      event.preventDefault();
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
      event.preventDefault();
      this.actions.remove();
    } else if (event.key === '[') {
      event.preventDefault();
      this.actions.turn(-90);
    } else if (event.key === ']') {
      event.preventDefault();
      this.actions.turn(90);
    } else if (ctrl && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      list.selectAll();
    }
  }

  tileAt(x, y) {
    const element = this.d.elementFromPoint(x, y);
    const tileElement = element && element.closest && element.closest('.tile');
    return tileElement && this.root.contains(tileElement) ? Number(tileElement.dataset.id) : null;
  }

  pointerDown(event) {
    if (event.button !== 0) return;
    const tileElement = event.target.closest('.tile');
    if (!tileElement) return;
    const id = Number(tileElement.dataset.id);
    // On a touch screen a page is dragged by its handle; elsewhere on it the finger scrolls.
    const onHandle = Boolean(event.target.closest('.handle'));
    if (event.pointerType === 'touch' && !onHandle) {
      // A tap selects or unselects the page; a swipe scrolls, and the browser cancels the pointer.
      const tap = (e) => {
        tileElement.removeEventListener('pointerup', tap);
        tileElement.removeEventListener('pointercancel', tap);
        if (e.type === 'pointerup' && Math.hypot(e.clientX - event.clientX, e.clientY - event.clientY) < kDragStart) {
          this.list.select(id, { toggle: true });
        }
      };
      tileElement.addEventListener('pointerup', tap);
      tileElement.addEventListener('pointercancel', tap);
      return;
    }
    event.preventDefault();
    this.root.focus({ preventScroll: true });
    const press = { id, x: event.clientX, y: event.clientY, dragging: false, pointerId: event.pointerId, target: null };
    const modifiers = { toggle: event.ctrlKey || event.metaKey, range: event.shiftKey };
    const move = (e) => {
      if (e.pointerId !== press.pointerId) return;
      if (!press.dragging && Math.hypot(e.clientX - press.x, e.clientY - press.y) < kDragStart) return;
      if (!press.dragging) {
        if (this.actions.busy()) return;
        press.dragging = true;
        if (!this.list.selected.has(id)) this.list.select(id);
        this.root.classList.add('dragging');
      }
      // Near the window's top or bottom edge the page scrolls, to reach pages out of view.
      const edge = 48;
      const view = this.d.defaultView;
      if (e.clientY < edge) view.scrollBy(0, -24);
      else if (e.clientY > view.innerHeight - edge) view.scrollBy(0, 24);
      press.target = this.dropIndex(e.clientX, e.clientY);
    };
    const up = (e) => {
      if (e.pointerId !== press.pointerId) return;
      this.d.removeEventListener('pointermove', move);
      this.d.removeEventListener('pointerup', up);
      this.d.removeEventListener('pointercancel', up);
      this.root.classList.remove('dragging');
      this.mark(null, false);
      if (!press.dragging) {
        this.list.select(id, modifiers);
        return;
      }
      if (e.type === 'pointercancel' || press.target === null) return;
      const ids = this.list.targets();
      const moving = new Set(ids);
      const before = this.list.order.slice(0, press.target).filter((x) => !moving.has(x)).length;
      if (this.list.moveTo(ids, before)) this.actions.announce(this.strings.moved(ids.length, this.list.indexOf(ids[0]) + 1));
    };
    this.d.addEventListener('pointermove', move);
    this.d.addEventListener('pointerup', up);
    this.d.addEventListener('pointercancel', up);
  }

  // Where pages dropped at (x, y) go: before the page there or after it, by the half; null off the pages.
  insertionIndex(x, y) {
    const over = this.tileAt(x, y);
    if (over === null) return null;
    const box = this.tiles.get(over).element.getBoundingClientRect();
    return this.list.indexOf(over) + (x > box.left + box.width / 2 ? 1 : 0);
  }

  // Where a drop at (x, y) puts the dragged pages: an index into the whole list, shown by a marker.
  dropIndex(x, y) {
    const over = this.tileAt(x, y);
    if (over === null) return null;
    const element = this.tiles.get(over).element;
    const box = element.getBoundingClientRect();
    const after = x > box.left + box.width / 2;
    const index = this.list.indexOf(over) + (after ? 1 : 0);
    this.mark(element, after);
    return index;
  }

  mark(element, after) {
    if (this.marked) this.marked.classList.remove('drop-before', 'drop-after');
    this.marked = element;
    if (element) element.classList.add(after ? 'drop-after' : 'drop-before');
  }
}

// A text as shown, with the words around it that only a screen reader says.
function setNumber(element, before, shown, after) {
  if (element.dataset.text === before + shown + after) return;
  element.dataset.text = before + shown + after;
  const d = element.ownerDocument;
  const hidden = (text) => {
    const span = d.createElement('span');
    span.className = 'visually-hidden';
    span.textContent = text;
    return span;
  };
  element.replaceChildren(hidden(before), d.createTextNode(shown), hidden(after));
}

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
