// SPDX-License-Identifier: MIT
// The output's guard: what the document may be written into, and may replace.
#include "output_guard.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/file_identity.h"
#include "platform/open_file_snapshot.h"
#include "platform/path_facts.h"
#include "platform/regular_file.h"
#include "run_failures.h"

namespace pdfassembly {
namespace {

using platform::TFailureKind;
using platform::TResult;

constexpr std::string_view kPdfSignature = "%PDF-";

// Whether a file that starts with start may be replaced where only PDF
// documents may be: a PDF document, or an empty file, which holds nothing to
// lose (the shell's "> out.pdf" leaves one).
bool IsDocumentStart(std::string_view start) { return start.empty() || start == kPdfSignature; }

// Fails when the existing file output would replace must be kept because
// only PDF documents may be replaced. From here on the output replaces only
// that file, and only while it still starts so, or, where no file stands,
// nothing.
TResult<void> GuardNonDocument(TAtomicOutput& output) {
  const TResult<std::string> start = output.GuardReplacement({kPdfSignature.size(), IsDocumentStart});
  if (!start) {
    return platform::Failure(TFailureKind::Refused, "cannot be read to tell whether it is a PDF document (" +
                                                        start.Failure().Reason + ")" + std::string(kNotReplaced));
  }
  if (IsDocumentStart(*start)) return {};
  return platform::Failure(TFailureKind::Refused, "is not a PDF document" + std::string(kNotReplaced));
}

// Whether the checked image at path may be file. Where the indexes alone
// cannot tell (a photo looked at by its index only, on Windows), its exact
// identity is asked: of its kept opening, or of its path again where it was
// not kept (a dry run keeps none).
bool MayBeFile(const TCheckedImage& image, const std::string& path, const platform::TFileSnapshot& file) {
  if (image.Kept) return platform::SameFile(*image.Kept, file);
  if (platform::CompareFiles(image.Snapshot, file) != platform::TSameness::Unknown) {
    return platform::SameFile(image.Snapshot, file);
  }
  const TResult<platform::TPathFacts> exact = platform::ReadPathFacts(path);
  return !exact || platform::SameFile(exact->Snapshot, file);
}

// Fails when writing into file would destroy one of the listed photos: "would
// overwrite the listed image PATH". Any spelling of a photo's path, or a
// stream opened on it, shows the same file.
TResult<void> GuardListedImages(const TDocumentPlan& plan, const std::vector<std::string>& paths,
                                const platform::TFileSnapshot& file) {
  for (size_t i = 0; i < plan.Images.size(); ++i) {
    if (MayBeFile(plan.Images[i], paths[i], file)) {
      return platform::Failure(TFailureKind::Refused, "would overwrite the listed image " + paths[i]);
    }
  }
  return {};
}

}  // namespace

TResult<void> GuardOpenFile(const TDocumentPlan& plan, const std::vector<std::string>& paths,
                            platform::TFileHandle file) {
  const TResult<std::optional<platform::TFileSnapshot>> into = platform::RegularFileSnapshot(file);
  if (!into || !*into) return {};
  return GuardListedImages(plan, paths, **into);
}

TResult<TAtomicOutput> GuardOutput(const std::string& outputPath, const TDocumentPlan& plan,
                                   const std::vector<std::string>& paths, bool onlyDocuments) {
  TResult<TAtomicOutput> output = TAtomicOutput::Create(outputPath);
  if (!output) return output;
  // Replacing one of the listed images would destroy the user's photo.
  if (const std::optional<platform::TFileSnapshot>& replaced = output->ReplacedFile()) {
    if (TResult<void> guarded = GuardListedImages(plan, paths, *replaced); !guarded) return guarded.Failure();
  }
  if (onlyDocuments) {
    if (TResult<void> guarded = GuardNonDocument(*output); !guarded) return guarded.Failure();
  }
  return output;
}

TResult<void> PutInPlace(TAtomicOutput& output, const std::atomic<bool>* stopRequested, bool undoable) {
  if (StopAsked(stopRequested)) return Interrupted();
  TResult<void> committed = output.Commit(stopRequested, undoable);
  if (committed || committed.Failure().Kind != TFailureKind::Changed) return committed;
  const platform::TFailure& failure = committed.Failure();
  return platform::TFailure{failure.Kind, failure.SystemCode, std::string(failure.Reason).append(kNotReplaced)};
}

TResult<void> TakeBackUnlessConfirmed(TAtomicOutput& output,
                                      const std::function<TResult<void>(const TConvertReport&)>& confirm,
                                      const TConvertReport& report) {
  const TResult<void> confirmed = confirm(report);
  if (confirmed) return {};
  if (const TResult<void> undone = output.Undo(); !undone) {
    // Another program's file has taken the document's place: it stays.
    if (undone.Failure().Kind == TFailureKind::Changed) {
      return platform::Failure(TFailureKind::Changed,
                               "changed once the document was in place; what stands there is kept");
    }
    return platform::Failure(TFailureKind::Refused, "the document stays in place: it could not be taken back (" +
                                                        undone.Failure().Reason + ")");
  }
  return confirmed;
}

void MarkTheOutput(std::vector<TImageProblem>& unusable, const std::vector<std::string>& paths,
                   const TDestination& destination) {
  if (unusable.empty() || destination.File()) return;
  const TResult<platform::TPathFacts> output = platform::ReadPathFacts(destination.Path());
  if (!output) return;
  for (TImageProblem& problem : unusable) {
    const TResult<platform::TPathFacts> image = platform::ReadPathFacts(paths[problem.Position]);
    if (image && platform::SameFile(image->Snapshot, output->Snapshot)) problem.Kind = TUnusableKind::IsTheOutput;
  }
}

}  // namespace pdfassembly
