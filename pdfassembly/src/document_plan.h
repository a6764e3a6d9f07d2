// SPDX-License-Identifier: MIT
// The document's plan: its checked images, the colour profiles it embeds, its
// information and outline, and its size, known before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "embedded_profiles.h"
#include "image_check.h"
#include "pdfassembly/document_info.h"
#include "pdfassembly/outline.h"
#include "platform/result.h"

namespace pdfassembly {

// What the document holds besides one page per image: its distinct colour
// profiles, each with the image that first uses it, and its information
// dictionary when any text is given, and its bookmarks.
struct TDocumentPlan {
  std::vector<TCheckedImage> Images;
  std::vector<TDistinctProfile> Profiles;
  TDocumentInfo Info;
  TOutline Outline;
};

// Fails (Refused) when the outline cannot be written for a document of
// pageCount pages: an item opens no page of it, or is held by an item not
// before it.
[[nodiscard]] platform::TResult<void> CheckOutline(const TOutline& outline, size_t pageCount);

// The plan of a document of the checked images: which profiles it embeds
// (comparing them reads the photos), with info and outline.
[[nodiscard]] TDocumentPlan PlanDocument(std::vector<TCheckedImage> images, const TDocumentInfo& info,
                                         const TOutline& outline);

// The document's exact size in bytes, counted where countExactly asks or
// where it may come near the largest size; else 0, when a bound shows it well
// below. Fails (Refused, kTooLargeReason) for a document too large for its
// cross-reference table.
[[nodiscard]] platform::TResult<uint64_t> MeasureDocument(const TDocumentPlan& plan, bool countExactly);

}  // namespace pdfassembly
