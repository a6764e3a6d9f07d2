// SPDX-License-Identifier: MIT
// Sizing pages and placing images on them.
#include "pdfassembly/page_placement.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace pdfassembly {
namespace {

constexpr double kPointsPerInch = 72;

// EXIF orientations 5 to 8 turn the page a quarter: the photo as seen is the
// stored pixels' height wide.
bool QuarterTurned(int32_t orientation) { return orientation >= 5 && orientation <= 8; }

// The image's size in points as stored (not turned), at the resolution the
// placement asks for.
std::pair<double, double> NaturalSize(const TPagePlacement& placement, const TJpegInfo& info,
                                      const TImageDensity& density) {
  double across = kPointsPerInch, down = kPointsPerInch;  // one pixel to one point
  if (placement.Resolution == TResolution::Given) {
    across = down = placement.DotsPerInch;
  } else if (placement.Resolution == TResolution::FromFile && density.Known()) {
    across = density.AcrossDpi;
    down = density.DownDpi;
  }
  return {info.Width * kPointsPerInch / across, info.Height * kPointsPerInch / down};
}

// The paper's width and height as the page is seen, for a photo seen so wide and high.
std::pair<double, double> SeenPaper(const TPagePlacement& placement, double seenWidth, double seenHeight) {
  const double shorter = std::min(placement.PaperWidth, placement.PaperHeight);
  const double longer = std::max(placement.PaperWidth, placement.PaperHeight);
  bool landscape = placement.Turn == TPaperTurn::Landscape;
  if (placement.Turn == TPaperTurn::Auto) landscape = seenWidth > seenHeight;
  return landscape ? std::pair{longer, shorter} : std::pair{shorter, longer};
}


// The frame brought within the page sides readers show: a page longer than
// kLargestPageSide is scaled down whole, image and margin with it; a side
// still shorter than kSmallestPageSide is widened about the image.
TPageFrame WithinPageSides(TPageFrame frame) {
  const double longer = std::max(frame.PageWidth, frame.PageHeight);
  if (longer > kLargestPageSide) {
    const double scale = kLargestPageSide / longer;
    for (double* length : {&frame.PageWidth, &frame.PageHeight, &frame.ImageX, &frame.ImageY, &frame.ImageWidth,
                           &frame.ImageHeight, &frame.Margin}) {
      *length *= scale;
    }
    frame.PageWidth = std::min(frame.PageWidth, kLargestPageSide);  // against rounding up
    frame.PageHeight = std::min(frame.PageHeight, kLargestPageSide);
    frame.Resized = true;
  }
  for (auto [side, start] : {std::pair{&frame.PageWidth, &frame.ImageX}, std::pair{&frame.PageHeight, &frame.ImageY}}) {
    if (*side >= kSmallestPageSide) continue;
    *start += (kSmallestPageSide - *side) / 2;
    *side = kSmallestPageSide;
    frame.Resized = true;
  }
  return frame;
}

bool WithinPageSide(double side) { return side >= kSmallestPageSide && side <= kLargestPageSide; }

}  // namespace

std::string PlacementProblem(const TPagePlacement& placement) {
  if (!std::isfinite(placement.Margin) || placement.Margin < 0) return "the margin must be 0 or more";
  if (placement.Resolution == TResolution::Given &&
      !(placement.DotsPerInch >= kLeastPlausibleDpi && placement.DotsPerInch <= kMostPlausibleDpi)) {
    return "the resolution must be 1 to 100000 dots per inch";
  }
  if (placement.PaperWidth != 0 || placement.PaperHeight != 0) {
    if (!WithinPageSide(placement.PaperWidth) || !WithinPageSide(placement.PaperHeight)) {
      return "the paper's sides must be 1 to 14400 points";
    }
    if (2 * placement.Margin >= std::min(placement.PaperWidth, placement.PaperHeight)) {
      return "the margins leave no room for the photo";
    }
  } else if (2 * placement.Margin >= kLargestPageSide) {
    return "the margins leave no room for the photo on the largest page";
  }
  return {};
}

TPageFrame PixelFrame(const TJpegInfo& info) {
  TPageFrame frame;
  frame.PageWidth = frame.ImageWidth = info.Width;
  frame.PageHeight = frame.ImageHeight = info.Height;
  return frame;
}

TPageFrame PlaceImage(const TPagePlacement& placement, const TJpegInfo& info,
                      const TImageDensity& density) {
  const bool quarter = QuarterTurned(info.Orientation);
  const auto [storedWidth, storedHeight] = NaturalSize(placement, info, density);
  // Everything is worked out as the page is seen, then turned back into the
  // page's own space, where /Rotate turns it again for the viewer.
  const double seenWidth = quarter ? storedHeight : storedWidth;
  const double seenHeight = quarter ? storedWidth : storedHeight;
  const double margin = placement.Margin;

  double pageWidth, pageHeight, scale = 1;
  if (!placement.HasPaper()) {
    pageWidth = seenWidth + 2 * margin;
    pageHeight = seenHeight + 2 * margin;
  } else {
    std::tie(pageWidth, pageHeight) = SeenPaper(placement, seenWidth, seenHeight);
    const double roomAcross = pageWidth - 2 * margin;
    const double roomDown = pageHeight - 2 * margin;
    // An image without area has nothing to scale.
    if (seenWidth > 0 && seenHeight > 0) {
      if (placement.Fit == TFit::Into) scale = std::min(roomAcross / seenWidth, roomDown / seenHeight);
      if (placement.Fit == TFit::Fill) scale = std::max(roomAcross / seenWidth, roomDown / seenHeight);
    }
  }

  TPageFrame frame;
  frame.PageWidth = quarter ? pageHeight : pageWidth;
  frame.PageHeight = quarter ? pageWidth : pageHeight;
  frame.ImageWidth = storedWidth * scale;
  frame.ImageHeight = storedHeight * scale;
  // Centred: a turn of the page about its centre keeps the image centred.
  frame.ImageX = (frame.PageWidth - frame.ImageWidth) / 2;
  frame.ImageY = (frame.PageHeight - frame.ImageHeight) / 2;
  frame.ClipToMargin = placement.HasPaper() && placement.Fit == TFit::Fill && margin > 0;
  frame.Margin = margin;
  return WithinPageSides(frame);
}

}  // namespace pdfassembly
