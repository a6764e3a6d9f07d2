// SPDX-License-Identifier: MIT
// The conversion engine the page talks to: the library as WebAssembly, run in a worker.
//
// Every call that reads photos is async and takes an optional AbortSignal and a
// progress callback. Lengths are in PDF points (1/72 in) unless a name says
// otherwise. Reasons are the library's own English sentences, the same words the
// command line prints.
//
// The engine's folder holds engine.js and natural_order.js (these sources)
// and the built engine-options.js, engine-worker.js and engine-core.wasm (from
// build/web-engine/); a page opened from disk passes the last two inlined
// (createEngine).

import { kOptionTable } from "./engine-options.js";
import { compareNaturally } from "./natural_order.js";

/**
 * A paper the page size menu offers.
 * @typedef {object} TPaper
 * @property {string} name     The command line's word for it ("A4", "Letter").
 * @property {number} width    In points, as the command line reads the name (portrait, but Ledger landscape);
 * @property {number} height   the orientation option turns it.
 */

/**
 * The layout choices, from the command line's option table.
 * @typedef {object} TLayoutChoices
 * @property {TPaper[]} papers            A0-A6, B0-B6, Letter, Legal, Tabloid, Ledger: the command line's
 *                                        words, sized by its own reading of them.
 * @property {string[]} fits              "into" (default), "fill", "exact", "shrink", "enlarge".
 * @property {string[]} orientations      "auto" (default: the page turns with the photo), "portrait", "landscape".
 * @property {number[]} turns             0, 90, 180, 270 (degrees clockwise).
 * @property {string[]} lengthUnits       "mm", "cm", "in", "pt".
 * @property {TLayout} defaults           The command line's defaults.
 * @property {Object<string,string>} help The command line's help line per option ("page-size", "fit", ...).
 */

/**
 * How the photos are laid out on pages; every field is optional, missing ones take the defaults.
 * @typedef {object} TLayout
 * @property {string|{width:number,height:number}|null} pageSize
 *           null (the default): each page the photo's own size at its resolution;
 *           a paper name ("A4"); or a custom size in points.
 * @property {"auto"|"portrait"|"landscape"} orientation  Pins a paper's orientation; "auto" follows the photo.
 * @property {"into"|"fill"|"exact"|"shrink"|"enlarge"} fit  Ignored without a paper.
 * @property {number[]} margins   [top, right, bottom, left] in points; default [0, 0, 0, 0].
 * @property {"auto"|number} dpi  "auto" (from each file, else 72) or dots per inch.
 * @property {number} rotate      0, 90, 180 or 270: every page, after its EXIF orientation.
 * @property {boolean} ignoreOrientation  Lay photos out as stored.
 */

/**
 * The document's information. Empty or missing fields are left out; with all of
 * them empty the document has no information dictionary (the command line's default).
 * @typedef {object} TInfo
 * @property {string} [title]
 * @property {string} [author]
 * @property {string} [subject]
 * @property {string} [keywords]
 * @property {boolean} [outline]  A bookmark per photo, titled with its file name.
 */

/**
 * What the library found in one photo.
 * @typedef {object} TInspected
 * @property {boolean} ok           False when the photo cannot make a page.
 * @property {string} name          The File's name.
 * @property {number} size          The File's size in bytes.
 * @property {number} lastModified  The File's lastModified when it was read.
 * @property {number} width         Pixels as stored (0 when not ok).
 * @property {number} height
 * @property {number} orientation   EXIF orientation 1-8 (1 when absent).
 * @property {boolean} isCmyk
 * @property {number|null} dpiX     Resolution from the file, null when it has none.
 * @property {number|null} dpiY
 * @property {string|null} dateTaken  EXIF date taken as "YYYY-MM-DDTHH:MM:SS", null when absent.
 * @property {{offset:number,length:number}|null} thumbnail  The EXIF thumbnail's JPEG bytes within the File.
 * @property {string|null} reason   Why not ok (the library's words), else null.
 */

/**
 * A page's size under a layout, or why it has none.
 * @typedef {object} TPageSize
 * @property {boolean} ok
 * @property {number} width   Points (0 when not ok).
 * @property {number} height
 * @property {number} turn    Degrees clockwise the photo is drawn turned, 0-270 (EXIF orientation and turns).
 * @property {boolean} mirrored  The photo is drawn mirrored (EXIF orientations 2, 4, 5, 7).
 * @property {number} orientation  The EXIF orientation (1-8) that turns and mirrors the photo so.
 * @property {{x:number, y:number, width:number, height:number}} image  The rectangle the photo is
 *           drawn into, in points from the page's top left as seen (it may reach past the page).
 * @property {{x:number, y:number, width:number, height:number}|null} clip  The area inside the
 *           margins when they clip the photo (fits that fill the paper), as seen; else null.
 * @property {string|null} reason
 */

