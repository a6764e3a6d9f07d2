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

std::mutex hookMutex;
std::shared_ptr<THook> currentHook;

std::shared_ptr<THook> Hook() {
  std::lock_guard lock(hookMutex);
  return currentHook;
}

}  // namespace

TOpenHook::TOpenHook(QByteArray path, std::function<void()> hook) {
  std::lock_guard lock(hookMutex);
  currentHook = std::make_shared<THook>(THook{std::move(path), std::move(hook)});
}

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

mode_t ModeArgument(int flags, va_list args) {
  return ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) ? va_arg(args, mode_t) : 0;
}

void BeforeOpening(const char* path) {
  if (const std::shared_ptr<THook> hook = Hook(); hook && path != nullptr && hook->path == path) hook->hook();
}

}  // namespace

// Whichever of the C library's opening calls the library and the preview use,
// this program's definition runs first.
extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  BeforeOpening(path);
  static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  return next(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  BeforeOpening(path);
  static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open64"));
  return next(path, flags, mode);
}

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  if (folder == AT_FDCWD || (path != nullptr && path[0] == '/')) BeforeOpening(path);
  static const auto next = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
  return next(folder, path, flags, mode);
}
