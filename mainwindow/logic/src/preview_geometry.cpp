// SPDX-License-Identifier: MIT
// Shrinking a picture into the preview pane, and judging whether a thumbnail may stand in.
#include "windowlogic/preview_geometry.h"

#include <cmath>

namespace windowlogic {

TPixelSize FitInside(TPixelSize picture, TPixelSize box) {
  if (picture.Empty() || box.Empty()) return {0, 0};
  if (picture.Width <= box.Width && picture.Height <= box.Height) return picture;
  // The full box height, unless the width then overflows the box; the other
  // side rounded down, in 64 bits so that no product overflows.
  const int64_t widthAtBoxHeight = int64_t{box.Height} * picture.Width / picture.Height;
  if (widthAtBoxHeight <= box.Width) return {static_cast<int32_t>(widthAtBoxHeight), box.Height};
  return {box.Width, static_cast<int32_t>(int64_t{box.Width} * picture.Height / picture.Width)};
}

bool ThumbnailStandsIn(TPixelSize thumbnail, TPixelSize picture) {
  if (thumbnail.Empty() || picture.Empty()) return false;
  const double thumbnailRatio = double(thumbnail.Width) / thumbnail.Height;
  const double pictureRatio = double(picture.Width) / picture.Height;
  return std::abs(thumbnailRatio - pictureRatio) <= 0.02 * thumbnailRatio;
}

}  // namespace windowlogic
