// SPDX-License-Identifier: MIT
// Files and folders dropped anywhere on the page: a cover shows the drop is welcome, and what was
// dropped is gathered and handed on with where it landed.

import { filesFromDrop } from './gather_files.js';

// On each drop of files on document: place(x, y) says where they go (read as they land), then
// onDrop(gathered, place) takes them; nothing is taken while busy().
export function acceptDrops(document, cover, compareNames, { busy, place, onDrop }) {
  let depth = 0;
  const carriesFiles = (event) => Array.from(event.dataTransfer?.types || []).includes('Files');
  document.addEventListener('dragenter', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    depth += 1;
    cover.hidden = false;
  });
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('dragleave', () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) cover.hidden = true;
  });
  document.addEventListener('drop', async (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    depth = 0;
    cover.hidden = true;
    if (busy()) return;
    const at = place(event.clientX, event.clientY);
    await onDrop(await filesFromDrop(event.dataTransfer, compareNames), at);
  });
}
