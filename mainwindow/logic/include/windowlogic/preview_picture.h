// SPDX-License-Identifier: MIT
// A decoded picture for the open dialog's preview pane, and its turning into
// the way the document's page shows it, the same in either window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "windowlogic/preview_geometry.h"

namespace windowlogic {

struct TPreviewPicture {
  TPixelSize Size;
  // Size.Width * Size.Height pixels, 32 bits each (blue, green, red, unused
  // from the lowest byte: 0xXXRRGGBB), row after row from the top.
  std::vector<uint32_t> Pixels;

  bool Empty() const { return Size.Empty(); }
  uint32_t At(int32_t x, int32_t y) const { return Pixels[size_t(y) * size_t(Size.Width) + size_t(x)]; }
};

// `stored` as a page shows an image of EXIF orientation `orientation`:
// mirrored left to right first where the value says so, then turned clockwise.
// Values outside 1 to 8 leave it as stored (and it is handed back, not copied).
TPreviewPicture Turned(TPreviewPicture stored, int32_t orientation);

}  // namespace windowlogic
