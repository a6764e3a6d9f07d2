// Faults injected into this test program's own file calls.
#include "file_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <optional>

namespace filefaults {
namespace {

struct TState {
  std::optional<TFaultPlan> Plan;
  int InputOpenings = 0;     // openings of Plan->InputPath so far
  int CopiedInputFd = -1;    // the second opening: the one the copy reads
  int DocumentFd = -1;       // the file the document is being written to
  bool ImageReadStarted = false;
  int Struck = 0;
};

TState& State() {
  static TState state;
  return state;
}

// The next definition of a function after this program's own: the sanitizer
// runtime's or the C library's.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

#define CALL_NEXT(name, ...)                                       \
  ([&] {                                                           \
    static auto next = Next<decltype(&::name)>(#name);             \
    return next(__VA_ARGS__);                                      \
  }())

bool Armed() { return State().Plan.has_value(); }
const TFaultPlan& Plan() { return *State().Plan; }

// Applied to a listed file just before the conversion opens it.
void BeforeOpening(const char* path) {
  TState& s = State();
  if (!Armed() || Plan().InputPath != path || ++s.InputOpenings != 2) return;
  if (Plan().InputFault == TInputFault::Vanish) {
    unlink(path);
    ++s.Struck;
  } else if (Plan().InputFault == TInputFault::BecomeFifo) {
    unlink(path);
    mkfifo(path, 0644);
    ++s.Struck;
  }
}

int AfterOpening(const char* path, int fd) {
  TState& s = State();
  if (Armed() && fd >= 0 && Plan().InputPath == path && s.InputOpenings == 2) s.CopiedInputFd = fd;
  return fd;
}

bool OpensDocument(int flags) {
  return (flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0;
}

[[noreturn]] void WaitToBeKilled() {
  const char signal = 'k';
  (void)!CALL_NEXT(write, Plan().PauseMidImageFd, &signal, 1);
  for (;;) pause();
}

bool PausesHere(int fd) {
  return Armed() && Plan().PauseMidImageFd >= 0 && fd == State().DocumentFd;
}

// The first bytes of a write or copy that pauses, so that the document is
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

}  // namespace filefaults

using namespace filefaults;

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (OpensDocument(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  BeforeOpening(path);
  return AfterOpening(path, CALL_NEXT(open, path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (OpensDocument(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  BeforeOpening(path);
  return AfterOpening(path, CALL_NEXT(open64, path, flags, mode));
}

int openat(int dirFd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (OpensDocument(flags)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (!Armed() || !OpensDocument(flags)) return CALL_NEXT(openat, dirFd, path, flags, mode);
  if ((flags & O_TMPFILE) == O_TMPFILE && Plan().RefuseUnnamedFile) {
    errno = EOPNOTSUPP;
    return -1;
  }
  int fd = CALL_NEXT(openat, dirFd, path, flags, mode);
  if (fd >= 0) State().DocumentFd = fd;
  return fd;
}

int fstat(int fd, struct stat* st) noexcept {
  int answer = CALL_NEXT(fstat, fd, st);
  TState& s = State();
  if (answer == 0 && Armed() && fd == s.CopiedInputFd &&
      Plan().InputFault == TInputFault::ShrinkAfterSize && s.Struck == 0) {
    if (truncate(Plan().InputPath.c_str(), st->st_size / 2) == 0) ++s.Struck;
  }
  return answer;
}

// Images are checked before the document is opened, so any read while it is
// open is the copy of an image.
ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  if (Armed() && State().DocumentFd >= 0) State().ImageReadStarted = true;
  return CALL_NEXT(pread, fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  if (!PausesHere(fd) || !State().ImageReadStarted) return CALL_NEXT(write, fd, buffer, count);
  (void)!CALL_NEXT(write, fd, buffer, std::min(count, kBytesBeforePause));
  WaitToBeKilled();
}

ssize_t copy_file_range(int inFd, off64_t* inOffset, int outFd, off64_t* outOffset, size_t count,
                        unsigned int flags) {
  if (Armed() && outFd == State().DocumentFd && Plan().RefuseKernelCopy) {
    errno = EXDEV;
    return -1;
  }
  if (!PausesHere(outFd)) return CALL_NEXT(copy_file_range, inFd, inOffset, outFd, outOffset, count, flags);
  (void)CALL_NEXT(copy_file_range, inFd, inOffset, outFd, outOffset,
                  std::min(count, kBytesBeforePause), flags);
  WaitToBeKilled();
}

int fsync(int fd) {
  if (Armed() && fd == State().DocumentFd && Plan().CommitFault == TCommitFault::Fsync) {
    return Failure(EIO);
  }
  return CALL_NEXT(fsync, fd);
}

int linkat(int fromDirFd, const char* from, int toDirFd, const char* to, int flags) noexcept {
  if (Armed() && Plan().CommitFault == TCommitFault::Link) return Failure(ENOSPC);
  return CALL_NEXT(linkat, fromDirFd, from, toDirFd, to, flags);
}

// A failed close still releases the descriptor, as on Linux.
int close(int fd) {
  const bool fails = Armed() && fd == State().DocumentFd && Plan().CommitFault == TCommitFault::Close;
  if (Armed() && fd == State().DocumentFd) State().DocumentFd = -1;
  int answer = CALL_NEXT(close, fd);
  return fails ? Failure(EIO) : answer;
}

int renameat(int fromDirFd, const char* from, int toDirFd, const char* to) noexcept {
  if (Armed() && Plan().CommitFault == TCommitFault::Rename) return Failure(EIO);
  return CALL_NEXT(renameat, fromDirFd, from, toDirFd, to);
}

}  // extern "C"
