// SPDX-License-Identifier: MIT
// Saving the made document: the browser's save picker where it has one, the share sheet on a phone
// that offers it, else an ordinary download.

// Answers { saved: true, how } or { saved: false, cancelled } or { saved: false, reason }.
export async function saveDocument(blob, fileName, { window: w = globalThis } = {}) {
  const name = fileName.toLowerCase().endsWith('.pdf') ? fileName : `${fileName}.pdf`;
  if (typeof w.showSaveFilePicker === 'function') {
    let handle;
    try {
      handle = await w.showSaveFilePicker({
        suggestedName: name,
        types: [{ description: 'PDF', accept: { 'application/pdf': ['.pdf'] } }],
      });
    } catch (error) {
      if (error && error.name === 'AbortError') return { saved: false, cancelled: true };
      return download(blob, name, w);
    }
    try {
      const writable = await handle.createWritable();
      // The photos' bytes stream from their files through the document's Blob; nothing is held whole.
      await blob.stream().pipeTo(writable);
      return { saved: true, how: 'picker', name: handle.name || name };
    } catch (error) {
      return { saved: false, reason: (error && error.message) || String(error) };
    }
  }
  if (isPhone(w) && w.navigator.canShare) {
    const file = new w.File([blob], name, { type: 'application/pdf' });
    if (w.navigator.canShare({ files: [file] })) {
      try {
        await w.navigator.share({ files: [file], title: name });
        return { saved: true, how: 'share', name };
      } catch (error) {
        if (error && error.name === 'AbortError') return { saved: false, cancelled: true };
      }
    }
  }
  return download(blob, name, w);
}

function isPhone(w) {
  return Boolean(w.matchMedia && w.matchMedia('(pointer: coarse)').matches);
}

function download(blob, name, w) {
  const url = w.URL.createObjectURL(blob);
  const link = w.document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  w.document.body.append(link);
  link.click();
  link.remove();
  // The download has taken its own reference to the Blob by the time the click returns.
  w.setTimeout(() => w.URL.revokeObjectURL(url), 60000);
  return { saved: true, how: 'download', name };
}
