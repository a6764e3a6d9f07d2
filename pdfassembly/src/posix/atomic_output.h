// SPDX-License-Identifier: MIT
// The output file, written beside its destination and put in place whole
// (POSIX systems).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <optional>
#include <string>

#include "file_descriptor.h"
#include "input_file.h"
#include "replaced_start.h"

namespace pdfassembly {

// A new, still invisible file in the destination's folder. Commit puts it at the
// destination in one step (replacing any file there); until then, and forever
// when Commit is not reached, the destination keeps what it held and nothing is
// left beside it.
class TAtomicOutput {
 public:
  // Prepares to write the document for outputPath. A symbolic link at the path
  // is followed, so the document replaces the file it points to. Answers nothing,
  // and says why in reason, when the destination cannot take the document: a
  // folder or other file that is not a regular file, an existing file the user
  // may not write or could not replace (another user's file in a sticky
  // folder, a mount point), a missing or unwritable folder.
  static std::optional<TAtomicOutput> Create(const std::string& outputPath, std::string& reason);

  TAtomicOutput(TAtomicOutput&& other) noexcept;
  TAtomicOutput& operator=(TAtomicOutput&&) = delete;
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;
  ~TAtomicOutput();

  // The file to write the document to.
  TFileHandle Descriptor() const { return fd_.Get(); }
  // The file that Commit would replace, if one exists.
  const std::optional<TFileSnapshot>& ReplacedFile() const { return replaced_; }
  // The first condition.StartSize bytes (fewer if it is shorter) of the file
  // Commit would replace, read from that very file; empty when none is
  // replaced. Nothing, with failure set, when it cannot be read or another
  // file has taken its name since Create. From now on Commit replaces only
  // what stands at the destination now: that file, while its start still
  // passes condition.Accepts, or, where no file stands, nothing.
  std::optional<std::string> GuardReplacement(const TReplaceCondition& condition, TOpenFailure& failure);
  // Closes the document and puts it at the destination. Answers 0, or the errno
  // of the step that failed, with the destination unchanged and nothing left
  // beside it. When stopRequested is set and has become true by the time the
  // document would take its place (the flush to the disk before may take
  // seconds), nothing is put in place and kStoppedError is answered. When the
  // replacement is guarded and the destination is no longer as checked,
  // kChangedError, the destination keeping what it holds.
  int Commit(const std::atomic<bool>* stopRequested = nullptr);

 private:
  TAtomicOutput(TFileDescriptor dirFd, std::string name) : dirFd_(std::move(dirFd)), name_(std::move(name)) {}
  int OpenTemporary();
  int LinkUnnamed(const std::string& name);
  int GiveTemporaryName();
  int Rename();
  int RenameWhereNothingStands();
  int ExchangeForChecked();
  bool StillAsCheckedAt(const std::string& name) const;

  TFileDescriptor dirFd_;  // the destination's folder
  std::string name_;       // the destination's name in that folder
  TFileDescriptor fd_;     // the document being written
  std::string tempName_;   // the document's name in the folder, once it has one
  bool unnamed_ = false;   // opened with O_TMPFILE: no name until Commit
  mode_t finalMode_ = 0;   // the permissions the document takes once complete
  std::optional<TFileSnapshot> replaced_;
  std::optional<TReplaceCondition> guard_;  // set: Commit replaces only what was checked
};

}  // namespace pdfassembly
