// SPDX-License-Identifier: MIT
// Hooks linked into a test build of jpeg-to-pdf-cli (never into the installed
// program), steered by the environment the test gives it:
//   CLI_TEST_CLOCK_STEP_MS=N  every reading of the monotonic clock lies N ms
//                             after the one before, so a run lasts as long as
//                             a test needs without any waiting; 0 stops time.
//   CLI_TEST_SIGNAL_PATH=P    the conversion starting to copy P (its second
//                             opening, or the first read of the check's
//                             opening once the document is open, where the
//                             run kept it) raises SIGINT in the program
//                             itself, as a Ctrl-C at that moment would;
//   CLI_TEST_SIGNAL=N         or signal N instead.
//   CLI_TEST_SIGNAL_AFTER=fsync|rename  raise it instead once the document
//                             has been flushed to the disk (before it takes
//                             its place), or once it has been renamed over
//                             the old output (after).
//   CLI_TEST_GATE=FIFO        the document, once written, waits before it
//                             takes its place (at the commit's first step)
//                             until FIFO, opened for reading, ends: a test
//                             opens it for writing to learn that the program
//                             is there, and closes it to let it go on.
//   CLI_TEST_REPORT_GATE=FIFO  the same gate at the first write to standard
//                             output (the report), once the document is in place.
//   CLI_TEST_NO_UNNAMED_FILES=1  the folder refuses unnamed files (O_TMPFILE),
//                             as some file systems do, so that the document
//                             is written under a temporary name that a killed
//                             program would leave behind.
//   CLI_TEST_NO_RENAME_FLAGS=1  renames that swap two names or never replace
//                             (renameat2's flags) fail with EINVAL, as on
//                             some network and FUSE file systems.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "testsupport/posix/interpose.h"

namespace {

void RaiseTestSignal() {
  const char* signal = std::getenv("CLI_TEST_SIGNAL");
  raise(signal ? std::atoi(signal) : SIGINT);
}

// Openings of the path named by CLI_TEST_SIGNAL_PATH so far; the first one's
// descriptor while it is open; whether the document has been opened.
int openingsOfSignalPath = 0;
int checkedSignalPathFd = -1;
bool documentOpened = false;

void AfterOpening(const char* path, int flags, int fd) {
  if ((flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0) documentOpened = true;
  const char* target = std::getenv("CLI_TEST_SIGNAL_PATH");
  if (!target || !path || std::strcmp(path, target) != 0) return;
  ++openingsOfSignalPath;
  if (openingsOfSignalPath == 1) checkedSignalPathFd = fd;
  if (openingsOfSignalPath == 2) RaiseTestSignal();
}

// Images are checked before the document is opened: a read of the check's
// opening after that is its copy.
void BeforeReading(int fd) {
  if (fd < 0 || fd != checkedSignalPathFd || !documentOpened) return;
  checkedSignalPathFd = -1;
  RaiseTestSignal();
}

// Raises the test signal after a successful call named step, when asked to.
void AfterStep(const char* step, int answer) {
  const char* when = std::getenv("CLI_TEST_SIGNAL_AFTER");
  if (answer == 0 && when && std::strcmp(when, step) == 0) RaiseTestSignal();
}

// True, with errno set, when the opening must fail as on such a file system.
bool RefusedUnnamedFile(int flags) {
  static const bool refuse = std::getenv("CLI_TEST_NO_UNNAMED_FILES") != nullptr;
  if (!refuse || (flags & O_TMPFILE) != O_TMPFILE) return false;
  errno = EOPNOTSUPP;
  return true;
}

// Waits until the FIFO, opened for reading, ends.
void WaitAt(const char* fifo) {
  const int fd = INTERPOSE_CALL_NEXT(open, fifo, O_RDONLY | O_CLOEXEC, 0);
  char byte;
  while (fd >= 0 && read(fd, &byte, 1) > 0) {
  }
  if (fd >= 0) close(fd);
}

// Waits at the gate named by CLI_TEST_GATE, once, when asked to.
void Gate() {
  static const char* fifo = std::getenv("CLI_TEST_GATE");
  static bool passed = false;
  if (fifo == nullptr || passed) return;
  passed = true;
  WaitAt(fifo);
}

// Waits at the gate named by CLI_TEST_REPORT_GATE before the first write to
// standard output, once, when asked to.
void ReportGate(int fd) {
  static const char* fifo = std::getenv("CLI_TEST_REPORT_GATE");
  static bool passed = false;
  if (fifo == nullptr || passed || fd != STDOUT_FILENO) return;
  passed = true;
  WaitAt(fifo);
}

}  // namespace

// Every opening: an unnamed file refused when asked, the others passed on and
// counted.
int InterposedOpen(const interpose::TOpening& opening) {
  if (RefusedUnnamedFile(opening.Flags)) return -1;
  const int fd = interpose::PassOn(opening);
  AfterOpening(opening.Path, opening.Flags, fd);
  return fd;
}

extern "C" {

int clock_gettime(clockid_t clock, timespec* now) noexcept {
  static const char* step = std::getenv("CLI_TEST_CLOCK_STEP_MS");
  if (!step || clock != CLOCK_MONOTONIC) {
    return static_cast<int>(syscall(SYS_clock_gettime, clock, now));
  }
  static long long readings = 0;
  const long long ms = 1000000 + readings++ * std::atoll(step);
  now->tv_sec = static_cast<time_t>(ms / 1000);
  now->tv_nsec = static_cast<long>(ms % 1000 * 1000000);
  return 0;
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  BeforeReading(fd);
  return INTERPOSE_CALL_NEXT(pread, fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  ReportGate(fd);
  return INTERPOSE_CALL_NEXT(write, fd, buffer, count);
}

// A closed descriptor's number is soon given to another file.
int close(int fd) {
  if (fd == checkedSignalPathFd) checkedSignalPathFd = -1;
  return INTERPOSE_CALL_NEXT(close, fd);
}

int fchmod(int fd, mode_t mode) noexcept {
  Gate();
  return INTERPOSE_CALL_NEXT(fchmod, fd, mode);
}

int fsync(int fd) {
  const int answer = INTERPOSE_CALL_NEXT(fsync, fd);
  AfterStep("fsync", answer);
  return answer;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  const int answer = INTERPOSE_CALL_NEXT(renameat, fromFolder, from, toFolder, to);
  AfterStep("rename", answer);
  return answer;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
  static const bool noFlags = std::getenv("CLI_TEST_NO_RENAME_FLAGS") != nullptr;
  if (noFlags && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  const int answer = INTERPOSE_CALL_NEXT(renameat2, fromFolder, from, toFolder, to, flags);
  AfterStep("rename", answer);
  return answer;
}

}  // extern "C"
