// SPDX-License-Identifier: MIT
// The benchmark's workloads: sets of JPEG files made once and kept for later runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct TWorkload {
  std::string Name;
  std::string Description;
  std::vector<std::string> Images;  // in page order
  uint64_t Bytes = 0;               // total size of the images
};

// 100 camera-like photos of about 3 MB (2400 x 1800, fine grain, an Exif block).
std::optional<TWorkload> PreparePhotos(const std::string& folder, const std::string& cjpeg);
// 3,000 small pictures of about 20 KB.
std::optional<TWorkload> PrepareSmallImages(const std::string& folder, const std::string& cjpeg);
// 3,000 pictures of about 7 KB, as thumbnails and icons are.
std::optional<TWorkload> PrepareTinyImages(const std::string& folder, const std::string& cjpeg);
// 20 "motion photos": photos of about 3 MB, each with 4 MiB of video after its
// end-of-image marker, whose end the check must walk the image data to find.
std::optional<TWorkload> PrepareMotionPhotos(const std::string& folder, const std::string& cjpeg);
// A document past 2 GiB: one sparse 2.25 GiB image followed by a photo, so that
// objects lie beyond every 32-bit signed offset.
std::optional<TWorkload> PrepareBigDocument(const std::string& folder, const std::string& cjpeg);

}  // namespace bench
