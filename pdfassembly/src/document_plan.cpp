// SPDX-License-Identifier: MIT
// The document's plan: which profiles it embeds, and its size.
#include "document_plan.h"

#include <optional>
#include <utility>

#include "document_objects.h"
#include "run_failures.h"

namespace pdfassembly {
namespace {

// More than the layout's text for one image (page object, image dictionary,
// content object, cross-reference entries, page-tree entry) could ever take,
// and the same for the text around all images. Used to see without counting
// that a document is well below the largest size.
constexpr uint64_t kTextBoundPerImage = 4096;
constexpr uint64_t kTextBoundPerDocument = 4096;

// More than the information dictionary could take: each byte of its texts
// becomes at most four hexadecimal digits (or two bytes escaped), plus keys.
uint64_t InfoTextBound(const TDocumentInfo& info) {
  const uint64_t bytes = info.Title.size() + info.Author.size() + info.Subject.size() + info.Keywords.size() +
                         info.Producer.size() + info.CreationDate.size();
  return 4 * bytes + 512;
}

// More than the whole document could take.
uint64_t DocumentBound(const TDocumentPlan& plan) {
  uint64_t bound = kTextBoundPerDocument + InfoTextBound(plan.Info);
  for (const TOutlineItem& item : plan.Outline) bound += 4 * item.Title.size() + kTextBoundPerImage;
  for (const TCheckedImage& image : plan.Images) bound += image.Snapshot.Size + kTextBoundPerImage;
  for (const TDistinctProfile& profile : plan.Profiles) {
    bound += plan.Images[profile.FirstUse].Profile->Profile.Size + kTextBoundPerImage;
  }
  return bound;
}

// A stream that only counts the bytes put into it.
class TCountingStream final : public TOutputStream {
 protected:
  bool PutBytes(const char*, size_t) override { return true; }
  bool PutFileBytes(platform::TFileHandle, uint64_t, uint64_t) override { return true; }
};

// The document's size in bytes, from the same writers on a stream that only
// counts: the size of every image is known from its check.
uint64_t CountDocumentSize(const TDocumentPlan& plan) {
  TCountingStream counter;
  WriteObjects(
      counter, plan,
      [&](const TObjectNumbers& numbers, size_t i) {
        const TCheckedImage& image = plan.Images[i];
        return WriteImageObjectStart(counter, numbers, static_cast<int64_t>(i), image.Info, image.Snapshot.Size,
                                     ProfileObject(numbers, image)) &&
               counter.AppendFileBytes(platform::kNoFile, 0, image.Snapshot.Size) && WriteImageObjectEnd(counter);
      },
      [&](const TObjectNumbers& numbers, size_t k) {
        const TPhotoProfile& photo = *plan.Images[plan.Profiles[k].FirstUse].Profile;
        return WriteProfileObjectStart(counter, numbers.Profile(static_cast<int64_t>(k)), photo.Components,
                                       photo.Profile.Size) &&
               counter.AppendFileBytes(platform::kNoFile, 0, photo.Profile.Size) && WriteProfileObjectEnd(counter);
      });
  return counter.Position();
}

}  // namespace

platform::TResult<void> CheckOutline(const TOutline& outline, size_t pageCount) {
  for (size_t k = 0; k < outline.size(); ++k) {
    if (outline[k].Page >= pageCount) {
      return platform::Failure(platform::TFailureKind::Refused, "a bookmark opens a page the document does not have");
    }
    if (outline[k].Parent >= static_cast<int64_t>(k) || outline[k].Parent < -1) {
      return platform::Failure(platform::TFailureKind::Refused,
                               "a bookmark is held by one that does not come before it");
    }
  }
  return {};
}

TDocumentPlan PlanDocument(std::vector<TCheckedImage> images, const TDocumentInfo& info, const TOutline& outline) {
  TDocumentPlan plan;
  plan.Info = info;
  plan.Outline = outline;
  std::vector<std::optional<TPhotoProfile>> profiles;
  profiles.reserve(images.size());
  for (const TCheckedImage& image : images) profiles.push_back(image.Profile);
  const std::vector<int64_t> use = FindDistinctProfiles(profiles, plan.Profiles);
  for (size_t i = 0; i < images.size(); ++i) images[i].ProfileIndex = use[i];
  plan.Images = std::move(images);
  return plan;
}

platform::TResult<uint64_t> MeasureDocument(const TDocumentPlan& plan, bool countExactly) {
  if (!countExactly && DocumentBound(plan) <= kLargestDocumentSize) return uint64_t{0};
  const uint64_t size = CountDocumentSize(plan);
  if (size > kLargestDocumentSize) {
    return platform::Failure(platform::TFailureKind::Refused, std::string(kTooLargeReason));
  }
  return size;
}

}  // namespace pdfassembly
