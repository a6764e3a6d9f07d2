// SPDX-License-Identifier: MIT
// Photos for the engine's tests, made by ImageMagick and exiftool or from the
// project's test data, each showing one thing a conversion must get right.

import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { root } from './engine_browser.mjs';

// A JPEG of width x height, its halves two colours so a turn shows.
export function makeJpeg(path, { width = 64, height = 32, args = [], orientation = 0, density = null } = {}) {
  execFileSync('convert', ['-size', `${width / 2}x${height}`, 'xc:red', '-size', `${width / 2}x${height}`, 'xc:blue',
    '+append', ...args, '-quality', '90', path]);
  if (orientation) execFileSync('exiftool', ['-q', '-overwrite_original', '-n', `-Orientation=${orientation}`, path]);
  if (density) {
    execFileSync('exiftool', ['-q', '-overwrite_original', `-XResolution=${density}`, `-YResolution=${density}`,
      '-ResolutionUnit=inches', `-JFIF:XResolution=${density}`, `-JFIF:YResolution=${density}`, '-JFIF:ResolutionUnit=inches', path]);
  }
  return path;
}

// A colour profile that passes the library's checks (as testsupport's IccProfile).
function iccProfile(colourSpace, size) {
  const profile = Buffer.alloc(size, 'p');
  profile.writeUInt32BE(size, 0);
  Buffer.from([2, 0x10, 0, 0]).copy(profile, 8);
  profile.write('mntr', 12, 'latin1');
  profile.write(colourSpace, 16, 'latin1');
  profile.write('acsp', 36, 'latin1');
  profile.writeUInt32BE(0, 128);
  return profile;
}

// APP2 segments carrying profile in chunks pieces.
function iccSegments(profile, chunks) {
  const piece = Math.ceil(profile.length / chunks);
  const segments = [];
  for (let k = 0; k < chunks; ++k) {
    const data = profile.subarray(k * piece, (k + 1) * piece);
    const head = Buffer.concat([Buffer.from('ICC_PROFILE\0', 'latin1'), Buffer.from([k + 1, chunks])]);
    const length = Buffer.alloc(4);
    length.writeUInt16BE(0xffe2, 0);
    length.writeUInt16BE(2 + head.length + data.length, 2);
    segments.push(length, head, data);
  }
  return Buffer.concat(segments);
}

// Every photo of the conversion table, made in dir: name -> path.
export function makePhotos(dir) {
  const photos = {};
  const at = (name) => join(dir, name);
  photos.plain = makeJpeg(at('plain.jpg'), { width: 64, height: 32 });
  for (let orientation = 1; orientation <= 8; ++orientation) {
    photos[`orientation${orientation}`] = makeJpeg(at(`orientation-${orientation}.jpg`), { width: 48, height: 32, orientation });
  }
  photos.progressive = makeJpeg(at('progressive.jpg'), { width: 40, height: 60, args: ['-interlace', 'JPEG'] });
  photos.grey = makeJpeg(at('grey.jpg'), { args: ['-colorspace', 'Gray'] });
  photos.dense = makeJpeg(at('dense.jpg'), { width: 600, height: 300, density: 300 });
  for (const name of ['cmyk-adobe.jpg', 'progressive-comment.jpg', 'baseline-420.jpg', 'arithmetic-sof9.jpg',
    'extended-12bit-sof1.jpg']) {
    copyFileSync(join(root, 'testdata', name), at(name));
    photos[name.replace(/\.jpg$/, '')] = at(name);
  }
  const plain = readFileSync(photos.plain);
  const withIcc = (chunks) => Buffer.concat([plain.subarray(0, 2), iccSegments(iccProfile('RGB ', 3000), chunks), plain.subarray(2)]);
  writeFileSync(at('icc.jpg'), withIcc(1));
  photos.icc = at('icc.jpg');
  writeFileSync(at('icc-chunks.jpg'), withIcc(3));
  photos.iccChunks = at('icc-chunks.jpg');
  writeFileSync(at('trailing.jpg'), Buffer.concat([plain, Buffer.from('a video a phone appended, or any trailing bytes')]));
  photos.trailing = at('trailing.jpg');
  writeFileSync(at('cut.jpg'), plain.subarray(0, plain.length - 40));
  photos.cut = at('cut.jpg');
  writeFileSync(at('picture.png'), Buffer.from('\x89PNG\r\n\x1a\n not really', 'latin1'));
  photos.png = at('picture.png');
  writeFileSync(at('empty.jpg'), Buffer.alloc(0));
  photos.empty = at('empty.jpg');
  return photos;
}
