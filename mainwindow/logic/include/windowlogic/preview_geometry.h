// SPDX-License-Identifier: MIT
// The sizes the open dialog's preview works with, the same in either window:
// how a picture shrinks into the pane, and when the EXIF thumbnail may stand
// in for the picture.
#pragma once

#include <cstdint>

namespace windowlogic {

struct TPixelSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  bool operator==(const TPixelSize& other) const { return Width == other.Width && Height == other.Height; }
};

// The picture keeps this far from the preview pane's edge, in pixels at 96
// dots per inch.
inline constexpr int32_t kPreviewMargin = 4;

// The size of a picture of `picture` shrunk to fit inside `box` with its
// proportions kept; a picture that fits already keeps its size; nothing fits
// an empty box, and an empty picture stays empty.
TPixelSize FitInside(TPixelSize picture, TPixelSize box);

// True when a thumbnail of `thumbnail` shows the whole of a picture of
// `picture`: their proportions differ by at most 2 %. A thumbnail cut to
// another shape (a 4:3 thumbnail of a 16:9 photo) would show less than the page.
bool ThumbnailStandsIn(TPixelSize thumbnail, TPixelSize picture);

}  // namespace windowlogic