/**
 * A page to make.
 * @typedef {object} TPage
 * @property {File} file
 * @property {TInspected} [inspected]  From inspect(); the file is then checked unchanged since.
 * @property {number} [turn]           0, 90, 180 or 270 clockwise, added to layout.rotate.
 */

/**
 * @typedef {object} TProblem
 * @property {number} index  The page's index in the list given.
 * @property {string} name   The File's name.
 * @property {string} reason The library's reason, or "changed since it was picked".
 */

/**
 * @typedef {object} TRunOptions
 * @property {AbortSignal} [signal]  Aborting rejects the call with an AbortError.
 * @property {(done:number,total:number)=>void} [onProgress]  Photos done out of total.
 */

/** The largest document the engine makes, in bytes of photos: past this a selection is refused at once. */
export const kMaxSelectionBytes = 9_999_999_999;

/** The reason given for a file whose size or date differs from when it was picked, or that cannot be read. */
export const kChangedReason = "changed since it was picked";

// The engine's built files (`cmake --build --preset web` leaves them in
// build/web-engine/): the worker's one script, and the library it fetches.
const kWorkerFile = "engine-worker.js";
const kWasmFile = "engine-core.wasm";

/** The library's reason for a document past kMaxSelectionBytes. */
const kTooLargeReason = "document larger than 9,999,999,999 bytes";

function abortError() {
  return new DOMException("The run was cancelled.", "AbortError");
}

/** The command line's words for a layout: its layout options, as arguments. */
function layoutArguments(layout = {}, info = {}) {
  const args = [];
  if (layout.pageSize) {
    const pin = layout.orientation && layout.orientation !== "auto" ? `-${layout.orientation}` : "";
    args.push(`--page-size=${layout.pageSize}${pin}`);
  }
  if (layout.fit && layout.pageSize) args.push(`--fit=${layout.fit}`);
  if (layout.margin !== undefined && layout.margin !== null && layout.margin !== "") {
    const points = (value) => `${value}pt`;
    const margin = typeof layout.margin === "number" ? points(layout.margin)
      : Array.isArray(layout.margin) ? layout.margin.map(points).join(",") : String(layout.margin);
    args.push(`--margin=${margin}`);
  }
  if (layout.dpi !== undefined && layout.dpi !== null && layout.dpi !== "") args.push(`--dpi=${layout.dpi}`);
  if (layout.rotate) args.push(`--rotate=${((layout.rotate % 360) + 360) % 360}`);
  if (layout.ignoreOrientation) args.push("--ignore-orientation");
  for (const field of ["title", "author", "subject", "keywords"]) {
    if (info[field]) args.push(`--${field}=${info[field]}`);
  }
  if (info.outline) args.push("--outline");
  return args;
}

/** A quarter turn as 0, 90, 180 or 270. */
function quarterTurn(degrees = 0) {
  return ((Math.round(degrees / 90) * 90) % 360 + 360) % 360;
}

/** text (base64) as bytes. */
function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let k = 0; k < binary.length; ++k) bytes[k] = binary.charCodeAt(k);
  return bytes;
}

/**
 * Starts the worker: from the inlined files where the page has them (a page
 * opened from disk may start a worker only from a blob: URL, and fetch
 * nothing), else from engine-worker.js beside this module, which fetches
 * engine-core.wasm beside itself.
 */
function startWorker(base, inlinedFiles) {
  if (inlinedFiles?.[kWorkerFile] && inlinedFiles?.[kWasmFile]) {
    const source = new TextDecoder().decode(decodeBase64(inlinedFiles[kWorkerFile]));
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    try {
      const worker = new Worker(url);
      const wasm = decodeBase64(inlinedFiles[kWasmFile]).buffer;
      worker.postMessage({ wasm }, [wasm]);
      return worker;
    } finally {
      URL.revokeObjectURL(url);
    }
  }
  const worker = new Worker(new URL(kWorkerFile, base ?? import.meta.url));
  worker.postMessage({ wasm: null });
  return worker;
}

/**
 * The engine. Make one with createEngine().
 */
class TEngine {
  constructor(base, inlinedFiles) {
    this.base_ = base;
    this.inlinedFiles_ = inlinedFiles;
    this.optionTable_ = [];
    this.papers_ = [];
    this.worker_ = null;
    this.nextId_ = 1;
    this.pending_ = new Map();
    // Each File's number, and those the worker holds now: a File is sent once.
    this.fileIds_ = new WeakMap();
    this.nextFileId_ = 1;
    this.workerFiles_ = new Set();
  }

