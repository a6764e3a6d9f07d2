// The byte layout of the document: a PDF 1.2 file with one page, one image object
// and one content stream per image, and a classic cross-reference table.
//
// Object numbers for N images (all generation 0):
//   1 catalog, 2 page tree, 3+i page of image i, N+3+i image object of image i,
//   2N+3+i content stream of image i.
// Objects are written in increasing number order, front to back in one pass.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pdfassembly/jpeg_probe.h"
#include "pdfassembly/output_stream.h"

namespace pdfassembly {

// Writes the characters of text as single bytes; false when not all were written.
bool WriteText(TOutputStream& stream, std::string_view text);

// Writes "%PDF-1.2".
bool WriteHeader(TOutputStream& stream);
// Writes the catalog, object 1.
bool WriteCatalog(TOutputStream& stream);
// Writes the page tree root, object 2, for imageCount pages.
bool WritePageTree(TOutputStream& stream, int64_t imageCount);
// Writes the page object of image i out of imageCount.
bool WritePageObject(TOutputStream& stream, int64_t imageCount, int64_t i, const TJpegInfo& info);
// Writes an image object up to and including its "stream" line; fileSize bytes of
// JPEG data must follow, then WriteImageObjectEnd.
bool WriteImageObjectStart(TOutputStream& stream, int64_t objectNumber, const TJpegInfo& info,
                           uint64_t fileSize);
// Closes an image object after its JPEG data.
bool WriteImageObjectEnd(TOutputStream& stream);
// Writes the content-stream object that paints the page's image over the whole page.
bool WriteContentObject(TOutputStream& stream, int64_t objectNumber, int32_t width, int32_t height);
// Writes the cross-reference section for count objects whose offsets are given.
// Fails, writing nothing, when an offset does not fit the ten-digit field.
bool WriteXrefTable(TOutputStream& stream, const std::vector<uint64_t>& offsets, size_t count);
// Writes the trailer for objectCount objects with the cross-reference section at xrefOffset.
bool WriteTrailer(TOutputStream& stream, int64_t objectCount, uint64_t xrefOffset);

}  // namespace pdfassembly
