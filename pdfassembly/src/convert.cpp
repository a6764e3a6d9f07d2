// SPDX-License-Identifier: MIT
// The conversion run: check every listed file, plan the document, guard the
// output, write the whole document and put it in place only when it is
// complete. Each step is a file of its own; this one only calls them in turn.
#include "pdfassembly/convert.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "atomic_output.h"
#include "document_plan.h"
#include "document_writer.h"
#include "image_check.h"
#include "kept_inputs.h"
#include "output_guard.h"
#include "platform/result.h"
#include "run_failures.h"

namespace pdfassembly {
namespace {

using platform::TFailureKind;
using platform::TResult;

TConvertResult PositionResult(size_t position) {
  return static_cast<TConvertResult>(std::min<size_t>(position, std::numeric_limits<TConvertResult>::max()));
}

// The report of a run that failed with result, for the failure's reason.
TConvertReport& Failed(TConvertReport& report, TConvertResult result, const platform::TFailure& failure) {
  report.Result = result;
  report.OutputReason = failure.Reason;
  return report;
}

// Fails when the options ask for what no document can be: no output, a
// placement, a turn or an outline that cannot be.
TResult<void> CheckRequest(const std::vector<std::string>& paths, const TDestination& destination,
                           const TConvertOptions& options) {
  if (!destination.File() && destination.Path().empty()) {
    return platform::Failure(TFailureKind::Refused, "no output path");
  }
  if (options.Placement) {
    if (TResult<void> placement = CheckPlacement(*options.Placement); !placement) return placement;
  }
  for (const int turn : options.Turns) {
    if (turn % 90 != 0) return platform::Failure(TFailureKind::Refused, "pages turn by quarter turns only");
  }
  return CheckOutline(options.Outline, paths.size());
}

// Checks every listed path, in order, with checkEvery every one, else up to
// the first unusable one. The usable ones are answered; the unusable ones and
// the notes go to the report.
TResult<std::vector<TCheckedImage>> CheckImages(const std::vector<std::string>& paths, const TConvertOptions& options,
                                                bool checkEvery, TConvertReport& report) {
  TCheckRequest request{options.Placement ? &*options.Placement : nullptr, options.AcceptGreyscale, !options.DryRun};
  const TKeptInputs kept = TKeptInputs::ForRun();
  std::vector<TCheckedImage> images;
  images.reserve(paths.size());
  std::vector<std::string> notes;
  for (size_t p = 0; p < paths.size(); ++p) {
    if (StopAsked(options.StopRequested)) return Interrupted();
    request.Turn = p < options.Turns.size() ? options.Turns[p] : 0;
    TResult<TCheckedImage> image = CheckImage(paths[p], request, kept, notes);
    for (std::string& note : notes) report.Notes.push_back({p, std::move(note)});
    notes.clear();
    if (image) {
      images.push_back(std::move(*image));
      continue;
    }
    report.UnusableImages.push_back({p, image.Failure().Reason});
    if (!checkEvery) break;
  }
  return images;
}

// Guards the output and writes the document there: into the open file, or
// beside the path and put in place. Answers the document's size; a dry run
// stops short of writing, answering documentSize. Once the output is
// guarded, the report counts the pages; a failure leaves the run's result
// in it.
TResult<uint64_t> WriteOutput(const std::vector<std::string>& paths, const TDestination& destination,
                              const TConvertOptions& options, TDocumentPlan& plan, uint64_t documentSize,
                              TConvertReport& report) {
  report.Result = crBadOutput;
  const TWriteControls controls{&options.OnProgress, options.StopRequested};
  std::optional<TAtomicOutput> output;
  if (destination.File()) {
    if (TResult<void> guarded = GuardOpenFile(plan, paths, *destination.File()); !guarded) return guarded.Failure();
  } else {
    TResult<TAtomicOutput> guarded = GuardOutput(destination.Path(), plan, paths, options.ReplaceOnlyDocuments);
    if (!guarded) return guarded.Failure();
    output.emplace(std::move(*guarded));
  }
  report.Result = crWriteFailed;
  report.PageCount = plan.Images.size();
  // A dry run has seen everything a run would; the unwritten output goes with
  // its object, leaving the destination as it was.
  if (options.DryRun) return documentSize;
  const TResult<uint64_t> written =
      WriteDocument(output ? output->Handle() : *destination.File(), paths, plan, controls, documentSize);
  if (!written || !output) return written;
  const bool undoable = options.ConfirmPlaced != nullptr;
  if (const TResult<void> placed = PutInPlace(*output, options.StopRequested, undoable); !placed) {
    if (placed.Failure().Kind == TFailureKind::Changed) report.Result = crBadOutput;
    return placed.Failure();
  }
  if (!undoable) return written;
  // The report of the document in place, as the run will answer it.
  TConvertReport placed = report;
  placed.Result = crSuccess;
  placed.DocumentSize = *written;
  if (TResult<void> confirmed = TakeBackUnlessConfirmed(*output, options.ConfirmPlaced, placed); !confirmed) {
    return confirmed.Failure();
  }
  return written;
}

// The whole run. With checkEvery, every listed path is checked and every
// unusable one reported; otherwise the check stops at the first.
TConvertReport RunConversion(const std::vector<std::string>& paths, const TDestination& destination,
                             const TConvertOptions& options, bool checkEvery) {
  TConvertReport report;
  if (TResult<void> request = CheckRequest(paths, destination, options); !request) {
    return Failed(report, crBadOutput, request.Failure());
  }
  TResult<std::vector<TCheckedImage>> images = CheckImages(paths, options, checkEvery, report);
  if (!images) return Failed(report, crWriteFailed, images.Failure());
  if (!report.UnusableImages.empty()) {
    MarkTheOutput(report.UnusableImages, paths, destination);
    report.Result = PositionResult(report.UnusableImages.front().Position);
    return report;
  }
  TDocumentPlan plan = PlanDocument(std::move(*images), options.Info, options.Outline);
  // Every size is known: a document too large for its cross-reference table
  // is refused before anything is written.
  const TResult<uint64_t> documentSize = MeasureDocument(plan, options.OnProgress != nullptr || options.DryRun);
  if (!documentSize) return Failed(report, crWriteFailed, documentSize.Failure());
  const TResult<uint64_t> written = WriteOutput(paths, destination, options, plan, *documentSize, report);
  if (!written) return Failed(report, report.Result, written.Failure());
  report.Result = crSuccess;
  report.DocumentSize = *written;
  return report;
}

}  // namespace

TConvertResult ConvertJpegsToPdf(const std::vector<std::string>& paths, const std::string& outputPath) {
  return RunConversion(paths, TDestination::AtPath(outputPath), {}, false).Result;
}

TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths, const TDestination& destination,
                                          const TConvertOptions& options) {
  return RunConversion(paths, destination, options, true);
}

TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths, const std::string& outputPath,
                                          const TConvertOptions& options) {
  return RunConversion(paths, TDestination::AtPath(outputPath), options, true);
}

}  // namespace pdfassembly