  /** files as the worker takes them: their numbers, and the Files it does not hold yet. */
  files_(files) {
    const ids = [];
    const added = {};
    // A worker yet to start holds none.
    const held = this.worker_ ? this.workerFiles_ : new Set();
    for (const file of files) {
      let id = this.fileIds_.get(file);
      if (id === undefined) {
        id = this.nextFileId_++;
        this.fileIds_.set(file, id);
      }
      if (!held.has(id)) added[id] = file;
      ids.push(id);
    }
    this.workerFiles_ = new Set(ids);
    return { ids, added };
  }

  /** Asks the worker; aborting ends the worker, and the next call starts another. */
  call_(name, args, { signal, onProgress } = {}) {
    if (signal?.aborted) return Promise.reject(abortError());
    if (!this.worker_) {
      this.worker_ = startWorker(this.base_, this.inlinedFiles_);
      this.worker_.onmessage = (event) => this.answer_(event.data);
      this.worker_.onerror = (event) => this.failAll_(new Error(event.message || "the engine stopped"));
    }
    const id = this.nextId_++;
    return new Promise((resolve, reject) => {
      const onAbort = () => {
        this.failAll_(abortError());
      };
      signal?.addEventListener("abort", onAbort, { once: true });
      this.pending_.set(id, { resolve, reject, onProgress, done: () => signal?.removeEventListener("abort", onAbort) });
      this.worker_.postMessage({ id, call: name, args });
    });
  }

  answer_(message) {
    // Id 0 is the worker's own: its library could not start, so no call will be answered.
    if (message.id === 0 && "error" in message) {
      this.failAll_(new Error(message.error));
      return;
    }
    const pending = this.pending_.get(message.id);
    if (!pending) return;
    if (message.progress) {
      pending.onProgress?.(message.progress[0], message.progress[1]);
      return;
    }
    this.pending_.delete(message.id);
    pending.done();
    if ("error" in message) pending.reject(new Error(message.error));
    else pending.resolve(message.result);
  }

  /** Ends the worker, failing every call in flight with error. */
  failAll_(error) {
    this.worker_?.terminate();
    this.worker_ = null;
    const pending = [...this.pending_.values()];
    this.pending_.clear();
    for (const call of pending) {
      call.done();
      call.reject(error);
    }
  }

  /**
   * The layout choices the page offers, from the command line's option table.
   * @returns {TLayoutChoices}
   */
  layoutChoices() {
    const option = (name) => this.optionTable_.find((entry) => entry.name === name);
    const words = (name) => (option(name)?.words ?? "").split(" ").filter(Boolean);
    const help = {};
    for (const entry of this.optionTable_) help[entry.name] = entry.help.replace(/\n/g, " ");
    return {
      papers: this.papers_.map((paper) => ({ ...paper })),
      fits: words("fit"),
      orientations: ["auto", "portrait", "landscape"],
      turns: words("rotate").map(Number),
      lengthUnits: ["mm", "cm", "in", "pt"],
      defaults: { pageSize: null, orientation: "auto", fit: "into", margin: "", dpi: "", rotate: 0,
        ignoreOrientation: false },
      help,
    };
  }

  /**
   * Whether the command line would take this layout and these texts, and if not why, in its words
   * ("invalid --margin '1furlong' (expected ...)", "the margin leaves no room for the photos on the page").
   * @param {TLayout} layout
   * @param {TInfo} [info]
   * @returns {Promise<{ok:boolean, reason:string|null}>}
   */
  async checkLayout(layout, info = {}) {
    return this.call_("checkLayout", { layout: layoutArguments(layout, info) });
  }

  /**
   * Reads each photo's header (about its first 64 KiB and its last 2 bytes).
   * Never rejects for a bad photo: that photo's entry says why, in the command line's words.
   * @param {File[]} files
   * @param {TRunOptions} [options]
   * @returns {Promise<TInspected[]>} In the order given.
   */
  async inspect(files, options = {}) {
    if (options.signal?.aborted) throw abortError();
    const answers = await this.call_("inspect", { files: this.files_(files) }, options);
    return answers.map((answer, k) => ({
      name: files[k].name, size: files[k].size, lastModified: files[k].lastModified,
      width: 0, height: 0, orientation: 1, isCmyk: false, isGrey: false, dpiX: null, dpiY: null,
      dateTaken: null, thumbnail: null, reason: null, ...answer,
    }));
  }

  /**
   * Each page's size under a layout, and how its photo is drawn on it.
   * @param {Array<TInspected|{inspected:TInspected, turn?:number}>} pages
   * @param {TLayout} [layout]
   * @returns {Promise<TPageSize[]>}
   */
  async pageSizes(pages, layout = {}) {
    const photos = pages.map((page) => {
      const inspected = page.inspected ?? page;
      return { ...inspected, turn: quarterTurn(page.turn) };
    });
    const usable = photos.filter((photo) => photo.ok);
    const sizes = usable.length ? await this.call_("pageSizes", { layout: layoutArguments(layout), photos: usable }) : [];
    let next = 0;
    return photos.map((photo) => (photo.ok ? sizes[next++]
      : { ok: false, width: 0, height: 0, turn: 0, mirrored: false, reason: photo.reason }));
  }

