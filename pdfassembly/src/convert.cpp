// SPDX-License-Identifier: MIT
// The conversion run: check every listed file, then write the whole document
// beside its destination and put it in place only when it is complete.
#include "pdfassembly/convert.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "atomic_output.h"
#include "embedded_profiles.h"
#include "end_marker_check.h"
#include "file_output.h"
#include "run_failures.h"
#include "jpeg_probe_file.h"
#include "kept_inputs.h"
#include "info_object.h"
#include "outline_objects.h"
#include "pdf_layout.h"
#include "pdfassembly/jpeg_metadata.h"
#include "platform/file_identity.h"
#include "platform/open_file_snapshot.h"
#include "platform/path_facts.h"
#include "platform/regular_file.h"
#include "platform/result.h"
#include "reasons.h"
#include "small_file.h"

namespace pdfassembly {
namespace {

using platform::TFailure;
using platform::TFailureKind;
using platform::TRegularFile;
using platform::TResult;

// Why a document past kLargestDocumentSize is refused.
constexpr const char* kTooLargeReason = "document larger than 9,999,999,999 bytes";
// More than the layout's text for one image (page object, image dictionary,
// content object, cross-reference entries, page-tree entry) could ever take,
// and the same for the text around all images. Used to see without counting
// that a document is well below the largest size.
constexpr uint64_t kTextBoundPerImage = 4096;
constexpr uint64_t kTextBoundPerDocument = 4096;

// One listed file that passed the check, as it was then, and its page; the
// checked file itself while the run may hold it open until its copy.
struct TCheckedImage {
  TJpegInfo Info;
  platform::TFileSnapshot Snapshot;
  TPageFrame Frame;
  std::optional<TRegularFile> Kept;
  TImageData ImageData;
  std::optional<TPhotoProfile> Profile;
  int64_t ProfileIndex = -1;  // among the document's distinct profiles; -1: none
};

// What the document holds besides one page per image: its distinct colour
// profiles, each with the image that first uses it, and its information
// dictionary when any text is given.
struct TDocumentPlan {
  std::vector<TCheckedImage> Images;
  std::vector<TDistinctProfile> Profiles;
  TDocumentInfo Info;
  TOutline Outline;
};

// What a check of one listed path came to.
struct TCheck {
  std::optional<TCheckedImage> Image;
  std::string Reason;              // why the path is unusable, when it is
  std::vector<std::string> Notes;  // what the document does otherwise than the file asks
};

// "14400 x 9600.5", the page's sides in points.
std::string PageSizeText(const TPageFrame& frame) {
  char text[80];
  std::snprintf(text, sizeof text, "%.6g x %.6g", frame.PageWidth, frame.PageHeight);
  return text;
}

// A listed path is usable when it names a regular file whose header the probe
// accepts and whose image data ends with an end-of-image marker. Its page is
// worked out here, while the file is open, which stays open for the copy
// where kept allows.
TCheck CheckImage(const std::string& path, const TConvertOptions& options, const TKeptInputs& kept) {
  TCheck check;
  TResult<TRegularFile> file = TRegularFile::Open(path);
  if (!file) {
    check.Reason = path.empty() ? "empty path" : file.Failure().Reason;
    return check;
  }
  TCheckedImage image;
  // The resolution is read in the same walk, only where the placement needs it.
  const bool densityFromFile = options.Placement && options.Placement->Resolution == TResolution::FromFile;
  TJpegHeader outcome =
      ProbeJpegFile(*file, image.Info, &image.ImageData, options.AcceptGreyscale, {.Resolution = densityFromFile});
  if (outcome.Verdict != TProbeVerdict::Accepted) {
    check.Reason = ProbeReason(outcome);
    return check;
  }
  if (!options.Placement) {
    image.Frame = PixelFrame(image.Info);
  } else {
    // The page turns as the placement says; the image data stays as stored.
    image.Info.Orientation = PlacedOrientation(*options.Placement, image.Info.Orientation);
    TImageDensity density;
    if (densityFromFile) density = ChooseDensity(outcome, &check.Notes);
    image.Frame = PlaceImage(*options.Placement, image.Info, density);
    if (std::string problem = PlacedFrameProblem(*options.Placement, image.Frame); !problem.empty()) {
      check.Reason = std::move(problem);
      return check;
    }
    if (image.Frame.Resized) {
      check.Notes.push_back("page resized to " + PageSizeText(image.Frame) + " pt: pages are 1 to 14400 pt a side");
    }
  }
  image.Snapshot = file->Snapshot();
  if (!options.DryRun && kept.MayKeep(*file)) image.Kept = std::move(*file);
  if (outcome.Profile) image.Profile = TPhotoProfile{path, image.Snapshot, *outcome.Profile, outcome.Components};
  if (!outcome.ProfileProblem.empty()) check.Notes.push_back("colour profile left out: " + outcome.ProfileProblem);
  check.Image = std::move(image);
  return check;
}

TConvertResult PositionResult(size_t position) {
  return static_cast<TConvertResult>(std::min<size_t>(position, std::numeric_limits<TConvertResult>::max()));
}

bool StopRequested(const TConvertOptions& options) {
  return options.StopRequested != nullptr && options.StopRequested->load(std::memory_order_relaxed);
}

constexpr std::string_view kPdfSignature = "%PDF-";

// Whether a file that starts with start may be replaced where only PDF
// documents may be: a PDF document, or an empty file, which holds nothing to
// lose (the shell's "> out.pdf" leaves one).
bool IsDocumentStart(std::string_view start) { return start.empty() || start == kPdfSignature; }

// Why the existing file output would replace must be kept when only PDF
// documents may be replaced; empty when it may go. From here on the output
// replaces only that file, and only while it still starts so, or, where no
// file stands, nothing.
std::string WhyKeptAsNoDocument(TAtomicOutput& output) {
  const TResult<std::string> start = output.GuardReplacement({kPdfSignature.size(), IsDocumentStart});
  if (!start) {
    return "cannot be read to tell whether it is a PDF document (" + start.Failure().Reason + ")" +
           std::string(kNotReplaced);
  }
  if (IsDocumentStart(*start)) return {};
  return "is not a PDF document" + std::string(kNotReplaced);
}

// Why the document was not put in place, from the commit's failure: a
// destination changed since its check keeps what it holds.
std::string CommitFailure(const TFailure& failure) {
  if (failure.Kind == TFailureKind::Changed) return std::string(failure.Reason).append(kNotReplaced);
  return failure.Reason;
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

// The object number of the image's colour profile; 0 when it has none.
int64_t ProfileObject(const TObjectNumbers& numbers, const TCheckedImage& image) {
  return image.ProfileIndex < 0 ? 0 : numbers.Profile(image.ProfileIndex);
}

// More than the information dictionary could take: each byte of its texts
// becomes at most four hexadecimal digits (or two bytes escaped), plus keys.
uint64_t InfoTextBound(const TDocumentInfo& info) {
  const uint64_t bytes = info.Title.size() + info.Author.size() + info.Subject.size() + info.Keywords.size() +
                         info.Producer.size() + info.CreationDate.size();
  return 4 * bytes + 512;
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
               counter.AppendFileBytes(-1, 0, image.Snapshot.Size) && WriteImageObjectEnd(counter);
      },
      [&](const TObjectNumbers& numbers, size_t k) {
        const TPhotoProfile& photo = *plan.Images[plan.Profiles[k].FirstUse].Profile;
        return WriteProfileObjectStart(counter, numbers.Profile(static_cast<int64_t>(k)), photo.Components,
                                       photo.Profile.Size) &&
               counter.AppendFileBytes(-1, 0, photo.Profile.Size) && WriteProfileObjectEnd(counter);
      });
  return counter.Position();
}

// Whether the document may exceed the largest size; answers its exact size in
// documentSize when it is counted (only when asked for, or near the limit).
bool TooLarge(const TDocumentPlan& plan, bool countExactly, uint64_t& documentSize) {
  uint64_t bound = kTextBoundPerDocument + InfoTextBound(plan.Info);
  for (const TOutlineItem& item : plan.Outline) bound += 4 * item.Title.size() + kTextBoundPerImage;
  for (const TCheckedImage& image : plan.Images) bound += image.Snapshot.Size + kTextBoundPerImage;
  for (const TDistinctProfile& profile : plan.Profiles) {
    bound += plan.Images[profile.FirstUse].Profile->Profile.Size + kTextBoundPerImage;
  }
  if (!countExactly && bound <= kLargestDocumentSize) return false;
  documentSize = CountDocumentSize(plan);
  return documentSize > kLargestDocumentSize;
}

// Writes the document for the checked images into out, each image's data
// copied from the file its check kept open, or else from a new opening of its
// path that must find the very file the check saw, unchanged.
class TDocumentWriter {
 public:
  TDocumentWriter(TFileOutputStream& out, const std::vector<std::string>& paths, TDocumentPlan& plan,
                  const TConvertOptions& options, uint64_t documentSize)
      : out_(out), paths_(paths), plan_(plan), images_(plan.Images), options_(options), documentSize_(documentSize) {}

