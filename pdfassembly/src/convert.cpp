// The conversion run: check every listed file, then write the whole document
// beside its destination and put it in place only when it is complete.
#include "pdfassembly/convert.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "atomic_output.h"
#include "file_output.h"
#include "input_file.h"
#include "jpeg_probe_file.h"
#include "pdfassembly/pdf_layout.h"
#include "reasons.h"

namespace pdfassembly {
namespace {

// Why a document past kLargestDocumentSize is refused.
constexpr const char* kTooLargeReason = "document larger than 9,999,999,999 bytes";
// More than the layout's text for one image (page object, image dictionary,
// content object, cross-reference entries, page-tree entry) could ever take,
// and the same for the text around all images. Used to see without counting
// that a document is well below the largest size.
constexpr uint64_t kTextBoundPerImage = 4096;
constexpr uint64_t kTextBoundPerDocument = 4096;

// One listed file that passed the check, as it was then; the checked file
// itself where checked inputs stay open until their copy.
struct TCheckedImage {
  TJpegInfo Info;
  TFileSnapshot Snapshot;
  std::optional<TInputFile> Kept;
};

// What a check of one listed path came to.
struct TCheck {
  std::optional<TCheckedImage> Image;
  std::string Reason;  // why the path is unusable, when it is
};

// A listed path is usable when it names a regular file whose header the probe
// accepts.
TCheck CheckImage(const std::string& path) {
  TCheck check;
  TOpenFailure failure;
  std::optional<TInputFile> file = TInputFile::Open(path, &failure);
  if (!file) {
    check.Reason = path.empty() ? "empty path" : OpenFailureReason(failure);
    return check;
  }
  TCheckedImage image;
  TProbeOutcome outcome = ProbeJpegFile(*file, image.Info);
  if (outcome.Verdict != TProbeVerdict::Accepted) {
    check.Reason = ProbeReason(outcome);
    return check;
  }
  image.Snapshot = file->Snapshot();
  if (kCheckedInputsStayOpen) image.Kept = std::move(file);
  check.Image = std::move(image);
  return check;
}

TConvertResult PositionResult(size_t position) {
  return static_cast<TConvertResult>(
      std::min<size_t>(position, std::numeric_limits<TConvertResult>::max()));
}

bool StopRequested(const TConvertOptions& options) {
  return options.StopRequested != nullptr && options.StopRequested->load(std::memory_order_relaxed);
}

// Writes the document's objects front to back: header, catalog, page tree,
// pages, image objects, content objects, cross-reference table and trailer.
// writeImageObject(numbers, i) writes the object of image i. False at the
// first failure.
template <typename ImageObjectWriter>
bool WriteObjects(TOutputStream& out, const std::vector<TCheckedImage>& images,
                  ImageObjectWriter&& writeImageObject) {
  const int64_t n = static_cast<int64_t>(images.size());
  const TObjectNumbers numbers{n};
  std::vector<uint64_t> offsets;
  offsets.reserve(static_cast<size_t>(numbers.XrefSize()));
  auto record = [&] { offsets.push_back(out.Position()); };

  WriteHeader(out);
  record();
  WriteCatalog(out, numbers);
  record();
  WritePageTree(out, numbers);
  for (int64_t i = 0; i < n; ++i) {
    record();
    WritePageObject(out, numbers, i, images[static_cast<size_t>(i)].Info);
  }
  for (int64_t i = 0; i < n && out.Good(); ++i) {
    record();
    if (!writeImageObject(numbers, static_cast<size_t>(i))) out.Fail();
  }
  for (int64_t i = 0; i < n; ++i) {
    record();
    WriteContentObject(out, numbers, i, images[static_cast<size_t>(i)].Info);
  }
  const uint64_t xrefOffset = out.Position();
  WriteXrefTable(out, offsets, offsets.size());
  WriteTrailer(out, numbers, xrefOffset);
  return out.Good();
}

// A stream that only counts the bytes put into it.
class TCountingStream final : public TOutputStream {
 protected:
  bool PutBytes(const char*, size_t) override { return true; }
  bool PutFileBytes(TFileHandle, uint64_t) override { return true; }
};

// The document's size in bytes, from the same writers on a stream that only
// counts: the size of every image is known from its check.
uint64_t CountDocumentSize(const std::vector<TCheckedImage>& images) {
  TCountingStream counter;
  WriteObjects(counter, images, [&](const TObjectNumbers& numbers, size_t i) {
    const TCheckedImage& image = images[i];
    return WriteImageObjectStart(counter, numbers, static_cast<int64_t>(i), image.Info,
                                 image.Snapshot.Size) &&
           counter.CopyFromFile(-1, image.Snapshot.Size) && WriteImageObjectEnd(counter);
  });
  return counter.Position();
}

// Whether the document may exceed the largest size; answers its exact size in
// documentSize when it is counted (only when asked for, or near the limit).
bool TooLarge(const std::vector<TCheckedImage>& images, bool countExactly, uint64_t& documentSize) {
  uint64_t bound = kTextBoundPerDocument;
  for (const TCheckedImage& image : images) bound += image.Snapshot.Size + kTextBoundPerImage;
  if (!countExactly && bound <= kLargestDocumentSize) return false;
  documentSize = CountDocumentSize(images);
  return documentSize > kLargestDocumentSize;
}

// Writes the document for the checked images into out, each image's data
// copied from the file its check kept open, or else from a new opening of its
// path that must find the very file the check saw, unchanged. Says why in
// reason on failure.
class TDocumentWriter {
 public:
  TDocumentWriter(TFileOutputStream& out, const std::vector<std::string>& paths,
                  std::vector<TCheckedImage>& images, const TConvertOptions& options,
                  uint64_t documentSize)
      : out_(out),
        paths_(paths),
        images_(images),
        options_(options),
        documentSize_(documentSize) {
    out_.StopWhen(options.StopRequested);
  }

