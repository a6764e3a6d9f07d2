// SPDX-License-Identifier: MIT
// The conversion engine the page talks to: the library as WebAssembly, run in a worker.
//
// Every call that reads photos is async and takes an optional AbortSignal and a
// progress callback. Lengths are in PDF points (1/72 in) unless a name says
// otherwise. Reasons are the library's own English sentences, the same words the
// command line prints.
//
// This first version is a stand-in with the final shape: it answers from
// JavaScript with plausible values so the page can be built against it.

/**
 * A paper the page size menu offers.
 * @typedef {object} TPaper
 * @property {string} name     The command line's word for it ("A4", "Letter").
 * @property {number} width    Portrait width in points.
 * @property {number} height   Portrait height in points.
 */

/**
 * The layout choices, from the command line's option table.
 * @typedef {object} TLayoutChoices
 * @property {TPaper[]} papers            A0-A6, B0-B6, Letter, Legal, Tabloid, Ledger.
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

const kPapers = [
  ["A0", 2384, 3370], ["A1", 1684, 2384], ["A2", 1191, 1684], ["A3", 842, 1191], ["A4", 595, 842],
  ["A5", 420, 595], ["A6", 298, 420], ["B0", 2835, 4008], ["B1", 2004, 2835], ["B2", 1417, 2004],
  ["B3", 1001, 1417], ["B4", 709, 1001], ["B5", 499, 709], ["B6", 354, 499], ["Letter", 612, 792],
  ["Legal", 612, 1008], ["Tabloid", 792, 1224], ["Ledger", 1224, 792],
].map(([name, width, height]) => ({ name, width, height }));

const kDefaults = Object.freeze({
  pageSize: null, orientation: "auto", fit: "into", margins: [0, 0, 0, 0], dpi: "auto", rotate: 0,
  ignoreOrientation: false,
});

function throwIfAborted(signal) {
  if (signal?.aborted) throw new DOMException("The run was cancelled.", "AbortError");
}

/**
 * The engine. Make one with createEngine().
 */
class TEngine {
  /**
   * The layout choices the page offers, from the command line's option table.
   * @returns {TLayoutChoices}
   */
  layoutChoices() {
    return {
      papers: kPapers.map((paper) => ({ ...paper })),
      fits: ["into", "fill", "exact", "shrink", "enlarge"],
      orientations: ["auto", "portrait", "landscape"],
      turns: [0, 90, 180, 270],
      lengthUnits: ["mm", "cm", "in", "pt"],
      defaults: { ...kDefaults, margins: [...kDefaults.margins] },
      help: {},
    };
  }

  /**
   * Reads a length as the command line does ("10mm", "0.5in", "12pt", "1cm").
   * @param {string} text
   * @returns {{ok:true, points:number}|{ok:false, reason:string}}
   */
  parseLength(text) {
    const match = /^\s*(\d+(?:\.\d+)?)\s*(mm|cm|in|pt)\s*$/.exec(text);
    if (!match) return { ok: false, reason: `'${text}' is not a length such as 10mm` };
    const factor = { mm: 72 / 25.4, cm: 720 / 25.4, in: 72, pt: 1 }[match[2]];
    return { ok: true, points: Number(match[1]) * factor };
  }

  /**
   * Reads each photo's header (about its first 64 KiB and its last 2 bytes).
   * Never rejects for a bad photo: that photo's entry says why.
   * @param {File[]} files
   * @param {TRunOptions} [options]
   * @returns {Promise<TInspected[]>} In the order given.
   */
  async inspect(files, { signal, onProgress } = {}) {
    const out = [];
    for (const [i, file] of files.entries()) {
      throwIfAborted(signal);
      const ok = /\.jpe?g$/i.test(file.name) && file.size > 0;
      out.push({
        ok, name: file.name, size: file.size, lastModified: file.lastModified,
        width: ok ? 4000 : 0, height: ok ? 3000 : 0, orientation: 1, isCmyk: false, dpiX: null, dpiY: null,
        dateTaken: null, thumbnail: null, reason: ok ? null : "is not a JPEG image",
      });
      onProgress?.(i + 1, files.length);
    }
    return out;
  }

  /**
   * Each page's size under a layout, and how its photo is drawn on it.
   * @param {Array<TInspected|{inspected:TInspected, turn?:number}>} pages
   * @param {TLayout} [layout]
   * @returns {Promise<TPageSize[]>}
   */
  async pageSizes(pages, layout = {}) {
    return pages.map((page) => {
      const inspected = page.inspected ?? page;
      if (!inspected.ok) return { ok: false, width: 0, height: 0, turn: 0, mirrored: false, reason: inspected.reason };
      const turn = ((layout.rotate ?? 0) + (page.turn ?? 0)) % 360;
      const across = turn % 180 !== 0;
      const width = across ? inspected.height : inspected.width;
      const height = across ? inspected.width : inspected.height;
      return { ok: true, width, height, turn, mirrored: false, reason: null };
    });
  }

  /**
   * Makes the document. Every page is checked first; if any is unusable the
   * result names all of them and nothing is built.
   * @param {TPage[]} pages
   * @param {TLayout} [layout]
   * @param {TInfo} [info]
   * @param {TRunOptions} [options]
   * @returns {Promise<{ok:true, blob:Blob, pages:number}|{ok:false, problems:TProblem[]}>}
   *          The blob's photo bytes are slices of the Files, never copies.
   */
  async makePdf(pages, layout = {}, info = {}, { signal, onProgress } = {}) {
    const problems = [];
    let total = 0;
    for (const [index, page] of pages.entries()) {
      total += page.file.size;
      if (!/\.jpe?g$/i.test(page.file.name)) problems.push({ index, name: page.file.name, reason: "is not a JPEG image" });
    }
    if (total > kMaxSelectionBytes) {
      return { ok: false, problems: [{ index: -1, name: "", reason: "the photos come to more than 9,999,999,999 bytes" }] };
    }
    if (problems.length) return { ok: false, problems };
    const parts = ["%PDF-1.4\n"];
    for (const [i, page] of pages.entries()) {
      throwIfAborted(signal);
      parts.push(page.file.slice());
      onProgress?.(i + 1, pages.length);
    }
    parts.push("%%EOF\n");
    return { ok: true, blob: new Blob(parts, { type: "application/pdf" }), pages: pages.length };
  }

  /**
   * The command line's natural order of names ("img2" before "img10").
   * @param {string} a
   * @param {string} b
   * @returns {number} Negative, 0 or positive.
   */
  compareNames(a, b) {
    return a.localeCompare(b, "en", { numeric: true });
  }

  /** Stops the worker; the engine cannot be used after. */
  close() {}
}

/**
 * Starts the engine: loads the WebAssembly library in a worker.
 * @param {object} [options]
 * @param {string|URL} [options.base]  Where engine files are (default: this module's folder).
 * @returns {Promise<TEngine>}
 */
export async function createEngine(options = {}) {
  return new TEngine(options);
}
