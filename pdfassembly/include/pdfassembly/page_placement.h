// SPDX-License-Identifier: MIT
// How each page of the document is sized and where its image lies on it. The
// default is the document of old: every page its image's pixel size, one pixel
// to one point (1/72 inch). A placement instead puts each image on paper of a
// chosen size, or on a page of the photo's physical size.
#pragma once

#include <cstdint>
#include <string>

#include "pdfassembly/jpeg_header.h"
#include "platform/result.h"

namespace pdfassembly {

// How an image meets its page (when a page size is given).
enum class TFit {
  Into,     // the whole image, as large as fits inside the margins, centred
  Fill,     // covers the area inside the margins, centred; what spills is cut off
  Exact,    // the image's own physical size (from its resolution), centred, even if it spills
  Shrink,   // as Into, but never larger than the image's own physical size
  Enlarge,  // as Into, but never smaller than the image's own physical size (it may spill)
};

// White space on each side of the photo, in points, as the page is seen.
struct TMargins {
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  double Left = 0;

  // The same margin on every side.
  constexpr TMargins(double all = 0) : Top(all), Right(all), Bottom(all), Left(all) {}
  constexpr TMargins(double top, double right, double bottom, double left)
      : Top(top), Right(right), Bottom(bottom), Left(left) {}
  constexpr double Across() const { return Left + Right; }
  constexpr double Down() const { return Top + Bottom; }
  // The same margins on a page turned clockwise by degrees (0, 90, 180, 270).
  TMargins TurnedBy(int degrees) const;
  bool operator==(const TMargins&) const = default;
};

// Which way up the paper stands.
enum class TPaperTurn {
  Auto,       // portrait for portrait (or square) photos, landscape for landscape ones
  Portrait,   // always the taller way
  Landscape,  // always the wider way
};

// Where an image's resolution comes from, to learn its physical size.
enum class TResolution {
  Pixels,    // one pixel to one point, as the default document
  FromFile,  // the JFIF density, else the EXIF resolution, else one pixel to one point
  Given,     // DotsPerInch
};

// Every page a placement makes is this many points or more, and no more than
// the largest, on each side: 1/72 inch to 200 inches, what readers show.
inline constexpr double kSmallestPageSide = 1;
inline constexpr double kLargestPageSide = 14400;
// The resolutions a photo can have, in dots per inch; one a file states
// outside them is taken as absent.
inline constexpr double kLeastPlausibleDpi = 1;
inline constexpr double kMostPlausibleDpi = 100000;

// Every length is in points (1/72 inch).
struct TPagePlacement {
  // The paper; 0 x 0: each page is as large as its photo's physical size
  // plus the margins.
  double PaperWidth = 0;
  double PaperHeight = 0;
  TPaperTurn Turn = TPaperTurn::Auto;
  TFit Fit = TFit::Into;
  TMargins Margin{};
  TResolution Resolution = TResolution::Pixels;
  double DotsPerInch = 0;  // when Resolution is Given
  // Every page turned clockwise by this much (0, 90, 180 or 270) after its
  // EXIF orientation; with IgnoreOrientation, the EXIF orientation is not read.
  int Rotate = 0;
  bool IgnoreOrientation = false;

  bool HasPaper() const { return PaperWidth > 0 && PaperHeight > 0; }
};

// Whether the margins leave room for a photo on the paper whichever way up
// the placement may stand it (always, without paper).
bool MarginsLeaveRoom(const TPagePlacement& placement);

// The orientation a photo of EXIF orientation has under the placement: as
// stored when it ignores orientations, then turned by its Rotate.
int32_t PlacedOrientation(const TPagePlacement& placement, int32_t orientation);

// Fails (Refused), saying why, when a placement cannot place any image (a
// margin that leaves no room, a size or resolution that is not a positive
// finite number).
[[nodiscard]] platform::TResult<void> CheckPlacement(const TPagePlacement& placement);

// An image's resolution as its file states it, in dots per inch across and
// down; 0 where the file says none.
struct TImageDensity {
  double AcrossDpi = 0;
  double DownDpi = 0;
  // Both plausible (NaN is not).
  bool Known() const {
    return AcrossDpi >= kLeastPlausibleDpi && AcrossDpi <= kMostPlausibleDpi && DownDpi >= kLeastPlausibleDpi &&
           DownDpi <= kMostPlausibleDpi;
  }
};

// One page as it is written, in points, in the page's own (unturned) space:
// the page's /Rotate then turns it as the image's EXIF orientation asks.
struct TPageFrame {
  double PageWidth = 0;
  double PageHeight = 0;
  // The rectangle the image is painted into (before any mirroring).
  double ImageX = 0;
  double ImageY = 0;
  double ImageWidth = 0;
  double ImageHeight = 0;
  // When set, painting is clipped to the area inside Margin (in the page's
  // own, unturned space).
  bool ClipToMargin = false;
  TMargins Margin{};
  // Set when the page had to be scaled down or widened into the page sides.
  bool Resized = false;
};

// The page of old: the image's pixel size, the image over all of it.
TPageFrame PixelFrame(const TJpegInfo& info);

// Every number a page's content holds is within this, either way of 0: the
// largest readers of the format's version must take there. Past it some
// draw nothing.
inline constexpr double kLargestContentNumber = 32767;

// Fails (Refused), saying why, when a page placed so cannot be drawn by every
// reader: the photo spills so far past the paper (fits Fill, Exact and
// Enlarge may let it) that a number of its content would pass
// kLargestContentNumber; e.g. "fit fill would draw the photo 1785827 pt long;
// readers draw no more than 32767 pt".
[[nodiscard]] platform::TResult<void> CheckPlacedFrame(const TPagePlacement& placement, const TPageFrame& frame);

// The page for an image under a placement; density is what the image's file
// says of its resolution (used only when the placement reads it from the file,
// and only when Known). For any placement CheckPlacement accepts, the page
// is kSmallestPageSide to kLargestPageSide on each side and every length finite.
TPageFrame PlaceImage(const TPagePlacement& placement, const TJpegInfo& info, const TImageDensity& density);

}  // namespace pdfassembly