  /**
   * Makes the document. Every page is checked first; if any is unusable the
   * result names all of them and nothing is built. Every photo is read at the
   * start (its header and its last bytes), so one changed since it was picked
   * is named then; the document's Blob refers to the photos' Files, so one
   * changed after that fails the save itself (say so when the save fails). A selection of more than
   * kMaxSelectionBytes is refused before anything is read.
   * @param {TPage[]} pages
   * @param {TLayout} [layout]
   * @param {TInfo} [info]
   * @param {TRunOptions} [options]
   * @returns {Promise<{ok:true, blob:Blob, pages:number, copiedBytes:number, notes:TProblem[]}|{ok:false, problems:TProblem[], reason:string|null}>}
 *          notes: what the document does otherwise than a photo asks, no failure (the command line's
 *          --verbose lines: "colour profile left out: ...", "page resized to ...").
 *          copiedBytes: the document's bytes held as copies: the library's text, and photos small enough
 *          to have been read whole for their headers; the rest are slices of the photos' Files.
   *          reason: why the document as a whole cannot be made (too large, a layout the command line
   *          refuses), with problems empty.
   */
  async makePdf(pages, layout = {}, info = {}, options = {}) {
    const files = pages.map((page) => page.file);
    const total = files.reduce((sum, file) => sum + file.size, 0);
    if (total > kMaxSelectionBytes) return { ok: false, problems: [], reason: kTooLargeReason };
    const problems = [];
    pages.forEach((page, index) => {
      const seen = page.inspected;
      if (seen && (seen.size !== page.file.size || seen.lastModified !== page.file.lastModified)) {
        problems.push({ index, name: page.file.name, reason: kChangedReason });
      }
    });
    if (problems.length) return { ok: false, problems, reason: null };
    if (options.signal?.aborted) throw abortError();
    const answer = await this.call_("makePdf", {
      files: this.files_(files),
      turns: pages.map((page) => quarterTurn(page.turn)),
      layout: layoutArguments(layout, info),
      creationSeconds: info.creationSeconds ?? Math.floor(Date.now() / 1000),
    }, options);
    const notes = (answer.notes ?? []).map(({ index, reason }) => ({ index, name: files[index].name, reason }));
    if (answer.ok) return { ok: true, blob: answer.blob, pages: answer.pages, copiedBytes: answer.copiedBytes, notes };
    const named = answer.problems.map(({ index, reason }) => ({ index, name: files[index].name, reason }));
    // A photo that failed while it was copied: changed since the check read it.
    if (!named.length && answer.failedIndex >= 0) {
      named.push({ index: answer.failedIndex, name: files[answer.failedIndex].name, reason: kChangedReason });
    }
    return { ok: false, problems: named, reason: named.length ? null : answer.reason || null };
  }

  /**
   * The command line's natural order of names ("img2" before "img10"; letters without regard to case).
   * Synchronous: it runs the command line's own comparison, copied here for the page's sorting.
   * @param {string} a
   * @param {string} b
   * @returns {number} Negative, 0 or positive.
   */
  compareNames(a, b) {
    return compareNaturally(a, b);
  }

  /**
   * The order of names by the command line's own comparison, run in the worker:
   * the positions of names, sorted (stable). compareNames() gives the same order
   * at once, for sorting in the page.
   * @param {string[]} names
   * @returns {Promise<number[]>}
   */
  async naturalOrder(names) {
    return this.call_("naturalOrder", { names: [...names] });
  }

  /** Stops the worker; calls in flight reject with an AbortError. */
  close() {
    this.failAll_(abortError());
  }
}

/**
 * Makes the engine. Its worker, and the WebAssembly library in it, start with
 * the first call that needs them (the first photo's inspect()), so that a page
 * loads nothing of them before; the layout choices are at hand at once.
 * @param {object} [options]
 * @param {string|URL} [options.base]  Where engine-worker.js is (default: this module's folder).
 * @param {Object<string,string>} [options.inlinedFiles]  The engine's built files by name, in base64
 *        (the one-file page): "engine-worker.js" and "engine-core.wasm" are started from these.
 * @returns {Promise<TEngine>}
 */
export async function createEngine(options = {}) {
  const engine = new TEngine(options.base, options.inlinedFiles);
  engine.optionTable_ = kOptionTable.options;
  engine.papers_ = kOptionTable.papers;
  return engine;
}
