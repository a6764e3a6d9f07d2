// SPDX-License-Identifier: MIT
// The check of one listed image: whether it can become a page, and its page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "embedded_profiles.h"
#include "kept_inputs.h"
#include "pdfassembly/jpeg_header.h"
#include "pdfassembly/page_placement.h"
#include "platform/file_identity.h"
#include "platform/regular_file.h"
#include "platform/result.h"

namespace pdfassembly {

// One listed file that passed the check, as it was then, and its page; the
// checked file itself while the run may hold it open until its copy.
struct TCheckedImage {
  TJpegInfo Info;
  platform::TFileSnapshot Snapshot;
  TPageFrame Frame;
  std::optional<platform::TRegularFile> Kept;
  TImageData ImageData;
  std::optional<TPhotoProfile> Profile;
  int64_t ProfileIndex = -1;  // among the document's distinct profiles; -1: none
};

// What a check asks of an image beyond being a JPEG file this program embeds.
struct TCheckRequest {
  // Where the page and the photo lie; none: each page its image's pixel size.
  const TPagePlacement* Placement = nullptr;
  // A greyscale JPEG is usable too.
  bool AcceptGreyscale = false;
  // The file may stay open until its copy, where kept allows (not in a dry run).
  bool MayKeep = true;
  // The image's own turn, clockwise, after its EXIF orientation and the
  // placement's rotation (0, 90, 180 or 270).
  int Turn = 0;
};

// A listed path is usable when it names a regular file whose header the probe
// accepts and whose image data ends with an end-of-image marker. Its page is
// worked out while the file is open, which stays open for the copy where
// kept allows. What the document does otherwise than the file asks is added
// to notes, in words a person reads. Fails with why the path is unusable.
[[nodiscard]] platform::TResult<TCheckedImage> CheckImage(const std::string& path, const TCheckRequest& request,
                                                          const TKeptInputs& kept, std::vector<std::string>& notes);

}  // namespace pdfassembly