  // Fails saying why: a stop, an image found changed or unreadable, or the
  // failed write.
  [[nodiscard]] TResult<void> Write() {
    WriteObjects(
        out_, plan_, [this](const TObjectNumbers& numbers, size_t i) { return WriteImageObject(numbers, i); },
        [this](const TObjectNumbers& numbers, size_t k) { return WriteProfileObject(numbers, k); });
    if (out_.Flush() && !failure_) return {};
    if (failure_) return *failure_;
    return StreamFailure();
  }

 private:
  // Image i's object: dictionary, the file's bytes, end. The file must be the
  // one the check saw, of the same size and unchanged, before and after the copy.
  bool WriteImageObject(const TObjectNumbers& numbers, size_t i) {
    if (StopRequested(options_)) return Failed(Interrupted());
    TCheckedImage& image = images_[i];
    // The kept file is released once copied.
    const bool kept = image.Kept.has_value();
    TResult<TRegularFile> file =
        kept ? TResult<TRegularFile>(*std::exchange(image.Kept, std::nullopt)) : TRegularFile::Reopen(paths_[i]);
    if (!file) {
      const TFailure& why = file.Failure();
      return Failed(ImageFailure(i, why.Kind, why.SystemCode, "could not be opened again: " + why.Reason));
    }
    if (!(file->Snapshot() == image.Snapshot)) return Failed(ImageChanged(i, kChangedAfterCheck));
    const uint64_t size = image.Snapshot.Size;
    if (!WriteImageObjectStart(out_, numbers, static_cast<int64_t>(i), image.Info, size,
                               ProfileObject(numbers, image))) {
      return false;
    }
    if (!out_.AppendFileBytes(file->Handle(), 0, size)) return AppendFailed(i);
    // The file must still be as checked once copied: a kept one could have
    // been written in place at any time since its check, and a big one,
    // copied in many reads, while it was copied. Only a small file opened
    // again is spared the look (a system call per image, 5 % of a run of
    // small images): its opening has just found it unchanged, and its single
    // read followed at once.
    if (kept || size > kSmallFileSize) {
      const TResult<platform::TFileSnapshot> after = file->SnapshotNow();
      // A kept file's change may have come at any time since its check.
      if (!after || !(*after == image.Snapshot)) {
        return Failed(ImageChanged(i, kept ? kChangedAfterCheck : kChangedWhileCopied));
      }
    }
    // The end-of-image marker the check found must still be there: a small
    // file opened again is not looked at again otherwise.
    const TResult<bool> marker = EndMarkerStillAt(*file, image.ImageData.End);
    if (!marker) return Failed(Unreadable(i, marker.Failure()));
    if (!*marker) return Failed(ImageChanged(i, kChangedAfterCheck));
    if (!WriteImageObjectEnd(out_)) return false;
    if (options_.OnProgress) {
      options_.OnProgress({i + 1, images_.size(), out_.Position(), documentSize_});
    }
    return true;
  }

