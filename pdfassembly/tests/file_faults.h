// Faults injected into this test program's own file calls, so that the rare
// failures of a conversion happen on purpose and at an exact point. The program
// that links file_faults.cpp defines open, openat, fstat, pread, write,
// copy_file_range, fsync, linkat, close and renameat itself; each passes the
// call on to the C library (or to the sanitizer runtime before it) unless an
// armed plan says otherwise. With no plan armed nothing changes.
#pragma once

#include <string>

namespace filefaults {

// What happens to the listed file InputPath when the conversion opens it for
// the second time, that is, to copy it after the header check.
enum class TInputFault {
  None,
  Vanish,           // deleted just before that opening
  BecomeFifo,       // replaced by a FIFO just before that opening
  ShrinkAfterSize,  // cut to half its size just after the conversion took its size
};

// A step of putting the finished document in place that fails.
enum class TCommitFault {
  None,
  Fsync,   // flushing the document to the disk (done when an old file is replaced)
  Link,    // giving the unnamed document a name in its folder
  Close,   // closing the document
  Rename,  // moving it over the output path
};

struct TFaultPlan {
  std::string InputPath;
  TInputFault InputFault = TInputFault::None;
  TCommitFault CommitFault = TCommitFault::None;
  // The folder refuses unnamed files (O_TMPFILE), as some file systems do.
  bool RefuseUnnamedFile = false;
  // The kernel refuses to copy between the files, as across file systems.
  bool RefuseKernelCopy = false;
  // When not -1: once part of an image has been written to the document,
  // write one byte to this descriptor and wait, forever, to be killed.
  int PauseMidImageFd = -1;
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

}  // namespace filefaults
