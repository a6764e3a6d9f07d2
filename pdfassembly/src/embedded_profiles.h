// SPDX-License-Identifier: MIT
// The colour profiles a document embeds: each distinct profile of the listed
// photos once, in order of first use. Only their places are held; their bytes
// are read from the photos when compared and when written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output_stream.h"
#include "pdfassembly/jpeg_header.h"
#include "platform/file_identity.h"
#include "platform/result.h"

namespace pdfassembly {

// A photo's profile as its check found it.
struct TPhotoProfile {
  std::string Path;
  platform::TFileSnapshot Snapshot;  // the photo as checked
  TIccProfile Profile;
  int Components = 3;
};

// One distinct profile: the photo that first uses it.
struct TDistinctProfile {
  size_t FirstUse = 0;  // index into the photos' list
};

// Finds the distinct profiles among photos (nothing where a photo has none).
// Answers for each photo the index of its profile in distinct, or -1. Two
// profiles are one when their sizes and hashes match and a byte for byte
// comparison, reading both photos again, finds them equal.
std::vector<int64_t> FindDistinctProfiles(const std::vector<std::optional<TPhotoProfile>>& photos,
                                          std::vector<TDistinctProfile>& distinct);

// Appends the bytes of photo's profile to out, read from a new opening of the
// photo that must find the file as checked. Fails (Changed) when the photo is
// no longer as checked; a failure of out itself shows in out.Good() instead.
[[nodiscard]] platform::TResult<void> CopyProfile(const TPhotoProfile& photo, TOutputStream& out);

}  // namespace pdfassembly
