// SPDX-License-Identifier: MIT
// The engine worker: answers the page's engine (engine.js) with the library,
// whose reads of the picked files are synchronous (FileReaderSync) here.
//
// Messages in: {id, call, args}; out: {id, result} | {id, error} | {id, progress: [done, total]}.

// What every header needs: the first 64 KiB and the last 2 bytes of a photo,
// read beforehand with many reads in flight (each read of a File costs about
// as much as the library's whole look at a small photo; measured, 32 in
// flight take a fifth less time than 8 over 100 photos of 3 MB).
var kHeadBytes = 65536;
var kTailBytes = 2;
var kReadsInFlight = 32;
var kChangedReason = "changed since it was picked";
var kInspectBatch = 256;

function readBytes(file, start, end) {
  return file.slice(start, end).arrayBuffer().then(function (buffer) {
    if (buffer.byteLength !== end - start) throw new Error("short read");
    return new Uint8Array(buffer);
  });
}

// The headers held at once: past this, a photo's last bytes are still read
// beforehand (which also finds it unreadable), but its header only when the
// library asks for it, synchronously, a few held at a time (web_files.js), so
// that 10,000 photos never hold 640 MB of headers.
var kPrefetchBudget = 64 * 1024 * 1024;

// The prefetched entry for file: head null when it cannot be read; with
// withHead false, an empty head marked lazy, read when the library asks.
function prefetch(file, id, withHead) {
  var size = file.size;
  var headEnd = Math.min(size, kHeadBytes);
  var reads = [withHead ? readBytes(file, 0, headEnd) : Promise.resolve(new Uint8Array(0))];
  if (size > headEnd || !withHead) reads.push(readBytes(file, Math.max(withHead ? headEnd : 0, size - kTailBytes), size));
  return Promise.all(reads).then(
    function (parts) { return { file: file, id: id, head: parts[0], tail: parts[1] || null, lazy: !withHead }; },
    function () { return { file: file, id: id, head: null, tail: null, lazy: false }; });
}

// Prefetches files[first..end) (all by default), kReadsInFlight at a time,
// into Module.webFiles under their paths (each named by its place in files),
// in place of any before; answers the paths in order.
function registerFiles(files, first, end) {
  first = first || 0;
  end = end === undefined ? files.length : end;
  Module.webFiles.clear();
  Module.webFailedPath = null;
  var paths = [];
  var withHead = [];
  var held = 0;
  for (var k = first; k < end; ++k) {
    paths.push("picked/" + (k + 1) + "/" + files[k].name);
    held += Math.min(files[k].size, kHeadBytes);
    withHead.push(held <= kPrefetchBudget);
  }
  var next = 0;
  function lane() {
    if (next >= paths.length) return Promise.resolve();
    var k = next++;
    return prefetch(files[first + k], first + k + 1, withHead[k]).then(function (entry) {
      Module.webFiles.set(paths[k], entry);
      return lane();
    });
  }
  var lanes = [];
  for (var l = 0; l < kReadsInFlight; ++l) lanes.push(lane());
  return Promise.all(lanes).then(function () { return paths; });
}

// The Files the engine has handed over, by its number for each: a File is
// sent once (each costs the browser a registration), then named by number.
var knownFiles = new Map();

// The files of a call, in order: {ids, added} as the engine sends them. The
// Files no longer named are let go.
function filesOf(list) {
  var known = new Map();
  var files = list.ids.map(function (id) {
    var file = list.added[id] || knownFiles.get(id);
    if (!file) throw new Error("the engine named a file it never sent");
    known.set(id, file);
    return file;
  });
  knownFiles = known;
  return files;
}

function call(name, types, args) {
  return Module.ccall(name, types[0], types.slice(1), args);
}

function json(name, types, args) {
  return JSON.parse(call(name, types, args));
}

function setLayout(argumentsList) {
  call("WebClearRun", [null], []);
  argumentsList.forEach(function (argument) { call("WebAddArgument", [null, "string"], [argument]); });
}

var calls = {
  checkLayout: function (args) {
    setLayout(args.layout);
    return json("WebCheckLayout", ["string"], []);
  },

  naturalOrder: function (args) {
    var names = args.names;
    return names.map(function (_, k) { return k; }).sort(function (a, b) {
      return call("WebCompareNames", ["number", "string", "string"], [names[a], names[b]]);
    });
  },

  // A few hundred photos at a time, each looked at as soon as they are read,
  // so that the headers held stay few however many photos there are.
  inspect: function (args, progress) {
    var files = filesOf(args.files);
    var answers = [];
    function from(first) {
      if (first >= files.length) return Promise.resolve(answers);
      var end = Math.min(files.length, first + kInspectBatch);
      return registerFiles(files, first, end).then(function (paths) {
        paths.forEach(function (path) {
          answers.push(json("WebInspect", ["string", "string"], [path]));
          progress(answers.length, files.length);
        });
        Module.webFiles.clear();
        return from(end);
      });
    }
    return from(0);
  },

  pageSizes: function (args) {
    setLayout(args.layout);
    return args.photos.map(function (photo) {
      return json("WebPageSize", ["string", "number", "number", "number", "number", "number", "number"],
        [photo.width, photo.height, photo.orientation, photo.dpiX || 0, photo.dpiY || 0, photo.turn || 0]);
    });
  },

  makePdf: function (args, progress) {
    return registerFiles(filesOf(args.files)).then(function (paths) {
      setLayout(args.layout);
      paths.forEach(function (path, k) {
        call("WebAddPage", [null, "string", "number"], [path, args.turns[k] || 0]);
      });
      Module.webDocuments.clear();
      Module.onProgress = progress;
      var answer;
      try {
        answer = json("WebConvert", ["string", "string", "number"], ["document.pdf", args.creationSeconds]);
      } finally {
        Module.onProgress = null;
      }
      var failed = Module.webFailedPath;
      answer.failedIndex = failed ? paths.indexOf(failed) : -1;
      var document = Module.webDocuments.get("document.pdf");
      Module.webDocuments.clear();
      Module.webFiles.clear();
      if (!answer.ok || !document) return answer;
      answer.blob = new Blob(document.parts, { type: "application/pdf" });
      answer.copiedBytes = document.copiedBytes;
      if (answer.blob.size !== document.size) {
        answer.ok = false;
        answer.reason = "the browser could not keep the document";
        return answer;
      }
      return answer;
    });
  },
};

// One call at a time, in the order they came: each call's files replace the
// last call's in Module.webFiles, so a call must not start while another reads.
var queue = Promise.resolve();

self.onmessage = function (event) {
  var message = event.data;
  // The first message says where the WebAssembly comes from (worker_prelude.js).
  if (!message || !message.call) return;
  var progress = function (done, total) { self.postMessage({ id: message.id, progress: [done, total] }); };
  queue = queue
    .then(function () { return engineReady; })
    .then(function () { return calls[message.call](message.args, progress); })
    .then(
      function (result) { self.postMessage({ id: message.id, result: result }); },
      function (error) { self.postMessage({ id: message.id, error: String(error && error.stack || error) }); });
};
