// SPDX-License-Identifier: MIT
// The table of EXIF orientations.
#include "pdfassembly/orientation.h"

namespace pdfassembly {

// Maps an orientation to a rotation and a mirror flag, and finds the orientation that a further
// turn leads to by searching that same mapping.
TPageTurn PageTurn(int32_t orientation) {
  switch (orientation) {
    case 2: return {0, true};
    case 3: return {180, false};
    case 4: return {180, true};
    case 5: return {270, true};
    case 6: return {90, false};
    case 7: return {90, true};
    case 8: return {270, false};
    default: return {0, false};
  }
}

int32_t TurnedOrientation(int32_t orientation, int degrees) {
  const TPageTurn turn = PageTurn(orientation);
  // The remainder keeps a negative sign, so 360 is added: 0 - 90 gives 270.
  const int rotate = ((turn.Rotate + degrees) % 360 + 360) % 360;
  for (int32_t candidate = 1; candidate <= 8; ++candidate) {
    const TPageTurn other = PageTurn(candidate);
    if (other.Rotate == rotate && other.Mirrored == turn.Mirrored) return candidate;
  }
  // Reached only when degrees is no multiple of 90.
  return orientation;
}

}  // namespace pdfassembly
