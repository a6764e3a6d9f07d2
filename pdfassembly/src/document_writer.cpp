// SPDX-License-Identifier: MIT
// Writing the planned document into an open file, each image's data appended
// from the file its check saw.
#include "document_writer.h"

#include <optional>
#include <string_view>
#include <utility>

#include "document_objects.h"
#include "end_marker_check.h"
#include "file_output.h"
#include "kept_inputs.h"
#include "platform/regular_file.h"
#include "run_failures.h"
#include "small_file.h"

namespace pdfassembly {
namespace {

using platform::TFailure;
using platform::TFailureKind;
using platform::TRegularFile;
using platform::TResult;

class TDocumentWriter {
 public:
  TDocumentWriter(TFileOutputStream& out, const std::vector<std::string>& paths, TDocumentPlan& plan,
                  const TWriteControls& controls, uint64_t documentSize)
      : out_(out), paths_(paths), plan_(plan), controls_(controls), documentSize_(documentSize) {}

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
    if (StopAsked(controls_.StopRequested)) return Failed(Interrupted());
    TCheckedImage& image = plan_.Images[i];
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
    if (!StillAsChecked(i, *file, kept)) return false;
    if (!WriteImageObjectEnd(out_)) return false;
    if (controls_.OnProgress != nullptr && *controls_.OnProgress) {
      (*controls_.OnProgress)({i + 1, plan_.Images.size(), out_.Position(), documentSize_});
    }
    return true;
  }

  // Whether image i's file is still as checked once appended: a kept one could
  // have been written in place at any time since its check, and a big one,
  // copied in many reads, while it was copied. Only a small file opened again
  // is spared the look (a system call per image, 5 % of a run of small
  // images): its opening has just found it unchanged, and its single read
  // followed at once. The end-of-image marker the check found must still be
  // there. A kept file's marker is the one its check read from this very
  // opening, where the look has just found it unchanged since; a file opened
  // again (or kept where the look cannot tell) is read again for its two
  // bytes, since nothing here sees what was copied.
  bool StillAsChecked(size_t i, const TRegularFile& file, bool kept) {
    const TCheckedImage& image = plan_.Images[i];
    if (kept || image.Snapshot.Size > kSmallFileSize) {
      const TResult<platform::TFileSnapshot> after = file.SnapshotNow();
      // A kept file's change may have come at any time since its check.
      if (!after || !(*after == image.Snapshot)) {
        return Failed(ImageChanged(i, kept ? kChangedAfterCheck : kChangedWhileCopied));
      }
    }
    if (kept && TKeptInputs::LookShowsChanges()) return true;
    const TResult<bool> marker = EndMarkerStillAt(file, image.ImageData.End);
    if (!marker) return Failed(Unreadable(i, marker.Failure()));
    if (!*marker) return Failed(ImageChanged(i, kChangedAfterCheck));
    return true;
  }

  // Profile k's object: dictionary, the profile's bytes read from the photo
  // that first uses it, end.
  bool WriteProfileObject(const TObjectNumbers& numbers, size_t k) {
    if (StopAsked(controls_.StopRequested)) return Failed(Interrupted());
    const TPhotoProfile& photo = *plan_.Images[plan_.Profiles[k].FirstUse].Profile;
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

  // Why the stream itself failed: a write, or else a document grown past the
  // largest size.
  TFailure StreamFailure() const {
    if (const std::optional<TFailure>& failure = out_.Failure()) return *failure;
    return platform::Failure(TFailureKind::Refused, std::string(kTooLargeReason));
  }

  TFileOutputStream& out_;
  const std::vector<std::string>& paths_;
  TDocumentPlan& plan_;
  const TWriteControls& controls_;
  uint64_t documentSize_;
  std::optional<TFailure> failure_;  // why the writing stopped, where not the stream's own failure
};

}  // namespace

TResult<uint64_t> WriteDocument(platform::TFileHandle file, const std::vector<std::string>& paths, TDocumentPlan& plan,
                                const TWriteControls& controls, uint64_t documentSize) {
  TFileOutputStream out(file, controls.StopRequested);
  TDocumentWriter writer(out, paths, plan, controls, documentSize);
  if (TResult<void> written = writer.Write(); !written) return written.Failure();
  return out.Position();
}

}  // namespace pdfassembly
