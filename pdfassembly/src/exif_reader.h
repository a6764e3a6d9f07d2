// SPDX-License-Identifier: MIT
// Reads the EXIF block a camera writes into its APP1 segment: how the photo is
// meant to be turned (the Orientation tag of the first image file directory),
// where its thumbnail lies (named by the second directory) and, when asked,
// the resolution (the first directory's XResolution, YResolution and
// ResolutionUnit) and the time the photo was taken (DateTimeOriginal, in the
// EXIF directory the first one names).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pdfassembly/jpeg_header.h"

namespace pdfassembly {

// What an APP1 segment holding an EXIF block begins with.
inline constexpr std::string_view kExifSignature{"Exif\0\0", 6};

// JFIF and EXIF both state a resolution per inch or per centimetre.
inline constexpr double kCentimetresPerInch = 2.54;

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

// What an EXIF block says.
struct TExifFacts {
  int32_t Orientation = 1;
  // The thumbnail's place, counted from the segment data's first byte.
  uint64_t ThumbnailOffset = 0;
  uint64_t ThumbnailLength = 0;  // 0: no thumbnail
  // Read only when asked for, as TJpegHeader::ExifResolution and DateTaken
  // say.
  std::optional<TStatedResolution> Resolution;
  std::string DateTaken;
};

// Answers nothing when the data does not begin with "Exif\0\0" (an XMP packet or
// another use of APP1). Otherwise the TIFF structure after it: its header must
// name a byte order ("II" or "MM") and 42, else the block says nothing. Its
// values are read from directories of 12-byte entries, the first entry with a
// tag deciding, and only from entries and values wholly inside the data:
// - the orientation, 1 to 8, given by tag 0x0112 (SHORT, count 1) of IFD0; 1
//   for anything else: another type or count, a value outside 1 to 8, no tag;
// - the thumbnail IFD1 names by tags 0x0201 (its offset from the TIFF start)
//   and 0x0202 (its length), each LONG or SHORT: a thumbnail only when both are
//   present, it is at least 4 bytes long, lies wholly inside the data and
//   begins with FF D8;
// - with request, the resolution and the date taken.
std::optional<TExifFacts> ReadExif(const TSegmentData& data, const TReadRequest& request = {});

}  // namespace pdfassembly
