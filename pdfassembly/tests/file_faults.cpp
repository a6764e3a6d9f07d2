// SPDX-License-Identifier: MIT
// Faults injected into this test program's own file calls.
#include "file_faults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "testsupport/posix/interpose.h"

namespace filefaults {
namespace {

struct TState {
  std::optional<TFaultPlan> Plan;
  int InputOpenings = 0;    // openings of Plan->InputPath so far
  int CheckedInputFd = -1;  // the first opening: the one the header check reads
  int CopiedInputFd = -1;   // the one the copy reads: the second opening, or the first one kept
  int DocumentFd = -1;      // the file the document is being written to
  unsigned DocumentMode = 0;
  bool ImageReadStarted = false;
  uint64_t DocumentBytes = 0;
  int Struck = 0;
  int UmaskCalls = 0;
};

TState& State() {
  static TState state;
  return state;
}

std::atomic<uint64_t> readCalls{0};

bool Armed() { return State().Plan.has_value(); }
const TFaultPlan& Plan() { return *State().Plan; }

// Writes bytes into the file at path at offset (or at its end, when offset is
// -1) without passing through this program's own open.
bool WriteInto(const std::string& path, const std::string& bytes, off_t offset) {
  const int fd = INTERPOSE_CALL_NEXT(open, path.c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  if (offset < 0) offset = lseek(fd, 0, SEEK_END);
  const bool written = pwrite(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
  INTERPOSE_CALL_NEXT(close, fd);
  return written;
}

// Makes a new file at path holding bytes, without passing through this
// program's own open.
bool WriteNew(const std::string& path, const std::string& bytes) {
  const int fd = INTERPOSE_CALL_NEXT(open, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  INTERPOSE_CALL_NEXT(close, fd);
  return written;
}

// True, with errno set, when path must not open by the armed plan.
bool Hidden(const char* path) {
  if (!Armed() || !Plan().HideProcessStatus || std::strcmp(path, "/proc/self/status") != 0) return false;
  errno = ENOENT;
  ++State().Struck;
  return true;
}

// Applied to the existing output just before the conversion opens it, in its
// folder, for reading.
void BeforeReadingOutput(const char* name, int flags) {
  if (!Armed() || Plan().OutputReplacement.empty() || (flags & O_ACCMODE) != O_RDONLY) return;
  const std::string& output = Plan().OutputPath;
  if (output.substr(output.rfind('/') + 1) != name) return;
  if (rename(Plan().OutputReplacement.c_str(), output.c_str()) == 0) ++State().Struck;
}

// Applied to the output path at the commit's first step on the document fd.
void AtCommit(int fd) {
  TState& s = State();
  if (!Armed() || fd != s.DocumentFd || Plan().OutputRace == TOutputRace::None || s.Struck != 0) return;
  const std::string& output = Plan().OutputPath;
  const std::string& bytes = Plan().OutputRaceBytes;
  bool struck = false;
  switch (Plan().OutputRace) {
    case TOutputRace::NewFileAppears: struck = WriteNew(output, bytes); break;
    case TOutputRace::MovedOver:
      struck = WriteNew(output + ".racer", bytes) && rename((output + ".racer").c_str(), output.c_str()) == 0;
      break;
    case TOutputRace::OverwrittenInPlace: struck = WriteInto(output, bytes, 0); break;
    case TOutputRace::ReplacedByFolder:
      struck =
          unlink(output.c_str()) == 0 && mkdir(output.c_str(), 0755) == 0 && WriteNew(output + "/photo.jpg", bytes);
      break;
    case TOutputRace::None: break;
  }
  if (struck) ++s.Struck;
}

// Applied to the listed file between its check and its copy: just before the
// copy opens it again, or, where the check's opening was kept for the copy,
// just before the copy's first read.
void BetweenCheckAndCopy(const char* path) {
  TState& s = State();
  const std::string& replacement = Plan().ReplacementPath;
  bool struck = false;
  switch (Plan().InputFault) {
    case TInputFault::Vanish: struck = unlink(path) == 0; break;
    case TInputFault::BecomeFifo: struck = unlink(path) == 0 && mkfifo(path, 0644) == 0; break;
    case TInputFault::CutToNothing: struck = truncate(path, 0) == 0; break;
    case TInputFault::CutShort: struck = truncate(path, 100'000) == 0; break;
    case TInputFault::RewrittenInPlace: {
      // In the middle: its end-of-image marker stays where the check found
      // it, so that only a look at the file itself can tell.
      struct stat st {};
      if (stat(path, &st) != 0) break;
      const off_t length = std::min<off_t>(1000, st.st_size / 2);
      struck = WriteInto(path, std::string(static_cast<size_t>(length), 'r'), (st.st_size - length) / 2);
      break;
    }
    case TInputFault::ReplacedByOtherJpeg:
    case TInputFault::ReplacedByText: struck = rename(replacement.c_str(), path) == 0; break;
    case TInputFault::ReplacedBySecretLink:
      struck = unlink(path) == 0 && symlink(replacement.c_str(), path) == 0;
      break;
    default: break;
  }
  if (struck) ++s.Struck;
}

// Applied to a listed file just before the conversion opens it.
void BeforeOpening(const char* path) {
  if (!Armed() || Plan().InputPath != path || ++State().InputOpenings != 2) return;
  BetweenCheckAndCopy(path);
}

// Applied before each read: images are checked before the document is
// opened, so a read of the checked opening while it is open is the copy's.
void BeforeReading(int fd) {
  TState& s = State();
  if (!Armed() || fd < 0 || fd != s.CheckedInputFd || s.DocumentFd < 0 || s.CopiedInputFd >= 0) return;
  s.CopiedInputFd = fd;
  BetweenCheckAndCopy(Plan().InputPath.c_str());
}

int AfterOpening(const char* path, int fd) {
  TState& s = State();
  if (!Armed() || fd < 0 || Plan().InputPath != path) return fd;
  if (s.InputOpenings == 1) s.CheckedInputFd = fd;
  if (s.InputOpenings == 2) s.CopiedInputFd = fd;
  return fd;
}

// Whether a read of fd fails by the armed plan.
bool ReadFails(int fd) {
  if (!Armed() || fd < 0) return false;
  const TState& s = State();
  return (Plan().InputFault == TInputFault::UnreadableWhenChecked && fd == s.CheckedInputFd) ||
         (Plan().InputFault == TInputFault::UnreadableWhenCopied && fd == s.CopiedInputFd);
}

// Applied to the copied file just after the copy's first read of it.
void AfterFirstCopyRead(int fd) {
  TState& s = State();
  if (!Armed() || fd != s.CopiedInputFd || s.Struck != 0) return;
  bool struck = false;
  if (Plan().InputFault == TInputFault::OverwrittenWhileCopied) {
    struct stat st {};
    struck = stat(Plan().InputPath.c_str(), &st) == 0 && WriteInto(Plan().InputPath, "overwritten", st.st_size - 11);
  } else if (Plan().InputFault == TInputFault::GrowsWhileCopied) {
    struck = WriteInto(Plan().InputPath, "appended", -1);
  }
  if (struck) ++s.Struck;
}

bool OpensDocument(int flags) { return (flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0; }

[[noreturn]] void SignalAndWait(int fd) {
  const char signal = 'k';
  (void)!INTERPOSE_CALL_NEXT(write, fd, &signal, 1);
  for (;;) pause();
}

// The first bytes of a write that pauses or stops, so that the document is
// caught holding part of the image.
constexpr size_t kBytesBeforePause = 4096;

int Failure(int error) {
  errno = error;
  ++State().Struck;
  return -1;
}

}  // namespace

TArmedFaults::TArmedFaults(TFaultPlan plan) { State() = TState{std::move(plan)}; }
TArmedFaults::~TArmedFaults() { State() = TState{}; }
int FaultsStruck() { return State().Struck; }
uint64_t DocumentBytesWritten() { return State().DocumentBytes; }
uint64_t ReadCalls() { return readCalls; }
void ResetReadCalls() { readCalls = 0; }
unsigned DocumentCreationMode() { return State().DocumentMode; }
int UmaskCalls() { return State().UmaskCalls; }

}  // namespace filefaults

using namespace filefaults;

// Every opening: the listed file's around its second opening, the document's
// when the folder refuses unnamed files.
int InterposedOpen(const interpose::TOpening& opening) {
  if (!opening.RelativeToFolder()) {
    if (Hidden(opening.Path)) return -1;
    BeforeOpening(opening.Path);
    return AfterOpening(opening.Path, interpose::PassOn(opening));
  }
  BeforeReadingOutput(opening.Path, opening.Flags);
  if (!Armed() || !OpensDocument(opening.Flags)) return interpose::PassOn(opening);
  if ((opening.Flags & O_TMPFILE) == O_TMPFILE && Plan().RefuseUnnamedFile) {
    errno = EOPNOTSUPP;
    return -1;
  }
  int fd = interpose::PassOn(opening);
  if (fd >= 0) {
    State().DocumentFd = fd;
    State().DocumentMode = opening.Mode;
  }
  return fd;
}

extern "C" {

int fstat(int fd, struct stat* st) noexcept {
  int answer = INTERPOSE_CALL_NEXT(fstat, fd, st);
  TState& s = State();
  if (answer == 0 && Armed() && fd == s.CopiedInputFd && Plan().InputFault == TInputFault::ShrinkAfterSize &&
      s.Struck == 0) {
    if (truncate(Plan().InputPath.c_str(), st->st_size / 2) == 0) ++s.Struck;
  }
  if (answer == 0 && Armed() && (fd == s.CheckedInputFd || fd == s.CopiedInputFd) &&
      Plan().InputFault == TInputFault::SizeSaysNothing) {
    st->st_size = 0;
    ++s.Struck;
  }
  return answer;
}

// Images are checked before the document is opened, so any read while it is
// open is the copy of an image.
ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  ++readCalls;
  BeforeReading(fd);
  if (ReadFails(fd)) return Failure(EIO);
  if (Armed() && State().DocumentFd >= 0) State().ImageReadStarted = true;
  const ssize_t answer = INTERPOSE_CALL_NEXT(pread, fd, buffer, count, offset);
  AfterFirstCopyRead(fd);
  return answer;
}

ssize_t write(int fd, const void* buffer, size_t count) {
  TState& s = State();
  if (!Armed() || fd != s.DocumentFd) return INTERPOSE_CALL_NEXT(write, fd, buffer, count);
  const bool midImage = s.ImageReadStarted;
  const bool pauses = midImage && Plan().PauseMidImageFd >= 0;
  const bool stops = midImage && Plan().StopMidImage != nullptr;
  const ssize_t answer =
      INTERPOSE_CALL_NEXT(write, fd, buffer, pauses || stops ? std::min(count, kBytesBeforePause) : count);
  if (answer > 0) s.DocumentBytes += static_cast<uint64_t>(answer);
  if (pauses) SignalAndWait(Plan().PauseMidImageFd);
  if (stops) *Plan().StopMidImage = true;
  return answer;
}

int fchmod(int fd, mode_t mode) noexcept {
  AtCommit(fd);
  return INTERPOSE_CALL_NEXT(fchmod, fd, mode);
}

int fsync(int fd) {
  if (Armed() && fd == State().DocumentFd && Plan().CommitFault == TCommitFault::Fsync) {
    return Failure(EIO);
  }
  if (Armed() && fd == State().DocumentFd && Plan().StopDuringSync != nullptr) {
    *Plan().StopDuringSync = true;
  }
  return INTERPOSE_CALL_NEXT(fsync, fd);
}

int linkat(int fromDirFd, const char* from, int toDirFd, const char* to, int flags) noexcept {
  if (Armed() && Plan().CommitFault == TCommitFault::Link) return Failure(ENOSPC);
  const int answer = INTERPOSE_CALL_NEXT(linkat, fromDirFd, from, toDirFd, to, flags);
  if (answer == 0 && Armed() && Plan().PauseAfterLinkFd >= 0) SignalAndWait(Plan().PauseAfterLinkFd);
  return answer;
}

// A failed close still releases the descriptor, as on Linux.
int close(int fd) {
  const bool fails = Armed() && fd == State().DocumentFd && Plan().CommitFault == TCommitFault::Close;
  TState& s = State();
  if (Armed()) {
    // A closed descriptor's number is soon given to another file.
    for (int* watched : {&s.DocumentFd, &s.CheckedInputFd, &s.CopiedInputFd}) {
      if (*watched == fd) *watched = -1;
    }
  }
  int answer = INTERPOSE_CALL_NEXT(close, fd);
  return fails ? Failure(EIO) : answer;
}

mode_t umask(mode_t mask) noexcept {
  if (Armed()) ++State().UmaskCalls;
  return INTERPOSE_CALL_NEXT(umask, mask);
}

int renameat(int fromDirFd, const char* from, int toDirFd, const char* to) noexcept {
  if (Armed() && Plan().CommitFault == TCommitFault::Rename) return Failure(EIO);
  return INTERPOSE_CALL_NEXT(renameat, fromDirFd, from, toDirFd, to);
}

int renameat2(int fromDirFd, const char* from, int toDirFd, const char* to, unsigned flags) noexcept {
  if (Armed() && Plan().CommitFault == TCommitFault::Rename) return Failure(EIO);
  if (Armed() && Plan().NoRenameFlags && (flags & (RENAME_EXCHANGE | RENAME_NOREPLACE)) != 0) {
    return Failure(EINVAL);
  }
  return INTERPOSE_CALL_NEXT(renameat2, fromDirFd, from, toDirFd, to, flags);
}

}  // extern "C"