  // Profile k's object: dictionary, the profile's bytes read from the photo
  // that first uses it, end.
  bool WriteProfileObject(const TObjectNumbers& numbers, size_t k) {
    if (StopRequested(options_)) return Failed(Interrupted());
    const TPhotoProfile& photo = *images_[plan_.Profiles[k].FirstUse].Profile;
    if (!WriteProfileObjectStart(out_, numbers.Profile(static_cast<int64_t>(k)), photo.Components,
                                 photo.Profile.Size)) {
      return false;
    }
    if (TResult<void> copied = CopyProfile(photo, out_); !copied) return Failed(copied.Failure());
    return WriteProfileObjectEnd(out_);
  }

  // Why appending image i's data failed: its file could not be read or held
  // fewer bytes than its size, the stop, or the stream's own failure.
  bool AppendFailed(size_t i) {
    const std::optional<TFailure>& failure = out_.Failure();
    if (!failure) return false;
    if (failure->Kind == TFailureKind::Unreadable) return Failed(Unreadable(i, *failure));
    if (failure->Kind == TFailureKind::Changed) return Failed(ImageChanged(i, kChangedWhileCopied));
    if (failure->Kind == TFailureKind::Stopped) return Failed(Interrupted());
    return false;
  }

  // A failure of image i, said as what befell it: "the listed image PATH changed ...".
  TFailure ImageFailure(size_t i, TFailureKind kind, int systemCode, const std::string& what) const {
    return {kind, systemCode, "the listed image " + paths_[i] + " " + what};
  }
  TFailure ImageChanged(size_t i, std::string_view what) const {
    return ImageFailure(i, TFailureKind::Changed, 0, std::string(what));
  }
  TFailure Unreadable(size_t i, const TFailure& read) const {
    return ImageFailure(i, TFailureKind::System, read.SystemCode, "could not be read: " + read.Reason);
  }

