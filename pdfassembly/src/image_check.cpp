// SPDX-License-Identifier: MIT
// The check of one listed image: whether it can become a page, and its page.
#include "image_check.h"

#include <cstdio>
#include <utility>

#include "jpeg_probe_file.h"
#include "pdfassembly/jpeg_metadata.h"
#include "pdfassembly/orientation.h"
#include "reasons.h"

namespace pdfassembly {
namespace {

// "14400 x 9600.5", the page's sides in points.
std::string PageSizeText(const TPageFrame& frame) {
  char text[80];
  std::snprintf(text, sizeof text, "%.6g x %.6g", frame.PageWidth, frame.PageHeight);
  return text;
}

// The page of an accepted image, as the placement says (none: its pixel
// size). Fails when every reader could not draw it so.
platform::TResult<TPageFrame> PlacePage(const TCheckRequest& request, const TJpegHeader& header, TJpegInfo& info,
                                        std::vector<std::string>& notes) {
  if (request.Placement == nullptr) {
    info.Orientation = TurnedOrientation(info.Orientation, request.Turn);
    return PixelFrame(info);
  }
  const TPagePlacement& placement = *request.Placement;
  // The page turns as the placement says, then by the image's own turn; the
  // image data stays as stored.
  info.Orientation = TurnedOrientation(PlacedOrientation(placement, info.Orientation), request.Turn);
  TImageDensity density;
  if (placement.Resolution == TResolution::FromFile) density = ChooseDensity(header, &notes);
  const TPageFrame frame = PlaceImage(placement, info, density);
  if (platform::TResult<void> drawn = CheckPlacedFrame(placement, frame); !drawn) return drawn.Failure();
  if (frame.Resized) notes.push_back("page resized to " + PageSizeText(frame) + " pt: pages are 1 to 14400 pt a side");
  return frame;
}

}  // namespace

platform::TResult<TCheckedImage> CheckImage(const std::string& path, const TCheckRequest& request,
                                            const TKeptInputs& kept, std::vector<std::string>& notes) {
  platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  if (!file) {
    return platform::Failure(file.Failure().Kind, path.empty() ? "empty path" : file.Failure().Reason);
  }
  TCheckedImage image;
  // The resolution is read in the same walk, only where the placement needs it.
  const bool densityFromFile = request.Placement != nullptr && request.Placement->Resolution == TResolution::FromFile;
  const TJpegHeader header =
      ProbeJpegFile(*file, image.Info, &image.ImageData, request.AcceptGreyscale, {.Resolution = densityFromFile});
  if (header.Verdict != TProbeVerdict::Accepted) {
    return platform::Failure(platform::TFailureKind::Refused, ProbeReason(header));
  }
  platform::TResult<TPageFrame> frame = PlacePage(request, header, image.Info, notes);
  if (!frame) return frame.Failure();
  image.Frame = *frame;
  image.Snapshot = file->Snapshot();
  if (request.MayKeep && kept.MayKeep(*file)) image.Kept = std::move(*file);
  if (header.Profile) image.Profile = TPhotoProfile{path, image.Snapshot, *header.Profile, header.Components};
  if (!header.ProfileReason.empty()) notes.push_back("colour profile left out: " + header.ProfileReason);
  return image;
}

}  // namespace pdfassembly
