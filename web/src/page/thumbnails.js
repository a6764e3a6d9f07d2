// SPDX-License-Identifier: MIT
// Thumbnails decoded small and only while in view: a few decodes at once, a bounded number kept drawn.
// Each is its page: the paper's shape with the photo where the library places it.

import { placementOf } from './orientation.js';

const kSide = 160; // the longer side of a thumbnail, in canvas pixels
const kDecodesAtOnce = 4;
const kKeptDrawn = 300; // canvases beyond this many, the longest out of view first, are emptied

export class TThumbnails {
  constructor(root) {
    this.queue = []; // tiles waiting to be drawn, the latest seen first
    this.running = 0;
    this.drawn = new Map(); // tile -> key it was drawn for, in the order drawn (oldest first)
    this.visible = new Set();
    this.observer = new IntersectionObserver((seen) => this.seen(seen), { root, rootMargin: '200px' });
  }

  // Watches a tile: tile.canvas is drawn from tile.page (and tile.size, the engine's page for it,
  // when known) when it comes into view.
  watch(tile) {
    this.observer.observe(tile.element);
    tile.element.thumbnailTile = tile;
  }

  unwatch(tile) {
    this.observer.unobserve(tile.element);
    this.visible.delete(tile);
    this.drawn.delete(tile);
  }

  // The page under a tile changed its turn or its size: draw again if in view.
  refresh(tile) {
    this.drawn.delete(tile);
    if (this.visible.has(tile)) this.request(tile);
  }

  seen(entries) {
    for (const entry of entries) {
      const tile = entry.target.thumbnailTile;
      if (!tile) continue;
      if (entry.isIntersecting) {
        this.visible.add(tile);
        this.request(tile);
      } else {
        this.visible.delete(tile);
      }
    }
  }

  request(tile) {
    if (this.drawn.get(tile) === keyOf(tile)) return;
    if (!this.queue.includes(tile)) this.queue.unshift(tile);
    this.pump();
  }

  pump() {
    while (this.running < kDecodesAtOnce && this.queue.length > 0) {
      const tile = this.queue.shift();
      if (!this.visible.has(tile)) continue;
      this.running += 1;
      // A photo changed or gone since it was picked is drawn as nothing; making the document names it.
      draw(tile)
        .catch(() => false)
        .then((drawn) => {
          if (drawn) this.keep(tile);
        })
        .finally(() => {
          this.running -= 1;
          this.pump();
        });
    }
  }

  keep(tile) {
    this.drawn.delete(tile);
    this.drawn.set(tile, keyOf(tile));
    for (const old of this.drawn.keys()) {
      if (this.drawn.size <= kKeptDrawn) break;
      if (this.visible.has(old)) continue;
      this.drawn.delete(old);
      old.canvas.width = 0;
      old.canvas.height = 0;
    }
  }
}

// What a tile's drawing depends on.
export function keyOf(tile) {
  const { page, size } = tile;
  const placed = size && size.ok && size.image ? [size.width, size.height, size.orientation, size.image, size.clip] : null;
  return `${page.id}:${page.turn}:${JSON.stringify(placed)}`;
}

// The drawing transform and canvas size for a bitmap of the photo: upright by the library's reading
// of its orientation and turned as the page is, then, once the engine has placed it, on its page.
export function drawingOf(bitmapWidth, bitmapHeight, page, size) {
  if (!(size && size.ok && size.image && size.width > 0 && size.height > 0)) {
    const place = placementOf(bitmapWidth, bitmapHeight, page.info.orientation || 1, page.turn || 0);
    return { width: Math.round(place.width), height: Math.round(place.height), transform: place.transform, clip: null };
  }
  // The engine's orientation holds the page's turn and the layout's.
  const place = placementOf(bitmapWidth, bitmapHeight, size.orientation || 1, 0);
  const scale = kSide / Math.max(size.width, size.height);
  const image = size.image;
  const sx = (image.width * scale) / place.width;
  const sy = (image.height * scale) / place.height;
  const [a, b, c, d, e, f] = place.transform;
  const area = size.clip ?? { x: 0, y: 0, width: size.width, height: size.height };
  return {
    width: Math.max(1, Math.round(size.width * scale)),
    height: Math.max(1, Math.round(size.height * scale)),
    transform: [sx * a, sy * b, sx * c, sy * d, sx * e + image.x * scale, sy * f + image.y * scale],
    clip: [area.x * scale, area.y * scale, area.width * scale, area.height * scale],
  };
}

