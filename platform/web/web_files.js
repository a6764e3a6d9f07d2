// SPDX-License-Identifier: MIT
// The browser's side of the web backend: the page's File objects by path,
// read synchronously (FileReaderSync, in a worker), and the document sinks,
// whose parts become a Blob of text and File slices.
//
// The engine's worker fills Module.webFiles before each call:
//   Module.webFiles.set(path, {file, id, head, tail})
// where head and tail are the file's first and last bytes, read beforehand
// (Uint8Array, possibly empty), so that a header costs no read of its own;
// head is null when the prefetch found the file unreadable, and empty with
// lazy set when it was left to be read when the library asks for it.
// Finished documents are left in Module.webDocuments by path: {parts, size,
// copiedBytes}, parts Blobs and File slices.
//
// A photo's range is appended as a slice of its File, never read, unless it
// lies in the bytes read already for its header (a small photo, read whole):
// those are copied, as the library's text is. A File appended whole is a part
// as it is; only a part of one needs a slice. Every Blob made costs the browser
// a registration (about a third of a millisecond), so copies are made a Blob,
// with all parts before them, only once kHeldBytes of them are held here.
mergeInto(LibraryManager.library, {
  $webState__postset: "webState.init();",
  $webState: {
    kHeldBytes: 4194304,
    // A header read when the library asks (the engine did not read it
    // beforehand): this many bytes, and this many such headers held at once.
    kLazyHeadBytes: 65536,
    kLazyHeadsHeld: 8,
    takeCopy: function (sink, bytes) {
      sink.parts.push(bytes);
      sink.heldBytes += bytes.length;
      sink.copiedBytes += bytes.length;
      sink.size += bytes.length;
      if (sink.heldBytes >= webState.kHeldBytes) {
        sink.parts = [new Blob(sink.parts)];
        sink.heldBytes = 0;
      }
    },
    init: function () {
      Module.webFiles = Module.webFiles || new Map();
      Module.webDocuments = Module.webDocuments || new Map();
      Module.webHandles = new Map();
      Module.webNextHandle = 3;
      Module.webReader = typeof FileReaderSync !== "undefined" ? new FileReaderSync() : null;
      // The last file a read failed on, for the engine to name.
      Module.webFailedPath = null;
      // The headers read when asked, the oldest first.
      Module.webLazyHeads = [];
    },
  },

  WebOpenFile__deps: ["$webState"],
  WebOpenFile: function (pathPtr, look) {
    var path = UTF8ToString(pathPtr);
    var entry = Module.webFiles.get(path);
    if (!entry) return -1;
    if (entry.head === null) {
      Module.webFailedPath = path;
      return -2;
    }
    var handle = Module.webNextHandle++;
    Module.webHandles.set(handle, { kind: "file", path: path, entry: entry });
    HEAPF64[look >> 3] = entry.file.size;
    HEAPF64[(look >> 3) + 1] = entry.file.lastModified;
    HEAPF64[(look >> 3) + 2] = entry.id;
    return handle;
  },

  WebLook__deps: ["$webState"],
  WebLook: function (handle, look) {
    var open = Module.webHandles.get(handle);
    if (!open) return -3;
    var size = open.kind === "file" ? open.entry.file.size : open.size;
    HEAPF64[look >> 3] = size;
    HEAPF64[(look >> 3) + 1] = open.kind === "file" ? open.entry.file.lastModified : 0;
    HEAPF64[(look >> 3) + 2] = open.kind === "file" ? open.entry.id : 0;
    return 0;
  },

  WebRead__deps: ["$webState"],
  WebRead: function (handle, offset, buffer, size) {
    var open = Module.webHandles.get(handle);
    if (!open || open.kind !== "file") return -3;
    var entry = open.entry;
    var fileSize = entry.file.size;
    var end = Math.min(offset + size, fileSize);
    if (end <= offset) return 0;
    var count = end - offset;
    // The header and the last bytes were read beforehand.
    var head = entry.head;
    if (end <= head.length) {
      HEAPU8.set(head.subarray(offset, end), buffer);
      return count;
    }
    var tail = entry.tail;
    if (tail && offset >= fileSize - tail.length) {
      var from = offset - (fileSize - tail.length);
      HEAPU8.set(tail.subarray(from, from + count), buffer);
      return count;
    }
    try {
      // A header left to be read when asked: read now, and held with a few others.
      if (entry.lazy && offset < webState.kLazyHeadBytes) {
        entry.head = new Uint8Array(Module.webReader.readAsArrayBuffer(entry.file.slice(0, Math.min(fileSize, webState.kLazyHeadBytes))));
        entry.lazy = false;
        Module.webLazyHeads.push(entry);
        if (Module.webLazyHeads.length > webState.kLazyHeadsHeld) {
          var old = Module.webLazyHeads.shift();
          old.head = new Uint8Array(0);
          old.lazy = true;
        }
        if (end <= entry.head.length) {
          HEAPU8.set(entry.head.subarray(offset, end), buffer);
          return count;
        }
      }
      var bytes = new Uint8Array(Module.webReader.readAsArrayBuffer(entry.file.slice(offset, end)));
      if (bytes.length !== count) throw new Error("short read");
      HEAPU8.set(bytes, buffer);
      return count;
    } catch (e) {
      Module.webFailedPath = open.path;
      return -2;
    }
  },

  WebWrite__deps: ["$webState"],
  WebWrite: function (handle, data, size) {
    var open = Module.webHandles.get(handle);
    if (!open || open.kind !== "sink") return -5;
    try {
      webState.takeCopy(open, HEAPU8.slice(data, data + size));
      return 0;
    } catch (e) {
      return -4;
    }
  },

  WebAppendSlice__deps: ["$webState"],
  WebAppendSlice: function (sink, file, offset, count) {
    var out = Module.webHandles.get(sink);
    var open = Module.webHandles.get(file);
    if (!out || out.kind !== "sink") return -5;
    if (!open || open.kind !== "file") return -3;
    var entry = open.entry;
    if (offset + count > entry.file.size) {
      Module.webFailedPath = open.path;
      return -2;
    }
    try {
      if (offset + count <= entry.head.length) {
        webState.takeCopy(out, entry.head.slice(offset, offset + count));
        return 0;
      }
      out.parts.push(offset === 0 && count === entry.file.size ? entry.file : entry.file.slice(offset, offset + count));
      out.size += count;
      return 0;
    } catch (e) {
      return -4;
    }
  },

  WebCreateSink__deps: ["$webState"],
  WebCreateSink: function (pathPtr) {
    var handle = Module.webNextHandle++;
    Module.webHandles.set(handle, {
      kind: "sink", path: UTF8ToString(pathPtr), parts: [], heldBytes: 0, size: 0, copiedBytes: 0,
    });
    return handle;
  },

  WebFinishSink__deps: ["$webState"],
  WebFinishSink: function (sink) {
    var out = Module.webHandles.get(sink);
    if (!out || out.kind !== "sink") return -5;
    Module.webDocuments.set(out.path, { parts: out.parts, size: out.size, copiedBytes: out.copiedBytes });
    return 0;
  },

  WebDiscardDocument__deps: ["$webState"],
  WebDiscardDocument: function (sink) {
    var out = Module.webHandles.get(sink);
    if (!out || out.kind !== "sink") return -5;
    Module.webDocuments.delete(out.path);
    return 0;
  },

  WebClose__deps: ["$webState"],
  WebClose: function (handle) {
    return Module.webHandles.delete(handle) ? 0 : -3;
  },

  WebPrint: function (stream, text, size) {
    var line = UTF8ArrayToString(HEAPU8, text, size);
    (stream === 1 ? console.log : console.error)(line);
  },
});
