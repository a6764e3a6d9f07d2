// SPDX-License-Identifier: MIT
// Reads the EXIF block a camera writes into its APP1 segment: how the photo is
// meant to be turned (the Orientation tag of the first image file directory)
// and where its thumbnail lies (named by the second directory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pdfassembly {

// The data of one APP1 segment (the bytes after its length), fetched on demand:
// the header probe reads its file through a small window, so only the few bytes
// the reading asks for are ever read.
class TSegmentData {
 public:
  virtual ~TSegmentData() = default;
  // Number of bytes in the segment's data.
  virtual uint64_t Size() const = 0;
  // Copies count bytes from position (counted from the data's first byte) to
  // out; false when they cannot all be read. Asked only for bytes inside Size().
  virtual bool ReadAt(uint64_t position, void* out, size_t count) const = 0;
};

// Answers nothing when the data does not begin with "Exif\0\0" (an XMP packet or
// another use of APP1). Otherwise answers the orientation, 1 to 8, given by tag
// 0x0112 (type SHORT, count 1) of IFD0 in either byte order; 1 for anything
// else: an unknown byte order, a directory or entry not wholly inside the data,
// another type or count, a value outside 1 to 8, no such tag.
std::optional<int32_t> ExifOrientation(const TSegmentData& data);

// What an EXIF block says.
struct TExifFacts {
  int32_t Orientation = 1;
  // The thumbnail's place, counted from the segment data's first byte.
  uint64_t ThumbnailOffset = 0;
  uint64_t ThumbnailLength = 0;  // 0: no thumbnail
};

// Answers nothing when the data does not begin with "Exif\0\0". Otherwise the
// orientation as ExifOrientation reads it, and the thumbnail IFD1 names by
// tags 0x0201 (its offset from the TIFF start) and 0x0202 (its length), each
// LONG or SHORT: a thumbnail only when both are present, it is at least 4
// bytes long, lies wholly inside the data and begins with FF D8.
std::optional<TExifFacts> ReadExif(const TSegmentData& data);

}  // namespace pdfassembly
