// SPDX-License-Identifier: MIT
// The drawing transform that shows a stored picture upright by its EXIF orientation, then turned.

// For each EXIF orientation (1-8): [a, b, c, d] of the linear part and whether width and height swap.
const kOrientations = {
  1: { m: [1, 0, 0, 1], swap: false },
  2: { m: [-1, 0, 0, 1], swap: false },
  3: { m: [-1, 0, 0, -1], swap: false },
  4: { m: [1, 0, 0, -1], swap: false },
  5: { m: [0, 1, 1, 0], swap: true },
  6: { m: [0, 1, -1, 0], swap: true },
  7: { m: [0, -1, -1, 0], swap: true },
  8: { m: [0, -1, 1, 0], swap: true },
};

const kTurns = {
  0: [1, 0, 0, 1],
  90: [0, 1, -1, 0],
  180: [-1, 0, 0, -1],
  270: [0, -1, 1, 0],
};

function multiply(p, q) {
  // p after q, both [a, b, c, d] as canvas matrices (x' = a x + c y, y' = b x + d y).
  return [p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1], p[0] * q[2] + p[2] * q[3], p[1] * q[2] + p[3] * q[3]];
}

// The canvas transform [a, b, c, d, e, f] that draws a w x h stored picture with the given EXIF
// orientation and clockwise turn into a canvas of the returned width and height.
export function placementOf(w, h, orientation, turn) {
  const o = kOrientations[orientation] || kOrientations[1];
  const t = kTurns[((turn % 360) + 360) % 360] || kTurns[0];
  const m = multiply(t, o.m);
  // The corners of the picture under the linear part; the translation moves the smallest to 0.
  const xs = [0, m[0] * w, m[2] * h, m[0] * w + m[2] * h];
  const ys = [0, m[1] * w, m[3] * h, m[1] * w + m[3] * h];
  const e = -Math.min(...xs);
  const f = -Math.min(...ys);
  return { transform: [...m, e, f], width: Math.max(...xs) + e, height: Math.max(...ys) + f };
}
