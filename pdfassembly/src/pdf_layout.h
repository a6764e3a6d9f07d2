// SPDX-License-Identifier: MIT
// The byte layout of the document: a PDF 1.2 file with one page, one image object
// and one content stream per image, and a classic cross-reference table.
// Objects are written in increasing number order, front to back in one pass.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pdfassembly/document_size.h"
#include "pdfassembly/jpeg_header.h"
#include "pdfassembly/page_placement.h"

#include "output_stream.h"

namespace pdfassembly {

// The object numbers of a document of ImageCount images (all generation 0):
// 1 catalog, 2 page tree, then the pages, the image objects and the content
// streams, one of each per image, in image order; then the distinct colour
// profiles the images carry, in order of first use; then the information
// dictionary, when the document has one; then the outline's root and its
// items in outline order, when it has an outline.
struct TObjectNumbers {
  int64_t ImageCount = 0;
  int64_t ProfileCount = 0;
  bool HasInfo = false;
  int64_t OutlineItemCount = 0;

  static constexpr int64_t kCatalog = 1;
  static constexpr int64_t kPageTree = 2;
  constexpr int64_t Page(int64_t i) const { return 3 + i; }
  constexpr int64_t Image(int64_t i) const { return ImageCount + 3 + i; }
  constexpr int64_t Content(int64_t i) const { return 2 * ImageCount + 3 + i; }
  constexpr int64_t Profile(int64_t k) const { return 3 * ImageCount + 3 + k; }
  constexpr int64_t Info() const { return 3 * ImageCount + 3 + ProfileCount; }
  constexpr int64_t OutlineRoot() const { return Info() + (HasInfo ? 1 : 0); }
  constexpr int64_t OutlineItem(int64_t k) const { return OutlineRoot() + 1 + k; }
  constexpr bool HasOutline() const { return OutlineItemCount > 0; }
  // Objects 1 to ObjectCount() exist.
  constexpr int64_t ObjectCount() const {
    return 3 * ImageCount + 2 + ProfileCount + (HasInfo ? 1 : 0) + (HasOutline() ? OutlineItemCount + 1 : 0);
  }
  // Entries of the cross-reference table and the trailer's /Size: the free
  // entry and one per object.
  constexpr int64_t XrefSize() const { return ObjectCount() + 1; }
};

// Writes the characters of text as single bytes; false when not all were written.
bool WriteText(TOutputStream& stream, std::string_view text);

// Each writer below writes whole lines and answers false when the stream has
// failed. Those of one image's objects take the numbering, the image's
// position i and what the probe learnt of it, in that order.

// Writes "%PDF-1.2", or "%PDF-1.3" for a document that embeds colour profiles
// (the first version with ICC-based colour).
bool WriteHeader(TOutputStream& stream, bool embedsProfiles = false);
// Writes the catalog, which opens the first page.
bool WriteCatalog(TOutputStream& stream, const TObjectNumbers& numbers);
// Writes the page tree root with one page per image.
bool WritePageTree(TOutputStream& stream, const TObjectNumbers& numbers);
// Writes the page of image i: as large as the image, turned as its EXIF
// orientation asks.
bool WritePageObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info);
// The same for a page sized and filled as frame says, turned the same way.
bool WritePageObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info,
                     const TPageFrame& frame);
// Writes the image object of image i up to and including its "stream" line;
// fileSize bytes of JPEG data must follow, then WriteImageObjectEnd. An image
// whose colour profile is object profileObject (0: none) has ICC-based colour.
bool WriteImageObjectStart(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info,
                           uint64_t fileSize, int64_t profileObject = 0);
// Closes an image object after its JPEG data.
bool WriteImageObjectEnd(TOutputStream& stream);
// Writes the colour profile object numbered objectNumber, for images of
// `components` colour components (3 or 4), up to and including its "stream"
// line; profileSize bytes of the profile must follow, then WriteProfileObjectEnd.
bool WriteProfileObjectStart(TOutputStream& stream, int64_t objectNumber, int components, uint64_t profileSize);
// Closes a colour profile object after its bytes.
bool WriteProfileObjectEnd(TOutputStream& stream);
// Writes the content stream of image i, which paints the image over the whole
// page, mirrored where its EXIF orientation asks.
bool WriteContentObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info);
// The same for an image painted into the frame's rectangle, clipped to its
// margins where it asks.
bool WriteContentObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info,
                        const TPageFrame& frame);
// Writes the cross-reference section for count objects whose offsets are given.
// Fails, writing nothing, when an offset does not fit the ten-digit field.
bool WriteXrefTable(TOutputStream& stream, const std::vector<uint64_t>& offsets, size_t count);
// Writes the trailer, with the cross-reference section at xrefOffset; it names
// the information dictionary when the numbering has one.
bool WriteTrailer(TOutputStream& stream, const TObjectNumbers& numbers, uint64_t xrefOffset);

}  // namespace pdfassembly
