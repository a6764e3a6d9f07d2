// SPDX-License-Identifier: MIT
// The output file, written beside its destination and put in place whole.
// Each system's backend folder (posix/, win32/) gives its own way of doing it.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/result.h"
#include "replaced_start.h"

namespace pdfassembly {

// A new, still invisible file in the destination's folder, which nothing is
// left of even if the process dies (POSIX systems: an unnamed file where the
// file system has them, else a hidden one the destructor removes; Windows: a
// hidden file deleted when it is closed). Commit puts it at the destination
// in one step, replacing any file there; until then, and forever when Commit
// is not reached, the destination keeps what it held and nothing is left
// beside it.
class TAtomicOutput {
 public:
  // Prepares to write the document for outputPath. Links on the path
  // (symbolic links, and junctions on Windows) are followed, so the document
  // replaces the file they lead to. Fails, saying why, when the destination
  // cannot take the document: a folder, a device or other file that is not a
  // regular file, an existing file the user may not write or could not
  // replace (a read-only file, another user's file in a sticky folder, a
  // mount point), a stream inside a file, a missing or unwritable folder.
  [[nodiscard]] static platform::TResult<TAtomicOutput> Create(const std::string& outputPath);

  TAtomicOutput(TAtomicOutput&& other) noexcept;
  TAtomicOutput& operator=(TAtomicOutput&&) = delete;
  TAtomicOutput(const TAtomicOutput&) = delete;
  TAtomicOutput& operator=(const TAtomicOutput&) = delete;
  ~TAtomicOutput();

  // The file to write the document to.
  platform::TFileHandle Handle() const;
  // The file that Commit would replace, if one exists.
  const std::optional<platform::TFileSnapshot>& ReplacedFile() const;
  // The first condition.StartSize bytes (fewer if it is shorter) of the file
  // Commit would replace, read from that very file; empty when none is
  // replaced. Fails when it cannot be read (on Windows: another program
  // writing it holds it) or another file has taken its name since Create
  // (Replaced). From now on Commit replaces only what stands at the
  // destination now: that file, while its start still passes
  // condition.Accepts (on Windows held open till then, so that no other
  // program may write, move or delete it), or, where no file stands, nothing.
  [[nodiscard]] platform::TResult<std::string> GuardReplacement(const TReplaceCondition& condition);
  // Closes the document, on the disk before it replaces a file, and puts it
  // at the destination. On a failure the destination is unchanged and nothing
  // is left beside it: Stopped when stopRequested is set and has become true
  // by the time the document would take its place (the flush to the disk
  // before may take seconds); Changed when the replacement is guarded and the
  // destination is no longer as checked, the destination keeping what it
  // holds; else the system's failure of the step that failed (on Windows,
  // "the file is open in another program" when another program holds the old
  // document without sharing its deletion). Nothing is put anywhere when the
  // destination's folder is no longer at the path it was found by (moved
  // away, perhaps another made in its place): "the folder F was moved while
  // the document was written". With undoable, the file the document replaced
  // stays at hand, under a hidden name beside it, until Undo or the end of
  // this object, which lets it go.
  [[nodiscard]] platform::TResult<void> Commit(const std::atomic<bool>* stopRequested = nullptr, bool undoable = false);
  // After an undoable Commit: takes the document back, the file it replaced
  // taking its name again (where none stood, the name goes). Fails Changed
  // when another program has put a file at the destination since, which
  // stays; else, the document left in place, where the replaced file could
  // not be kept (a file system that neither swaps names nor links files) or
  // a step fails.
  [[nodiscard]] platform::TResult<void> Undo();

 private:
  struct TState;  // each system's own
  explicit TAtomicOutput(std::unique_ptr<TState> state);

  std::unique_ptr<TState> state_;
};

}  // namespace pdfassembly
