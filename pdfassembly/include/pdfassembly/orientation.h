// SPDX-License-Identifier: MIT
// The table of EXIF orientations: how a page shows its image for each.
#pragma once

#include <cstdint>

namespace pdfassembly {

// How a page shows its image for an EXIF orientation: turned clockwise by
// Rotate degrees, after the image was mirrored left to right where Mirrored
// says. Values outside 1 to 8 count as 1, upright.
struct TPageTurn {
  int Rotate = 0;
  bool Mirrored = false;
};
TPageTurn PageTurn(int32_t orientation);
// The EXIF orientation (1 to 8) that turns a page as orientation does, then
// clockwise by degrees more (0, 90, 180 or 270).
int32_t TurnedOrientation(int32_t orientation, int degrees);

}  // namespace pdfassembly
