/*
 * Puts this program's own open, open64, openat, read and close in front of the C library's, so
 * that a test can run code just before one chosen file is opened and count the reads made from it.
 * An opening compares its path with the current hook, runs the hook on a match, forwards the call
 * and notes the descriptor it got; read counts against that descriptor and close forgets it. Hook,
 * descriptor and count belong to the whole process, so a newer hook replaces the one before. Apart
 * from this, a gate holds one thread, for a limited time, until another opens it.
 */
#include "open_hook.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <memory>
#include <mutex>

namespace {

struct THook {
  QByteArray path;
  std::function<void()> hook;
};

// The descriptor the latest opening of the hooked file gave, until it is
// closed, and the reads made through such descriptors.
std::atomic<int> hookedDescriptor{-1};
std::atomic<int> hookedReads{0};

std::mutex hookMutex;
std::shared_ptr<THook> currentHook;

// The shared pointer is copied under the lock and used outside it: the hook can then run without
// holding the mutex, and stays alive if its TOpenHook goes meanwhile.
std::shared_ptr<THook> Hook() {
  std::lock_guard lock(hookMutex);
  return currentHook;
}

}  // namespace

TOpenHook::TOpenHook(QByteArray path, std::function<void()> hook) {
  std::lock_guard lock(hookMutex);
  hookedDescriptor = -1;
  hookedReads = 0;
  currentHook = std::make_shared<THook>(THook{std::move(path), std::move(hook)});
}

int TOpenHook::Reads() { return hookedReads; }

TOpenHook::~TOpenHook() {
  std::lock_guard lock(hookMutex);
  currentHook.reset();
}

struct TGate::TState {
  std::mutex mutex;
  std::condition_variable opened;
  bool isOpen = false;
  std::atomic<bool> reached = false;
};

TGate::TGate() : state_(std::make_shared<TState>()) {}

bool TGate::Pass(int limitMs) {
  TState& s = *state_;
  std::unique_lock lock(s.mutex);
  s.reached = true;
  // The wait releases the mutex, so Open can get in. Testing isOpen covers a gate opened
  // beforehand and a wakeup without cause; false means the limit passed with the gate still
  // closed.
  return s.opened.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return s.isOpen; });
}

void TGate::Open() {
  TState& s = *state_;
  std::lock_guard lock(s.mutex);
  s.isOpen = true;
  s.opened.notify_all();
}

bool TGate::Reached() const { return state_->reached; }

namespace {

// Callers pass a mode only with flags that can create a file, so otherwise there is no argument to
// read. O_TMPFILE is compared whole because it shares a bit with O_DIRECTORY.
mode_t ModeArgument(int flags, va_list args) {
  return ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) ? va_arg(args, mode_t) : 0;
}

// Runs the hook before an opening of its file; true when the path is its file.
bool BeforeOpening(const char* path) {
  const std::shared_ptr<THook> hook = Hook();
  // The paths are compared byte for byte; another spelling of the same file does not match.
  if (!hook || path == nullptr || hook->path != path) return false;
  hook->hook();
  return true;
}

int AfterOpening(bool hooked, int fd) {
  if (hooked && fd >= 0) hookedDescriptor = fd;
  return fd;
}

}  // namespace

// Whichever of the C library's opening calls the library and the preview use,
// this program's definition runs first.
extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  const bool hooked = BeforeOpening(path);
  static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  return AfterOpening(hooked, next(path, flags, mode));
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  const bool hooked = BeforeOpening(path);
  static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open64"));
  return AfterOpening(hooked, next(path, flags, mode));
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  // A relative path counts only against the current folder: below another folder the same text
  // names a different file.
  const bool hooked = (folder == AT_FDCWD || (path != nullptr && path[0] == '/')) && BeforeOpening(path);
  static const auto next = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
  return AfterOpening(hooked, next(folder, path, flags, mode));
}

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  if (fd >= 0 && fd == hookedDescriptor) ++hookedReads;
  static const auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
  return next(fd, buffer, size);
}

extern "C" int close(int fd) {
  // The exchange overwrites its first argument when the values differ, so it gets a copy and fd
  // stays intact for the real close. The descriptor is forgotten before that call, as its number
  // can be reused straight afterwards.
  int expected = fd;
  hookedDescriptor.compare_exchange_strong(expected, -1);
  static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
  return next(fd);
}
