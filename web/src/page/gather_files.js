// SPDX-License-Identifier: MIT
// The files a person hands the page: from the file input, or dropped, folders read all the way down.

// Files from an <input type="file">, each named by its path below a picked folder where it has one.
export function filesFromInput(input) {
  const files = Array.from(input.files || []);
  return files.filter((file) => !isHiddenPath(file.webkitRelativePath || '')).map((file) => ({ file, name: nameOf(file) }));
}

// Files from a drop: plain files in the order given, each folder's files (hidden ones skipped) in
// the given natural order of their paths.
export async function filesFromDrop(dataTransfer, compareNames) {
  const items = Array.from(dataTransfer.items || []).filter((item) => item.kind === 'file');
  const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
  if (entries.length === 0 || entries.some((entry) => !entry)) {
    return Array.from(dataTransfer.files || []).map((file) => ({ file, name: file.name }));
  }
  const fallback = items.map((item) => item.getAsFile());
  const gathered = [];
  for (let i = 0; i < entries.length; i += 1) {
    const entry = entries[i];
    if (entry.isDirectory) {
      const inFolder = [];
      await readFolder(entry, inFolder);
      inFolder.sort((a, b) => compareNames(a.name, b.name));
      gathered.push(...inFolder);
    } else if (fallback[i]) {
      gathered.push({ file: fallback[i], name: fallback[i].name });
    }
  }
  return gathered;
}

async function readFolder(folder, out) {
  const reader = folder.createReader();
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) break;
    for (const entry of batch) {
      if (entry.name.startsWith('.')) continue;
      if (entry.isDirectory) await readFolder(entry, out);
      else {
        const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
        out.push({ file, name: entry.fullPath.replace(/^\//, '') });
      }
    }
  }
}

function nameOf(file) {
  return file.webkitRelativePath || file.name;
}

function isHiddenPath(path) {
  return path.split('/').some((part) => part.startsWith('.'));
}