// Decodes the EXIF thumbnail where there is one, else the photo, at thumbnail size, and draws it
// upright by the library's reading of the orientation, then turned as the page is.
async function draw(tile) {
  const { page, canvas } = tile;
  const info = page.info;
  const key = keyOf(tile);
  let source = page.file;
  if (info.thumbnail && info.thumbnail.length > 0) {
    source = page.file.slice(info.thumbnail.offset, info.thumbnail.offset + info.thumbnail.length, 'image/jpeg');
  }
  // An EXIF thumbnail is small: decoded whole. A photo is decoded straight to thumbnail size,
  // without its EXIF blocks, so that the browser cannot turn it by its own reading.
  let bitmap = source !== page.file ? await decode(source, null) : null;
  if (!bitmap) bitmap = await decode(await withoutExif(page.file), info);
  if (!bitmap) return false;
  if (keyOf(tile) !== key) {
    bitmap.close();
    return false;
  }
  const drawing = drawingOf(bitmap.width, bitmap.height, page, tile.size);
  canvas.width = drawing.width;
  canvas.height = drawing.height;
  // Shown as large as the tile's frame holds, whatever its pixels.
  canvas.classList.toggle('tall', drawing.height > drawing.width);
  const context = canvas.getContext('2d');
  if (drawing.clip) {
    // The paper, and the photo only inside the margins where they clip it.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, drawing.width, drawing.height);
    context.beginPath();
    context.rect(...drawing.clip);
    context.clip();
  }
  context.setTransform(...drawing.transform);
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  return true;
}

const kHeaderBytes = 256 * 1024;

// The photo as a Blob of slices of its file that leave out its EXIF (APP1 "Exif") segments; the
// photo itself where its segments cannot be followed.
export async function withoutExif(file) {
  const bytes = new Uint8Array(await file.slice(0, kHeaderBytes).arrayBuffer());
  if (bytes[0] !== 0xff || bytes[1] !== 0xd8) return file;
  const kept = [];
  let start = 0;
  let at = 2;
  while (at + 4 <= bytes.length && bytes[at] === 0xff) {
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    if (marker === 0xda || marker === 0xd9) break; // the image data begins: no more segments
    const length = (bytes[at + 2] << 8) | bytes[at + 3];
    const end = at + 2 + length;
    const exif = marker === 0xe1 && at + 10 <= bytes.length && String.fromCharCode(...bytes.subarray(at + 4, at + 10)) === 'Exif\0\0';
    if (exif) {
      kept.push(file.slice(start, at));
      start = end;
    }
    at = end;
  }
  if (kept.length === 0) return file;
  kept.push(file.slice(start));
  return new Blob(kept, { type: 'image/jpeg' });
}

async function decode(blob, info) {
  // As stored: the orientation is the library's to read, not the browser's.
  const options = { imageOrientation: 'none', resizeQuality: 'medium' };
  try {
    if (info && info.width > 0 && info.height > 0) {
      const scale = Math.min(1, kSide / Math.max(info.width, info.height));
      return await createImageBitmap(blob, {
        ...options,
        resizeWidth: Math.max(1, Math.round(info.width * scale)),
        resizeHeight: Math.max(1, Math.round(info.height * scale)),
      });
    }
    const whole = await createImageBitmap(blob, options);
    if (whole.width <= kSide && whole.height <= kSide) return whole;
    const scale = kSide / Math.max(whole.width, whole.height);
    const small = await createImageBitmap(whole, {
      ...options,
      resizeWidth: Math.max(1, Math.round(whole.width * scale)),
      resizeHeight: Math.max(1, Math.round(whole.height * scale)),
    });
    whole.close();
    return small;
  } catch {
    return null;
  }
}