  bool Write(std::string& reason) {
    WriteObjects(out_, images_,
                 [this](const TObjectNumbers& numbers, size_t i) { return WriteImageObject(numbers, i); });
    if (out_.Flush() && reason_.empty()) return true;
    reason = !reason_.empty() ? reason_ : StreamFailure();
    return false;
  }

 private:
  // Image i's object: dictionary, the file's bytes, end. The file must be the
  // one the check saw, of the same size and unchanged, before and after the copy.
  bool WriteImageObject(const TObjectNumbers& numbers, size_t i) {
    if (StopRequested(options_)) return Failed("interrupted");
    TCheckedImage& image = images_[i];
    TOpenFailure failure;
    // The kept file is released once copied.
    std::optional<TInputFile> file =
        image.Kept ? std::exchange(image.Kept, std::nullopt) : TInputFile::Reopen(paths_[i], &failure);
    if (!file) return Failed(ImageFailure(i, "could not be opened again: " + OpenFailureReason(failure)));
    if (!(file->Snapshot() == image.Snapshot)) return Failed(ImageFailure(i, "changed after it was checked"));
    const uint64_t size = image.Snapshot.Size;
    if (!WriteImageObjectStart(out_, numbers, static_cast<int64_t>(i), image.Info, size)) {
      return false;
    }
    if (!out_.CopyFromFile(file->Descriptor(), size)) {
      if (!out_.InputFailed()) return false;
      return Failed(ImageFailure(i, out_.Error() != 0 ? "could not be read: " + SystemReason(out_.Error())
                                                      : "changed while it was copied"));
    }
    // A big file is copied in many reads, during which it could be written:
    // it must still be as checked. A small one is taken in a single read, so
    // one more look would only cost time (a system call per image, 5 % of a
    // run of small images).
    if (size > TFileOutputStream::kSmallFileSize) {
      std::optional<TFileSnapshot> after = file->SnapshotNow();
      if (!after || !(*after == image.Snapshot)) return Failed(ImageFailure(i, "changed while it was copied"));
    }
    if (!WriteImageObjectEnd(out_)) return false;
    if (options_.OnProgress) {
      options_.OnProgress({i + 1, images_.size(), out_.Position(), documentSize_});
    }
    return true;
  }

  std::string ImageFailure(size_t i, const std::string& what) const {
    return "the listed image " + paths_[i] + " " + what;
  }

  bool Failed(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }

  // Why the stream itself failed.
  std::string StreamFailure() const {
    if (out_.Stopped()) return "interrupted";
    if (out_.Error() != 0) return SystemReason(out_.Error());
    return kTooLargeReason;
  }

  TFileOutputStream& out_;
  const std::vector<std::string>& paths_;
  std::vector<TCheckedImage>& images_;
  const TConvertOptions& options_;
  uint64_t documentSize_;
  std::string reason_;
};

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

  std::vector<TCheckedImage> images;
  images.reserve(paths.size());
  for (size_t p = 0; p < paths.size(); ++p) {
    if (StopRequested(options)) return fail(crWriteFailed, "interrupted");
    TCheck check = CheckImage(paths[p]);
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

  // Every size is known: a document too large for its cross-reference table
  // is refused before anything is written.
  uint64_t documentSize = 0;
  if (TooLarge(images, options.OnProgress != nullptr, documentSize)) {
    return fail(crWriteFailed, kTooLargeReason);
  }

  std::string reason;
  std::optional<TAtomicOutput> output = TAtomicOutput::Create(outputPath, reason);
  if (!output) return fail(crBadOutput, reason);
  // Replacing one of the listed images would destroy the user's photo.
  if (const std::optional<TFileSnapshot>& replaced = output->ReplacedFile()) {
    for (size_t i = 0; i < images.size(); ++i) {
      if (SameFile(images[i].Snapshot, *replaced)) {
        return fail(crBadOutput, "would overwrite the listed image " + paths[i]);
      }
    }
  }

  TFileOutputStream out(output->Descriptor());
  if (!TDocumentWriter(out, paths, images, options, documentSize).Write(reason)) {
    return fail(crWriteFailed, reason);
  }
  if (StopRequested(options)) return fail(crWriteFailed, "interrupted");
  if (const int error = output->Commit(options.StopRequested)) {
    return fail(crWriteFailed, error == kStoppedError ? "interrupted" : SystemReason(error));
  }
  return report;
}

}  // namespace

TConvertResult ConvertJpegsToPdf(const std::vector<std::string>& paths,
                                 const std::string& outputPath) {
  return RunConversion(paths, outputPath, {}, false).Result;
}

TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths,
                                          const std::string& outputPath,
                                          const TConvertOptions& options) {
  return RunConversion(paths, outputPath, options, true);
}

}  // namespace pdfassembly
