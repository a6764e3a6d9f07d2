// SPDX-License-Identifier: MIT
// Faults injected into this test program's own file calls, so that the rare
// failures of a conversion happen on purpose and at an exact point. The program
// that links file_faults.cpp defines the opening calls (through the test
// interposition library), fstat, pread, write, fchmod, fsync, linkat, close,
// renameat, renameat2 and umask itself; each passes the call on to the C
// library (or to the sanitizer runtime before it) unless an armed plan says
// otherwise.
// With no plan armed nothing changes, but reads are counted.
#pragma once

#include <atomic>
#include <string>

namespace filefaults {

// What happens to the listed file InputPath between its header check and its
// copy: around its second opening, the one that copies it after the check,
// or, where the check's opening is kept for the copy, around the copy's first
// read.
enum class TInputFault {
  None,
  // Just before that opening (or read):
  Vanish,                // deleted
  BecomeFifo,            // replaced by a FIFO
  CutToNothing,          // cut to 0 bytes
  CutShort,              // cut to 100,000 bytes
  RewrittenInPlace,      // the same file, the same size, other bytes in its middle
  ReplacedByOtherJpeg,   // another JPEG of the same size renamed over it
  ReplacedByText,        // a text file of the same size renamed over it
  ReplacedBySecretLink,  // a symbolic link to ReplacementPath (a secret of the same size)
  // During the copy:
  ShrinkAfterSize,         // cut to half its size just after the copy took its size
  OverwrittenWhileCopied,  // other bytes written in place after the copy's first read
  GrowsWhileCopied,        // bytes appended after the copy's first read
  // Reads of the file fail with EIO, as on a failing disk:
  UnreadableWhenChecked,  // at the first opening, the header check
  UnreadableWhenCopied,   // at the second opening, the copy
  // Every look at it says it holds 0 bytes, though it reads as before, as a
  // pseudo-file such as /proc/PID/cmdline does:
  SizeSaysNothing,
};

// A step of putting the finished document in place that fails.
enum class TCommitFault {
  None,
  Fsync,   // flushing the document to the disk (done when an old file is replaced)
  Link,    // giving the unnamed document a name in its folder
  Close,   // closing the document
  Rename,  // moving it over the output path
};

// What another program does to the output path while the document is
// written, after the check of the old output: struck at the commit's first
// step, so that the document is whole and about to take its place.
enum class TOutputRace {
  None,
  NewFileAppears,      // made where none stood
  MovedOver,           // written beside the output and renamed over it
  OverwrittenInPlace,  // written over the output's first bytes, in place
  ReplacedByFolder,    // removed, and a folder made in its place holding the bytes as "photo.jpg"
};

struct TFaultPlan {
  std::string InputPath = {};
  TInputFault InputFault = TInputFault::None;
  // For the replacing faults: the file put in InputPath's place.
  std::string ReplacementPath = {};
  TCommitFault CommitFault = TCommitFault::None;
  // The folder refuses unnamed files (O_TMPFILE), as some file systems do.
  bool RefuseUnnamedFile = false;
  // /proc/self/status cannot be opened, as where /proc is not mounted.
  bool HideProcessStatus = false;
  // When set: renamed over OutputPath just before the conversion opens the
  // existing output to read its first bytes.
  std::string OutputPath = {};
  std::string OutputReplacement = {};
  // At the commit, OutputRaceBytes put at OutputPath as OutputRace says.
  TOutputRace OutputRace = TOutputRace::None;
  std::string OutputRaceBytes = {};
  // The file system cannot swap two names (RENAME_EXCHANGE) or rename without
  // replacing (RENAME_NOREPLACE), as some network and FUSE file systems:
  // renameat2 with either answers EINVAL.
  bool NoRenameFlags = false;
  // When not -1: once part of an image has been written to the document,
  // write one byte to this descriptor and wait, forever, to be killed.
  int PauseMidImageFd = -1;
  // When not -1: once the document has been given a name (linked into its
  // folder), write one byte to this descriptor and wait to be killed.
  int PauseAfterLinkFd = -1;
  // When set: set to true once part of an image has been written to the document.
  std::atomic<bool>* StopMidImage = nullptr;
  // When set: set to true while the finished document is flushed to the disk.
  std::atomic<bool>* StopDuringSync = nullptr;
};

// Arms a plan for the object's lifetime; a child forked meanwhile inherits it.
class TArmedFaults {
 public:
  explicit TArmedFaults(TFaultPlan plan);
  ~TArmedFaults();
  TArmedFaults(const TArmedFaults&) = delete;
  TArmedFaults& operator=(const TArmedFaults&) = delete;
};

// How often a fault of the armed plan has struck in this process, so that a
// test can tell a fault that never happened from one that was survived.
int FaultsStruck();
// Bytes written to the document so far under the armed plan.
uint64_t DocumentBytesWritten();
// Calls of pread in this process since the count was last reset.
uint64_t ReadCalls();
void ResetReadCalls();
// The permissions the document was created with (the mode given to openat).
unsigned DocumentCreationMode();
// Calls of umask in this process while a plan is armed.
int UmaskCalls();

}  // namespace filefaults
