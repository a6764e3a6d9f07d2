// SPDX-License-Identifier: MIT
// The command line's natural order of names, on the names' UTF-8 bytes as it
// compares them: runs of digits as numbers (leading zeros aside), ASCII
// letters without regard to case, names equal so ordered by their bytes.

const kEncoder = new TextEncoder();

const isDigit = (byte) => byte >= 0x30 && byte <= 0x39;
const folded = (byte) => (byte >= 0x41 && byte <= 0x5a ? byte + 0x20 : byte);

function naturalCompare(a, b) {
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      while (i < a.length && a[i] === 0x30) ++i;
      while (j < b.length && b[j] === 0x30) ++j;
      const aStart = i;
      const bStart = j;
      while (i < a.length && isDigit(a[i])) ++i;
      while (j < b.length && isDigit(b[j])) ++j;
      if (i - aStart !== j - bStart) return i - aStart < j - bStart ? -1 : 1;
      for (let k = 0; k < i - aStart; ++k) {
        if (a[aStart + k] !== b[bStart + k]) return a[aStart + k] < b[bStart + k] ? -1 : 1;
      }
      continue;
    }
    const x = folded(a[i]);
    const y = folded(b[j]);
    if (x !== y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.length) return 1;
  if (j < b.length) return -1;
  return 0;
}

function byteCompare(a, b) {
  const n = Math.min(a.length, b.length);
  for (let k = 0; k < n; ++k) if (a[k] !== b[k]) return a[k] < b[k] ? -1 : 1;
  return a.length === b.length ? 0 : a.length < b.length ? -1 : 1;
}

/**
 * Negative, 0 or positive as name a comes before, with or after b.
 * @param {string} a
 * @param {string} b
 * @returns {number}
 */
export function compareNaturally(a, b) {
  const x = kEncoder.encode(a);
  const y = kEncoder.encode(b);
  return naturalCompare(x, y) || byteCompare(x, y);
}
