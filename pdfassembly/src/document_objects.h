// SPDX-License-Identifier: MIT
// The order of a document's objects, written front to back by one walk that
// both the count of its size and its writing take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document_plan.h"
#include "info_object.h"
#include "outline_objects.h"
#include "pdf_layout.h"

namespace pdfassembly {

// The object number of the image's colour profile; 0 when it has none.
inline int64_t ProfileObject(const TObjectNumbers& numbers, const TCheckedImage& image) {
  return image.ProfileIndex < 0 ? 0 : numbers.Profile(image.ProfileIndex);
}

// Writes the document's objects front to back: header, catalog, page tree,
// pages, image objects, content objects, colour profiles, the information
// dictionary when there is one, cross-reference table and trailer.
// writeImageObject(numbers, i) writes the object of image i,
// writeProfileObject(numbers, k) that of profile k. False at the first failure.
template <typename ImageObjectWriter, typename ProfileObjectWriter>
bool WriteObjects(TOutputStream& out, const TDocumentPlan& plan, ImageObjectWriter&& writeImageObject,
                  ProfileObjectWriter&& writeProfileObject) {
  const std::vector<TCheckedImage>& images = plan.Images;
  const int64_t n = static_cast<int64_t>(images.size());
  const TObjectNumbers numbers{n, static_cast<int64_t>(plan.Profiles.size()), !plan.Info.Empty(),
                               static_cast<int64_t>(plan.Outline.size())};
  std::vector<uint64_t> offsets;
  offsets.reserve(static_cast<size_t>(numbers.XrefSize()));
  auto record = [&] { offsets.push_back(out.Position()); };

  WriteHeader(out, !plan.Profiles.empty());
  record();
  WriteCatalog(out, numbers);
  record();
  WritePageTree(out, numbers);
  for (int64_t i = 0; i < n; ++i) {
    record();
    const TCheckedImage& image = images[static_cast<size_t>(i)];
    WritePageObject(out, numbers, i, image.Info, image.Frame);
  }
  for (int64_t i = 0; i < n && out.Good(); ++i) {
    record();
    if (!writeImageObject(numbers, static_cast<size_t>(i))) out.Fail();
  }
  for (int64_t i = 0; i < n; ++i) {
    record();
    const TCheckedImage& image = images[static_cast<size_t>(i)];
    WriteContentObject(out, numbers, i, image.Info, image.Frame);
  }
  for (size_t k = 0; k < plan.Profiles.size() && out.Good(); ++k) {
    record();
    if (!writeProfileObject(numbers, k)) out.Fail();
  }
  if (numbers.HasInfo) {
    record();
    WriteInfoObject(out, numbers, plan.Info);
  }
  if (numbers.HasOutline()) WriteOutlineObjects(out, numbers, plan.Outline, offsets);
  const uint64_t xrefOffset = out.Position();
  WriteXrefTable(out, offsets, offsets.size());
  WriteTrailer(out, numbers, xrefOffset);
  return out.Good();
}

}  // namespace pdfassembly
