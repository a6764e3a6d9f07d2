// SPDX-License-Identifier: MIT
// The page list's changes, selection and undo, and the thumbnail's orientation transform.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { placementOf } from '../src/page/orientation.js';
import { TPageList } from '../src/page/page_list.js';

function listOf(...names) {
  const list = new TPageList();
  list.add(names.map((name) => ({ name })));
  return list;
}
const namesOf = (list) => list.pages().map((p) => p.name);
const idsOf = (list, ...names) => names.map((n) => list.pages().find((p) => p.name === n).id);

describe('the page list', () => {
  test('moves a block of pages, in their order, to where it is dropped', () => {
    const cases = [
      { move: ['a'], to: 3, expect: 'bcda e' },
      { move: ['b', 'd'], to: 0, expect: 'bdace' },
      { move: ['d', 'b'], to: 3, expect: 'acebd' },
      { move: ['e'], to: 0, expect: 'eabcd' },
      { move: ['a', 'e'], to: 1, expect: 'baecd' },
    ];
    for (const c of cases) {
      const list = listOf('a', 'b', 'c', 'd', 'e');
      list.moveTo(idsOf(list, ...c.move), c.to);
      assert.equal(namesOf(list).join(''), c.expect.replace(' ', ''), JSON.stringify(c));
    }
  });

  test('moves the selection one place with the keys, and not past either end', () => {
    const list = listOf('a', 'b', 'c', 'd');
    const [b, c] = idsOf(list, 'b', 'c');
    assert.equal(list.moveBy([b, c], -1), true);
    assert.equal(namesOf(list).join(''), 'bcad');
    assert.equal(list.moveBy([b, c], -1), false);
    list.moveBy([b, c], 1);
    list.moveBy([b, c], 1);
    assert.equal(namesOf(list).join(''), 'adbc');
    assert.equal(list.moveBy([b, c], 1), false);
  });

  test('undoes and redoes every change: add, move, turn, remove, sort', () => {
    const list = listOf('img10', 'img2', 'img1');
    const seen = [];
    const record = () => seen.push(list.pages().map((p) => `${p.name}@${p.turn}`).join(' '));
    record();
    const [ten, two] = idsOf(list, 'img10', 'img2');
    list.moveTo([ten], 3);
    record();
    list.turn([two], 180);
    record();
    list.turn([two, ten], -90);
    record();
    list.remove([ten]);
    record();
    list.sort((a, b) => a.name.localeCompare(b.name, 'en', { numeric: true }));
    record();
    list.add([{ name: 'img0' }], 0);
    record();
    assert.deepEqual(seen.slice(1, 4), ['img2@0 img1@0 img10@0', 'img2@180 img1@0 img10@0', 'img2@90 img1@0 img10@270']);
    assert.deepEqual(seen.slice(4), ['img2@90 img1@0', 'img1@0 img2@90', 'img0@0 img1@0 img2@90']);
    for (let i = seen.length - 2; i >= 0; i -= 1) {
      assert.equal(list.undo(), true);
      assert.equal(list.pages().map((p) => `${p.name}@${p.turn}`).join(' '), seen[i], `undo to step ${i}`);
    }
    assert.equal(list.undo(), true, 'the first photos added are a step too');
    assert.equal(list.length, 0);
    assert.equal(list.undo(), false);
    list.redo();
    for (let i = 1; i < seen.length; i += 1) {
      assert.equal(list.redo(), true);
      assert.equal(list.pages().map((p) => `${p.name}@${p.turn}`).join(' '), seen[i], `redo to step ${i}`);
    }
    assert.equal(list.redo(), false);
    list.undo();
    list.turn([two], 90);
    assert.equal(list.canRedo(), false, 'a new change drops what could be redone');
  });

  test('a change that changes nothing is not a step to undo', () => {
    const list = listOf('a', 'b');
    const steps = list.undoStack.length;
    const [a] = idsOf(list, 'a');
    assert.equal(list.moveTo([a], 0), false);
    assert.equal(list.sort((x, y) => x.name.localeCompare(y.name)), false);
    assert.equal(list.remove([999]), 0);
    assert.equal(list.undoStack.length, steps);
  });

  test('selects one, a range, several, and all; acts on the selection, else the focused page', () => {
    const list = listOf('a', 'b', 'c', 'd', 'e');
    const [a, b, c, d, e] = idsOf(list, 'a', 'b', 'c', 'd', 'e');
    const selected = () => list.targets().map((id) => list.page(id).name).join('');
    list.select(b);
    assert.equal(selected(), 'b');
    list.select(d, { range: true });
    assert.equal(selected(), 'bcd');
    list.select(a, { toggle: true });
    assert.equal(selected(), 'abcd');
    list.select(c, { toggle: true });
    assert.equal(selected(), 'abd');
    list.select(e, { range: true, toggle: true });
    assert.equal(selected(), 'abcde', 'Ctrl+Shift adds the range from the last Ctrl click');
    list.select(e);
    list.select(a, { range: true });
    assert.equal(selected(), 'abcde');
    list.remove(list.targets());
    assert.equal(list.length, 0);
    list.undo();
    assert.equal(list.length, 5);
    list.clearSelection();
    list.setFocus(c);
    assert.equal(selected(), 'c');
    list.selectAll();
    assert.equal(selected(), 'abcde');
  });

  test('keeps a bounded number of steps, each small for 10,000 pages', () => {
    const list = new TPageList();
    list.add(Array.from({ length: 10000 }, (_, i) => ({ name: `p${i}` })));
    const first = list.order[0];
    for (let i = 0; i < 150; i += 1) list.turn([first], 90);
    assert.equal(list.undoStack.length, 100);
    const bytes = list.undoStack.reduce((sum, s) => sum + s.ids.byteLength + s.turns.byteLength, 0);
    assert.ok(bytes <= 100 * 10000 * 6, `${bytes} bytes of undo`);
  });
});

describe('the thumbnail drawn upright', () => {
  // Where the stored picture's top-left and top-right corners land, per EXIF orientation and turn.
  const cases = [
    [1, 0, 'TL', 'TR'],
    [2, 0, 'TR', 'TL'],
    [3, 0, 'BR', 'BL'],
    [4, 0, 'BL', 'BR'],
    [5, 0, 'TL', 'BL'],
    [6, 0, 'TR', 'BR'],
    [7, 0, 'BR', 'TR'],
    [8, 0, 'BL', 'TL'],
    [1, 90, 'TR', 'BR'],
    [1, 270, 'BL', 'TL'],
    [6, 90, 'BR', 'BL'],
    [8, 180, 'TR', 'BR'],
  ];
  test('lands each corner where the orientation and the turn put it', () => {
    const w = 40;
    const h = 30;
    for (const [orientation, turn, topLeft, topRight] of cases) {
      const place = placementOf(w, h, orientation, turn);
      const [a, b, c, d, e, f] = place.transform;
      const corner = (x, y) => {
        const X = a * x + c * y + e;
        const Y = b * x + d * y + f;
        return `${Y === 0 ? 'T' : 'B'}${X === 0 ? 'L' : 'R'}`;
      };
      const label = `orientation ${orientation}, turn ${turn}`;
      assert.equal(corner(0, 0), topLeft, label);
      assert.equal(corner(w, 0), topRight, label);
      const across = (orientation >= 5) !== (turn % 180 === 90);
      assert.deepEqual([place.width, place.height], across ? [h, w] : [w, h], label);
    }
  });
});
