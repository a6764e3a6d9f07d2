// SPDX-License-Identifier: MIT
// The output file, written beside its destination and put in place whole
// (Windows).
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "input_file.h"
#include "replaced_start.h"

namespace pdfassembly {

// A new, hidden file in the destination's folder, to be deleted when it is
// closed, so that nothing is left behind even if the process dies. Commit
// gives it the destination's name in one step (a link, or where the volume
// has none, a rename once the mark is cleared); until then, and forever when
// Commit is not reached, the destination keeps what it held and nothing is
// left beside it.
class TAtomicOutput {
 public:
  // Prepares to write the document for outputPath. A symbolic link or
  // junction on the path is followed, so the document replaces the file it
  // leads to. Answers nothing, and says why in reason, when the destination
  // cannot take the document: a folder, a device, a stream inside a file, a
  // read-only file, a missing or unwritable folder.
  static std::optional<TAtomicOutput> Create(const std::string& outputPath, std::string& reason);

  TAtomicOutput(TAtomicOutput&& other) noexcept = default;
  TAtomicOutput& operator=(TAtomicOutput&&) = delete;
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;
  ~TAtomicOutput() = default;  // closing the file deletes it unless committed

  // The file to write the document to.
  TFileHandle Descriptor() const { return file_.Get(); }
  // The file that Commit would replace, if one exists.
  const std::optional<TFileSnapshot>& ReplacedFile() const { return replaced_; }
  // The first condition.StartSize bytes (fewer if it is shorter) of the file
  // Commit would replace, read from that very file; empty when none is
  // replaced. Nothing, with failure set, when it cannot be read (another
  // program writing it holds it) or another file has taken its name since
  // Create. From now on Commit replaces only what stands at the destination
  // now: that file, held open till then so that no other program may write,
  // move or delete it, while its start still passes condition.Accepts; or,
  // where no file stands, nothing.
  std::optional<std::string> GuardReplacement(const TReplaceCondition& condition, TOpenFailure& failure);
  // Flushes the document to the disk and puts it at the destination. Answers
  // 0, or the Win32 error code of the step that failed, with the destination
  // unchanged and nothing left beside it (ERROR_SHARING_VIOLATION when
  // another program holds the old document without sharing its deletion).
  // When stopRequested is set and has become true by the time the document
  // would take its place, nothing is put in place and kStoppedError is
  // answered. When the replacement is guarded and the destination is no
  // longer as checked, kChangedError, the destination keeping what it holds.
  int Commit(const std::atomic<bool>* stopRequested = nullptr);

 private:
  // What stands at the destination at a guarded commit.
  enum class TDestination { Checked, Nothing, Changed };

  TAtomicOutput() = default;
  int OpenTemporary();
  int PutInPlace(bool replace);
  TDestination DestinationNow() const;

  std::wstring target_;  // the destination, in \\?\ form
  TOwnedFile file_;      // the document being written
  std::optional<TFileSnapshot> replaced_;
  std::optional<TReplaceCondition> guard_;  // set: Commit replaces only what was checked
  TOwnedFile checked_;                      // the file replaced, held from the guard's check to the commit
  bool linked_ = false;                     // created deleted on close: put in place by a link
};

}  // namespace pdfassembly
