// SPDX-License-Identifier: MIT
// Sizing pages and placing images on them.
#include "pdfassembly/page_placement.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

#include "pdfassembly/orientation.h"

namespace pdfassembly {
namespace {

// A placement refused for reason.
platform::TFailure Refused(const char* reason) { return platform::Failure(platform::TFailureKind::Refused, reason); }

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
    for (double* length :
         {&frame.PageWidth, &frame.PageHeight, &frame.ImageX, &frame.ImageY, &frame.ImageWidth, &frame.ImageHeight,
          &frame.Margin.Top, &frame.Margin.Right, &frame.Margin.Bottom, &frame.Margin.Left}) {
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

// The scale that brings a photo seen so wide and high into the room inside
// the margins, as the fit asks; 1 keeps its own size.
double FitScale(TFit fit, double roomAcross, double roomDown, double seenWidth, double seenHeight) {
  const double into = std::min(roomAcross / seenWidth, roomDown / seenHeight);
  switch (fit) {
    case TFit::Into: return into;
    case TFit::Fill: return std::max(roomAcross / seenWidth, roomDown / seenHeight);
    case TFit::Exact: return 1;
    case TFit::Shrink: return std::min(1.0, into);
    case TFit::Enlarge: return std::max(1.0, into);
  }
  return 1;
}

// The fit as the command line names it.
std::string_view FitName(TFit fit) {
  switch (fit) {
    case TFit::Into: return "into";
    case TFit::Fill: return "fill";
    case TFit::Exact: return "exact";
    case TFit::Shrink: return "shrink";
    case TFit::Enlarge: return "enlarge";
  }
  return "into";
}

bool AllFiniteAndNotNegative(const TMargins& margins) {
  for (const double side : {margins.Top, margins.Right, margins.Bottom, margins.Left}) {
    if (!std::isfinite(side) || side < 0) return false;
  }
  return true;
}

}  // namespace

TMargins TMargins::TurnedBy(int degrees) const {
  // A clockwise quarter turn brings the left margin to the top.
  TMargins turned = *this;
  for (int quarter = 0; quarter < ((degrees / 90) % 4 + 4) % 4; ++quarter) {
    turned = TMargins(turned.Left, turned.Top, turned.Right, turned.Bottom);
  }
  return turned;
}

bool MarginsLeaveRoom(const TPagePlacement& placement) {
  if (!placement.HasPaper()) return true;
  const double shorter = std::min(placement.PaperWidth, placement.PaperHeight);
  const double longer = std::max(placement.PaperWidth, placement.PaperHeight);
  const TMargins& margin = placement.Margin;
  const bool portraitFits = margin.Across() < shorter && margin.Down() < longer;
  const bool landscapeFits = margin.Across() < longer && margin.Down() < shorter;
  switch (placement.Turn) {
    case TPaperTurn::Portrait: return portraitFits;
    case TPaperTurn::Landscape: return landscapeFits;
    case TPaperTurn::Auto: return portraitFits && landscapeFits;
  }
  return false;
}

int32_t PlacedOrientation(const TPagePlacement& placement, int32_t orientation) {
  return TurnedOrientation(placement.IgnoreOrientation ? 1 : orientation, placement.Rotate);
}

platform::TResult<void> CheckPlacement(const TPagePlacement& placement) {
  if (!AllFiniteAndNotNegative(placement.Margin)) return Refused("the margin must be 0 or more");
  if (placement.Rotate % 90 != 0) return Refused("pages turn by quarter turns only");
  if (placement.Resolution == TResolution::Given &&
      !(placement.DotsPerInch >= kLeastPlausibleDpi && placement.DotsPerInch <= kMostPlausibleDpi)) {
    return Refused("the resolution must be 1 to 100000 dots per inch");
  }
  if (placement.PaperWidth != 0 || placement.PaperHeight != 0) {
    if (!WithinPageSide(placement.PaperWidth) || !WithinPageSide(placement.PaperHeight)) {
      return Refused("the paper's sides must be 1 to 14400 points");
    }
    if (!MarginsLeaveRoom(placement)) {
      return Refused("the margins leave no room for the photo");
    }
  } else if (placement.Margin.Across() >= kLargestPageSide || placement.Margin.Down() >= kLargestPageSide) {
    return Refused("the margins leave no room for the photo on the largest page");
  }
  return {};
}

platform::TResult<void> CheckPlacedFrame(const TPagePlacement& placement, const TPageFrame& frame) {
  // What the content writes: the clip inside the margins, the image's
  // rectangle (from either side when mirrored).
  const double numbers[] = {frame.Margin.Left,
                            frame.Margin.Bottom,
                            frame.PageWidth - frame.Margin.Across(),
                            frame.PageHeight - frame.Margin.Down(),
                            frame.ImageWidth,
                            frame.ImageHeight,
                            frame.ImageX,
                            frame.ImageY,
                            frame.ImageX + frame.ImageWidth};
  if (std::all_of(std::begin(numbers), std::end(numbers),
                  [](double number) { return std::fabs(number) <= kLargestContentNumber; })) {
    return {};
  }
  const double longer = std::max(std::fabs(frame.ImageWidth), std::fabs(frame.ImageHeight));
  return platform::Failure(platform::TFailureKind::Refused,
                           "fit " + std::string(FitName(placement.Fit)) + " would draw the photo " +
                               std::to_string(std::llround(std::min(longer, 1e15))) +
                               " pt long; readers draw no more than " +
                               std::to_string(static_cast<int>(kLargestContentNumber)) + " pt");
}

TPageFrame PixelFrame(const TJpegInfo& info) {
  TPageFrame frame;
  frame.PageWidth = frame.ImageWidth = info.Width;
  frame.PageHeight = frame.ImageHeight = info.Height;
  return frame;
}

TPageFrame PlaceImage(const TPagePlacement& placement, const TJpegInfo& info, const TImageDensity& density) {
  const bool quarter = QuarterTurned(info.Orientation);
  const auto [storedWidth, storedHeight] = NaturalSize(placement, info, density);
  // Everything is worked out as the page is seen, then turned back into the
  // page's own space, where /Rotate turns it again for the viewer.
  const double seenWidth = quarter ? storedHeight : storedWidth;
  const double seenHeight = quarter ? storedWidth : storedHeight;
  const TMargins& margin = placement.Margin;

  double pageWidth, pageHeight, scale = 1;
  if (!placement.HasPaper()) {
    pageWidth = seenWidth + margin.Across();
    pageHeight = seenHeight + margin.Down();
  } else {
    std::tie(pageWidth, pageHeight) = SeenPaper(placement, seenWidth, seenHeight);
    // An image without area has nothing to scale.
    if (seenWidth > 0 && seenHeight > 0) {
      scale = FitScale(placement.Fit, pageWidth - margin.Across(), pageHeight - margin.Down(), seenWidth, seenHeight);
    }
  }

  TPageFrame frame;
  frame.PageWidth = quarter ? pageHeight : pageWidth;
  frame.PageHeight = quarter ? pageWidth : pageHeight;
  frame.ImageWidth = storedWidth * scale;
  frame.ImageHeight = storedHeight * scale;
  // The margins as they lie on the page before /Rotate turns it: the seen
  // ones turned back. Centred in the room they leave, the image stays
  // centred there when the page is turned.
  frame.Margin = margin.TurnedBy(360 - PageTurn(info.Orientation).Rotate);
  frame.ImageX = frame.Margin.Left + (frame.PageWidth - frame.Margin.Across() - frame.ImageWidth) / 2;
  frame.ImageY = frame.Margin.Bottom + (frame.PageHeight - frame.Margin.Down() - frame.ImageHeight) / 2;
  frame.ClipToMargin = placement.HasPaper() && placement.Fit == TFit::Fill && !(margin == TMargins());
  return WithinPageSides(frame);
}

}  // namespace pdfassembly