  bool Failed(TFailure failure) {
    failure_ = std::move(failure);
    return false;
  }

  // Why the stream itself failed: a write, a stop, or else a document grown
  // past the largest size.
  TFailure StreamFailure() const {
    if (const std::optional<TFailure>& failure = out_.Failure()) return *failure;
    return platform::Failure(TFailureKind::Refused, kTooLargeReason);
  }

  TFileOutputStream& out_;
  const std::vector<std::string>& paths_;
  TDocumentPlan& plan_;
  std::vector<TCheckedImage>& images_;
  const TConvertOptions& options_;
  uint64_t documentSize_;
  std::optional<TFailure> failure_;  // why the writing stopped, where not the stream's own failure
};

// The plan of a document of the checked images: which profiles it embeds,
// and the information dictionary's texts.
TDocumentPlan PlanDocument(std::vector<TCheckedImage> images, const TConvertOptions& options) {
  TDocumentPlan plan;
  plan.Info = options.Info;
  plan.Outline = options.Outline;
  std::vector<std::optional<TPhotoProfile>> profiles;
  profiles.reserve(images.size());
  for (const TCheckedImage& image : images) profiles.push_back(image.Profile);
  const std::vector<int64_t> use = FindDistinctProfiles(profiles, plan.Profiles);
  for (size_t i = 0; i < images.size(); ++i) images[i].ProfileIndex = use[i];
  plan.Images = std::move(images);
  return plan;
}

// Writes the checked document into file and answers its size; fails saying
// why (an image found changed or cut short, a stop, the failed write).
[[nodiscard]] TResult<uint64_t> WriteDocumentInto(platform::TFileHandle file, const std::vector<std::string>& paths,
                                                  TDocumentPlan& plan, const TConvertOptions& options,
                                                  uint64_t documentSize) {
  TFileOutputStream out(file, options.StopRequested);
  TDocumentWriter writer(out, paths, plan, options, documentSize);
  if (TResult<void> written = writer.Write(); !written) return written.Failure();
  return out.Position();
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

// Why writing into file would destroy one of the listed photos: "would
// overwrite the listed image PATH"; empty when it is none of them. Any
// spelling of a photo's path, or a stream opened on it, shows the same file.
std::string OverwrittenImage(const TDocumentPlan& plan, const std::vector<std::string>& paths,
                             const platform::TFileSnapshot& file) {
  for (size_t i = 0; i < plan.Images.size(); ++i) {
    if (MayBeFile(plan.Images[i], paths[i], file)) return "would overwrite the listed image " + paths[i];
  }
  return {};
}

// Why the output cannot be written as asked, found before anything is
// written; empty when it can. A destination given open is written where it
// stands (there is nothing to create, keep or replace), yet it must not be
// one of the photos either: standard output appended to one (">> a.jpg").
std::string DestinationProblem(const TDocumentPlan& plan, const std::vector<std::string>& paths,
                               platform::TFileHandle destination) {
  const TResult<std::optional<platform::TFileSnapshot>> into = platform::RegularFileSnapshot(destination);
  // Where the system cannot tell, the first write fails and says why.
  if (!into || !*into) return {};
  return OverwrittenImage(plan, paths, **into);
}

// Why the outline cannot be written for a document of pageCount pages: an
// item opens no page of it, or is held by an item not before it.
std::string OutlineProblem(const TOutline& outline, size_t pageCount) {
  for (size_t k = 0; k < outline.size(); ++k) {
    if (outline[k].Page >= pageCount) return "a bookmark opens a page the document does not have";
    if (outline[k].Parent >= static_cast<int64_t>(k) || outline[k].Parent < -1) {
      return "a bookmark is held by one that does not come before it";
    }
  }
  return {};
}

// The whole run. With checkEvery, every listed path is checked and every
// unusable one reported; otherwise the check stops at the first.
TConvertReport RunConversion(const std::vector<std::string>& paths, const std::string& outputPath,
                             const TConvertOptions& options, bool checkEvery) {
  TConvertReport report;
  auto fail = [&](TConvertResult result, std::string reason) {
    report.Result = result;
    report.OutputReason = std::move(reason);
    return report;
  };
  if (outputPath.empty()) return fail(crBadOutput, "no output path");
  if (options.Placement) {
    std::string problem = PlacementProblem(*options.Placement);
    if (!problem.empty()) return fail(crBadOutput, problem);
  }
  if (std::string problem = OutlineProblem(options.Outline, paths.size()); !problem.empty()) {
    return fail(crBadOutput, problem);
  }

  std::vector<TCheckedImage> images;
  images.reserve(paths.size());
  const TKeptInputs kept = TKeptInputs::ForRun();
  for (size_t p = 0; p < paths.size(); ++p) {
    if (StopRequested(options)) return fail(crWriteFailed, std::string(kInterrupted));
    TCheck check = CheckImage(paths[p], options, kept);
    for (std::string& note : check.Notes) report.Notes.push_back({p, std::move(note)});
    if (check.Image) {
      images.push_back(std::move(*check.Image));
      continue;
    }
    report.UnusableImages.push_back({p, std::move(check.Reason)});
    if (!checkEvery) break;
  }
  if (!report.UnusableImages.empty()) {
    report.Result = PositionResult(report.UnusableImages.front().Position);
    return report;
  }

  TDocumentPlan plan = PlanDocument(std::move(images), options);
  // Every size is known: a document too large for its cross-reference table
  // is refused before anything is written.
  uint64_t documentSize = 0;
  const bool countExactly = options.OnProgress != nullptr || options.DryRun;
  if (TooLarge(plan, countExactly, documentSize)) {
    return fail(crWriteFailed, kTooLargeReason);
  }

  std::optional<TAtomicOutput> output;
  if (options.Destination) {
    if (std::string problem = DestinationProblem(plan, paths, *options.Destination); !problem.empty()) {
      return fail(crBadOutput, problem);
    }
  } else {
    TResult<TAtomicOutput> created = TAtomicOutput::Create(outputPath);
    if (!created) return fail(crBadOutput, created.Failure().Reason);
    output.emplace(std::move(*created));
    // Replacing one of the listed images would destroy the user's photo.
    if (const std::optional<platform::TFileSnapshot>& replaced = output->ReplacedFile()) {
      if (std::string problem = OverwrittenImage(plan, paths, *replaced); !problem.empty()) {
        return fail(crBadOutput, problem);
      }
    }
    if (options.ReplaceOnlyDocuments) {
      if (std::string why = WhyKeptAsNoDocument(*output); !why.empty()) return fail(crBadOutput, why);
    }
  }

  report.PageCount = plan.Images.size();
  // A dry run has seen everything a run would; the unwritten output goes with
  // its object, leaving the destination as it was.
  if (options.DryRun) {
    report.DocumentSize = documentSize;
    return report;
  }

  const TResult<uint64_t> written =
      WriteDocumentInto(output ? output->Handle() : *options.Destination, paths, plan, options, documentSize);
  if (!written) return fail(crWriteFailed, written.Failure().Reason);
  report.DocumentSize = *written;
  if (!output) return report;
  if (StopRequested(options)) return fail(crWriteFailed, std::string(kInterrupted));
  const bool undoable = options.ConfirmPlaced != nullptr;
  if (const TResult<void> committed = output->Commit(options.StopRequested, undoable); !committed) {
    // Another file stands at the destination, or the old one was rewritten,
    // since the check: it is kept, as the check would have kept it.
    const TFailure& failure = committed.Failure();
    return fail(failure.Kind == TFailureKind::Changed ? crBadOutput : crWriteFailed, CommitFailure(failure));
  }
  if (undoable) {
    if (const TResult<void> confirmed = options.ConfirmPlaced(report); !confirmed) {
      if (const TResult<void> undone = output->Undo(); !undone) {
        // Another program's file has taken the document's place: it stays.
        if (undone.Failure().Kind == TFailureKind::Changed) {
          return fail(crWriteFailed, "changed once the document was in place; what stands there is kept");
        }
        return fail(crWriteFailed,
                    "the document stays in place: it could not be taken back (" + undone.Failure().Reason + ")");
      }
      return fail(crWriteFailed, confirmed.Failure().Reason);
    }
  }
  return report;
}

}  // namespace

TConvertResult ConvertJpegsToPdf(const std::vector<std::string>& paths, const std::string& outputPath) {
  return RunConversion(paths, outputPath, {}, false).Result;
}

TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths, const std::string& outputPath,
                                          const TConvertOptions& options) {
  return RunConversion(paths, outputPath, options, true);
}

}  // namespace pdfassembly
