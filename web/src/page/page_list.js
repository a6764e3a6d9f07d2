// SPDX-License-Identifier: MIT
// The list of pages: their order, each page's turn, the selection, and undo and redo of every change.

// Each snapshot keeps only ids and turns, so that a hundred steps of 10,000 pages stay small.
const kUndoSteps = 100;

function snapshotOf(order, turns) {
  const ids = Uint32Array.from(order);
  const turnsOf = Uint16Array.from(order, (id) => turns.get(id) || 0);
  return { ids, turns: turnsOf };
}

export class TPageList {
  constructor() {
    this.entries = new Map(); // id -> { id, file, info }: kept for undo after a removal
    this.order = []; // ids, first page first
    this.turns = new Map(); // id -> clockwise quarter turns times 90
    this.selected = new Set();
    this.anchor = null; // where a Shift range starts
    this.focus = null; // the page the keys act on
    this.nextId = 1;
    this.undoStack = [];
    this.redoStack = [];
    this.listeners = new Set();
  }

  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  notify(what) {
    for (const listener of this.listeners) listener(what);
  }

  get length() {
    return this.order.length;
  }

  pages() {
    return this.order.map((id) => ({ ...this.entries.get(id), turn: this.turns.get(id) || 0 }));
  }

  page(id) {
    const entry = this.entries.get(id);
    return entry && { ...entry, turn: this.turns.get(id) || 0 };
  }

  indexOf(id) {
    return this.order.indexOf(id);
  }

  // Every change to the list goes through here: one step to undo.
  change(what, mutate) {
    const before = snapshotOf(this.order, this.turns);
    mutate();
    this.undoStack.push(before);
    if (this.undoStack.length > kUndoSteps) this.undoStack.shift();
    this.redoStack.length = 0;
    this.notify(what);
  }

  restore(snapshot) {
    this.order = Array.from(snapshot.ids);
    this.turns = new Map();
    snapshot.ids.forEach((id, i) => {
      if (snapshot.turns[i]) this.turns.set(id, snapshot.turns[i]);
    });
    const present = new Set(this.order);
    this.selected = new Set([...this.selected].filter((id) => present.has(id)));
    if (!present.has(this.focus)) this.focus = this.order[0] ?? null;
    if (!present.has(this.anchor)) this.anchor = this.focus;
  }

  canUndo() {
    return this.undoStack.length > 0;
  }

  canRedo() {
    return this.redoStack.length > 0;
  }

  undo() {
    if (!this.canUndo()) return false;
    this.redoStack.push(snapshotOf(this.order, this.turns));
    this.restore(this.undoStack.pop());
    this.notify('undo');
    return true;
  }

  redo() {
    if (!this.canRedo()) return false;
    this.undoStack.push(snapshotOf(this.order, this.turns));
    this.restore(this.redoStack.pop());
    this.notify('redo');
    return true;
  }

  // Adds pages at the end (or before index); returns their ids.
  add(items, index = this.order.length) {
    const ids = items.map((item) => {
      const id = this.nextId++;
      this.entries.set(id, { id, ...item });
      return id;
    });
    if (ids.length === 0) return ids;
    this.change('add', () => {
      this.order.splice(index, 0, ...ids);
    });
    return ids;
  }

  remove(ids) {
    const gone = new Set(ids);
    if (![...gone].some((id) => this.order.includes(id))) return 0;
    const firstIndex = Math.min(...[...gone].map((id) => this.indexOf(id)).filter((i) => i >= 0));
    let count = 0;
    this.change('remove', () => {
      const kept = this.order.filter((id) => !gone.has(id));
      count = this.order.length - kept.length;
      this.order = kept;
      for (const id of gone) {
        this.selected.delete(id);
        this.turns.delete(id);
      }
      this.focus = this.order[Math.min(firstIndex, this.order.length - 1)] ?? null;
      this.anchor = this.focus;
    });
    return count;
  }

  // Moves the given pages, in their present order, so that the first of them lands at position index
  // of the list as it is without them.
  moveTo(ids, index) {
    const moving = new Set(ids);
    const block = this.order.filter((id) => moving.has(id));
    if (block.length === 0) return false;
    const rest = this.order.filter((id) => !moving.has(id));
    const at = Math.max(0, Math.min(index, rest.length));
    const next = [...rest.slice(0, at), ...block, ...rest.slice(at)];
    if (next.every((id, i) => id === this.order[i])) return false;
    this.change('move', () => {
      this.order = next;
    });
    return true;
  }

  // Moves the given pages, as a block, step places earlier (negative) or later (positive).
  moveBy(ids, step) {
    const moving = new Set(ids);
    const positions = this.order.map((id, i) => (moving.has(id) ? i : -1)).filter((i) => i >= 0);
    if (positions.length === 0) return false;
    // Where the block starts among the other pages, one place on.
    const before = this.order.slice(0, positions[0]).filter((id) => !moving.has(id)).length;
    return this.moveTo(ids, before + step);
  }

  // Turns the given pages by degrees clockwise (90 or -90).
  turn(ids, degrees) {
    const turning = ids.filter((id) => this.order.includes(id));
    if (turning.length === 0) return false;
    this.change('turn', () => {
      for (const id of turning) {
        const turn = ((((this.turns.get(id) || 0) + degrees) % 360) + 360) % 360;
        if (turn) this.turns.set(id, turn);
        else this.turns.delete(id);
      }
    });
    return true;
  }

  // Sorts the whole list by compare(entryA, entryB); equal pages keep their order.
  sort(compare) {
    const indexed = this.order.map((id, i) => ({ id, i, entry: this.entries.get(id) }));
    indexed.sort((a, b) => compare(a.entry, b.entry) || a.i - b.i);
    const next = indexed.map((x) => x.id);
    if (next.every((id, i) => id === this.order[i])) return false;
    this.change('sort', () => {
      this.order = next;
    });
    return true;
  }

  // The selection: a click, a Ctrl/Cmd click, a Shift click, and all.
  select(id, { toggle = false, range = false } = {}) {
    if (!this.order.includes(id)) return;
    if (range && this.anchor !== null && this.order.includes(this.anchor)) {
      const a = this.indexOf(this.anchor);
      const b = this.indexOf(id);
      const span = this.order.slice(Math.min(a, b), Math.max(a, b) + 1);
      if (!toggle) this.selected.clear();
      for (const s of span) this.selected.add(s);
    } else if (toggle) {
      if (this.selected.has(id)) this.selected.delete(id);
      else this.selected.add(id);
      this.anchor = id;
    } else {
      this.selected = new Set([id]);
      this.anchor = id;
    }
    this.focus = id;
    this.notify('select');
  }

  selectAll() {
    this.selected = new Set(this.order);
    this.notify('select');
  }

  clearSelection() {
    this.selected.clear();
    this.notify('select');
  }

  // The pages the buttons act on: the selection in list order, else the focused page.
  targets() {
    const chosen = this.order.filter((id) => this.selected.has(id));
    if (chosen.length > 0) return chosen;
    return this.focus !== null && this.order.includes(this.focus) ? [this.focus] : [];
  }

  setFocus(id) {
    if (this.order.includes(id)) {
      this.focus = id;
      this.notify('focus');
    }
  }
}
