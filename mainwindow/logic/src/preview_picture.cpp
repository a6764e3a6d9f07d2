// SPDX-License-Identifier: MIT
// Turning a decoded preview picture the way the document's page shows it.
#include "windowlogic/preview_picture.h"

#include "pdfassembly/orientation.h"

namespace windowlogic {

TPreviewPicture Turned(TPreviewPicture stored, int32_t orientation) {
  const pdfassembly::TPageTurn turn = pdfassembly::PageTurn(orientation);
  if (stored.Empty() || (turn.Rotate == 0 && !turn.Mirrored)) return stored;
  const int32_t width = stored.Size.Width;
  const int32_t height = stored.Size.Height;
  const bool quarterTurn = turn.Rotate == 90 || turn.Rotate == 270;
  TPreviewPicture result;
  result.Size = quarterTurn ? TPixelSize{height, width} : stored.Size;
  result.Pixels.resize(stored.Pixels.size());
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // (sx, y) is where the pixel stands once mirrored; it then turns.
      const int32_t sx = turn.Mirrored ? width - 1 - x : x;
      int32_t tx = sx, ty = y;
      switch (turn.Rotate) {
        case 90:
          tx = height - 1 - y;
          ty = sx;
          break;
        case 180:
          tx = width - 1 - sx;
          ty = height - 1 - y;
          break;
        case 270:
          tx = y;
          ty = width - 1 - sx;
          break;
        default: break;
      }
      result.Pixels[size_t(ty) * size_t(result.Size.Width) + size_t(tx)] = stored.At(x, y);
    }
  }
  return result;
}

}  // namespace windowlogic
