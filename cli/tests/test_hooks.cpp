// Hooks linked into a test build of jpeg-to-pdf-cli (never into the installed
// program), steered by the environment the test gives it:
//   CLI_TEST_CLOCK_STEP_MS=N  every reading of the monotonic clock lies N ms
//                             after the one before, so a run lasts as long as
//                             a test needs without any waiting; 0 stops time.
//   CLI_TEST_SIGNAL_PATH=P    the second opening of P (the conversion copying
//                             that image) raises SIGINT in the program itself,
//                             as a Ctrl-C at that moment would;
//   CLI_TEST_SIGNAL=N         or signal N instead.
//   CLI_TEST_SIGNAL_AFTER=fsync|rename  raise it instead once the document
//                             has been flushed to the disk (before it takes
//                             its place), or once it has been renamed over
//                             the old output (after).
//   CLI_TEST_NO_UNNAMED_FILES=1  the folder refuses unnamed files (O_TMPFILE),
//                             as some file systems do, so that the document
//                             is written under a temporary name that a killed
//                             program would leave behind.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

void RaiseTestSignal() {
  const char* signal = std::getenv("CLI_TEST_SIGNAL");
  raise(signal ? std::atoi(signal) : SIGINT);
}

// Openings of the path named by CLI_TEST_SIGNAL_PATH so far.
int openingsOfSignalPath = 0;

void AfterOpening(const char* path) {
  const char* target = std::getenv("CLI_TEST_SIGNAL_PATH");
  if (target && path && std::strcmp(path, target) == 0 && ++openingsOfSignalPath == 2) {
    RaiseTestSignal();
  }
}

// Raises the test signal after a successful call named step, when asked to.
void AfterStep(const char* step, int answer) {
  const char* when = std::getenv("CLI_TEST_SIGNAL_AFTER");
  if (answer == 0 && when && std::strcmp(when, step) == 0) RaiseTestSignal();
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// True, with errno set, when the opening must fail as on such a file system.
bool RefusedUnnamedFile(int flags) {
  static const bool refuse = std::getenv("CLI_TEST_NO_UNNAMED_FILES") != nullptr;
  if (!refuse || (flags & O_TMPFILE) != O_TMPFILE) return false;
  errno = EOPNOTSUPP;
  return true;
}

mode_t ModeArgument(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

// The work every opening shares: refuse an unnamed file when asked, pass the
// call on (after the folder, for the *at forms), then count the opening.
template <typename Function, typename... Folder>
int OpenThrough(Function next, const char* path, int flags, mode_t mode, Folder... folder) {
  if (RefusedUnnamedFile(flags)) return -1;
  const int fd = next(folder..., path, flags, mode);
  AfterOpening(path);
  return fd;
}

}  // namespace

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

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  static auto next = Next<int (*)(const char*, int, ...)>("open");
  return OpenThrough(next, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  static auto next = Next<int (*)(const char*, int, ...)>("open64");
  return OpenThrough(next, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return OpenThrough(next, path, flags, mode, folder);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return OpenThrough(next, path, flags, mode, folder);
}

int fsync(int fd) {
  static auto next = Next<int (*)(int)>("fsync");
  const int answer = next(fd);
  AfterStep("fsync", answer);
  return answer;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  static auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  const int answer = next(fromFolder, from, toFolder, to);
  AfterStep("rename", answer);
  return answer;
}

}  // extern "C"
