// SPDX-License-Identifier: MIT
// The one reader of JPEG headers, over any bytes: the conversion's check, the
// header probe and the window's preview all learn from it a photo's pixel size,
// colour model, EXIF orientation and thumbnail, colour profile and where its
// image data begins; when asked, also the resolution and the date taken that
// its metadata states. It reads only through a byte source, so it knows
// nothing of files; no image data is decoded.
#pragma once

#include <cstdint>
#include <optional>

#include "pdfassembly/byte_source.h"
#include "pdfassembly/jpeg_header.h"

namespace pdfassembly {

// Reads the header: from the start-of-image marker through the marker segments
// to the first baseline or progressive frame header. Every 16-bit value read
// where a marker is expected counts as a marker; segments other than the two
// accepted frame headers, the end of the image and fill bytes are stepped over
// by their length, which may move the position back by up to two bytes
// (lengths 0 and 1). The same walk reads what request asks for besides.
[[nodiscard]] TJpegHeader ReadJpegHeader(const TByteSource& bytes, const TReadRequest& request = {});

// Walks the markers after the frame header (fill bytes skipped, standalone
// markers without a length) to the first start-of-scan segment that lies
// wholly inside the source. Nothing when the source ends, an end-of-image
// marker comes, or a byte other than 0xFF stands where a marker must start,
// before that. Then finds the image data's end: the last two bytes when they
// are the end-of-image marker, else the marker that FindEndOfImage finds.
[[nodiscard]] std::optional<TImageData> FindImageData(const TByteSource& bytes, uint64_t frameEnd);

// Follows image data from start, just past a start-of-scan segment, to its
// end-of-image marker, and answers the position just past that marker; 0
// when the source ends first. In entropy-coded data, 0xFF followed by 0x00
// (a stuffed byte) or by a restart marker does not end the scan, and fill
// bytes may precede any marker; any other marker ends it, and its segment,
// another scan header included, is stepped over by its length, so that the
// bytes FF D9 inside a table, a comment or metadata never count. The source
// is read in large pieces, each looked through for 0xFF at once.
[[nodiscard]] uint64_t FindEndOfImage(const TByteSource& bytes, uint64_t start);

}  // namespace pdfassembly
